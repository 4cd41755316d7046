// PNG files of every kind read into the calculator's pictures with the colours they hold,
// and pictures written back: the files are made here with libpng's own writer, pixel by
// pixel from a known pattern, so the expected colours do not come from the reader.
#include "platform/png_file.h"

#include <SDL.h>
#include <png.h>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/drawing.h"

namespace {

constexpr int kWidth = 7;
constexpr int kHeight = 5;

struct Rgba {
  int R, G, B, A;
};

// The colour every case stands for at a pixel.
Rgba Pattern(int x, int y) { return {30 * x + 7, 50 * y + 3, (x * y * 13 + 90) & 255, 255 - 20 * x}; }

// One kind of PNG: its header, optional palette and transparency, and the samples of a
// pixel as the file stores them (before any packing), with what reading must give.
struct PngKind {
  const char* Name;
  int ColourType;
  int BitDepth;
  int Interlace;
  std::function<std::vector<int>(int x, int y)> Samples;
  std::function<Rgba(int x, int y)> Expected;  // A: the alpha a reader keeping it sees
  std::vector<png_color> Palette{};
  std::vector<png_byte> PaletteAlpha{};
  bool GreyTransparent = false;  // a tRNS chunk naming grey level 0x10 transparent
};

bool WriteKind(const PngKind& kind, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const int samples = static_cast<int>(kind.Samples(0, 0).size());
  const int bytesPerSample = kind.BitDepth == 16 ? 2 : 1;
  std::vector<std::vector<png_byte>> rows(kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int s : kind.Samples(x, y)) {
        if (bytesPerSample == 2) rows[y].push_back(static_cast<png_byte>(s >> 8));
        rows[y].push_back(static_cast<png_byte>(s & 0xFF));
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, kind.BitDepth, kind.ColourType, kind.Interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!kind.Palette.empty()) png_set_PLTE(png, info, kind.Palette.data(), static_cast<int>(kind.Palette.size()));
    if (!kind.PaletteAlpha.empty()) {
      png_set_tRNS(png, info, kind.PaletteAlpha.data(), static_cast<int>(kind.PaletteAlpha.size()), nullptr);
    }
    png_color_16 grey{};
    grey.gray = 0x10;
    if (kind.GreyTransparent) png_set_tRNS(png, info, nullptr, 0, &grey);
    png_write_info(png, info);
    if (kind.BitDepth < 8) png_set_packing(png);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    ok = samples > 0;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return ok;
}

std::vector<png_color> PatternPalette() {
  std::vector<png_color> palette;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const Rgba c = Pattern(i % kWidth, i / kWidth);
    palette.push_back({static_cast<png_byte>(c.R), static_cast<png_byte>(c.G), static_cast<png_byte>(c.B)});
  }
  return palette;
}

std::vector<PngKind> Kinds() {
  auto rgb = [](int x, int y) { Rgba c = Pattern(x, y); return std::vector<int>{c.R, c.G, c.B}; };
  auto opaque = [](int x, int y) { Rgba c = Pattern(x, y); c.A = 255; return c; };
  auto grey = [](int x, int y) { Rgba c = Pattern(x, y); return Rgba{c.R, c.R, c.R, 255}; };
  std::vector<PngKind> kinds{
      {"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, rgb, opaque},
      {"RGB 8-bit interlaced", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, rgb, opaque},
      {"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE,
       [](int x, int y) { Rgba c = Pattern(x, y); return std::vector<int>{c.R, c.G, c.B, c.A}; }, Pattern},
      // 16-bit samples are cut to their high byte; the low byte changes nothing.
      {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE,
       [](int x, int y) { Rgba c = Pattern(x, y); return std::vector<int>{c.R * 256 + 0xFF, c.G * 256 + 0x80, c.B * 256 + 1}; },
       opaque},
      {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, [](int x, int y) { return std::vector<int>{Pattern(x, y).R}; },
       grey},
      // Four-bit grey levels are spread over 0..255: level v is 17·v.
      {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, PNG_INTERLACE_NONE, [](int x, int y) { return std::vector<int>{(x + y) % 16}; },
       [](int x, int y) { const int v = 17 * ((x + y) % 16); return Rgba{v, v, v, 255}; }},
      {"grey and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE,
       [](int x, int y) { Rgba c = Pattern(x, y); return std::vector<int>{c.R, c.A}; },
       [](int x, int y) { Rgba c = Pattern(x, y); return Rgba{c.R, c.R, c.R, c.A}; }},
      {"palette 8-bit", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE,
       [](int x, int y) { return std::vector<int>{y * kWidth + x}; }, opaque, PatternPalette()},
  };
  // A palette with transparency: the colours stay as stored, the alpha comes from tRNS.
  PngKind translucent{"palette 8-bit with transparency", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE,
                      [](int x, int y) { return std::vector<int>{y * kWidth + x}; },
                      [](int x, int y) { Rgba c = Pattern(x, y); c.A = x == 0 ? 0 : 255; return c; }, PatternPalette()};
  for (int i = 0; i < kWidth * kHeight; ++i) translucent.PaletteAlpha.push_back(i % kWidth == 0 ? 0 : 255);
  kinds.push_back(translucent);
  // Two-bit indexes into a palette of four.
  PngKind small{"palette 2-bit", PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_NONE,
                [](int x, int y) { return std::vector<int>{(x + 2 * y) % 4}; },
                [](int x, int y) { const int i = (x + 2 * y) % 4; return Rgba{60 * i, 255 - 60 * i, 7 * i, 255}; }};
  for (int i = 0; i < 4; ++i) {
    small.Palette.push_back({static_cast<png_byte>(60 * i), static_cast<png_byte>(255 - 60 * i), static_cast<png_byte>(7 * i)});
  }
  kinds.push_back(small);
  // Grey with one transparent level: that level reads as its grey, transparent with alpha.
  PngKind keyed{"grey 8-bit with a transparent level", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE,
                [](int x, int y) { return std::vector<int>{x == 1 ? 0x10 : Pattern(x, y).R}; },
                [](int x, int y) { const int v = x == 1 ? 0x10 : Pattern(x, y).R; return Rgba{v, v, v, x == 1 ? 0 : 255}; }};
  keyed.GreyTransparent = true;
  kinds.push_back(keyed);
  return kinds;
}

class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() / ("kalvex-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  std::filesystem::path Folder;
};

Rgba PixelOf(SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  Uint32 raw;
  std::memcpy(&raw, row + 4 * x, 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(raw, surface->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

TEST_F(PngFile, EveryKindReadsAsTheColoursItHolds) {
  for (const PngKind& kind : Kinds()) {
    SCOPED_TRACE(kind.Name);
    const std::string path = (Folder / "kind.png").string();
    ASSERT_TRUE(WriteKind(kind, path));
    // The calculator's pictures: colours only, whatever the file's alpha says.
    SurfaceHandle picture = LoadPng(path);
    ASSERT_TRUE(picture);
    ASSERT_EQ(SurfaceWidth(*picture), kWidth);
    ASSERT_EQ(SurfaceHeight(*picture), kHeight);
    // The window icon keeps the alpha.
    SDL_Surface* icon = ReadPngFile(path, true);
    ASSERT_NE(icon, nullptr);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Rgba want = kind.Expected(x, y);
        EXPECT_EQ(PixelAt(*picture, x, y), static_cast<uint32_t>(want.R | want.G << 8 | want.B << 16)) << x << "," << y;
        const Rgba got = PixelOf(icon, x, y);
        EXPECT_TRUE(got.R == want.R && got.G == want.G && got.B == want.B && got.A == want.A) << x << "," << y;
      }
    }
    SDL_FreeSurface(icon);
  }
}

TEST_F(PngFile, AnythingButAWholePngIsRefused) {
  const std::string path = (Folder / "bad.png").string();
  EXPECT_FALSE(LoadPng(path));  // missing
  std::ofstream(path) << "not a picture at all";
  EXPECT_FALSE(LoadPng(path));
  // A real PNG cut short in its image data.
  const PngKind whole = Kinds().front();
  ASSERT_TRUE(WriteKind(whole, path));
  const auto size = std::filesystem::file_size(path);
  std::filesystem::resize_file(path, size - 30);
  EXPECT_FALSE(LoadPng(path));
  EXPECT_FALSE(LoadPng(Folder.string()));  // a folder
}

// What is no regular file is refused before a byte is read, without waiting (a FIFO opened
// as usual would wait for a writer for good); a picture larger than the reader's limit is
// refused from its header, before its pixels are decoded or memory is taken for them.
TEST_F(PngFile, FifosAndPicturesBeyondTheLimitAreRefusedAtOnce) {
  const std::string fifo = (Folder / "fifo.png").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string why;
  int width = 0;
  int height = 0;
  EXPECT_FALSE(ReadPngSize(fifo, width, height, &why));
  EXPECT_EQ(why, "it is not a regular file");
  EXPECT_EQ(ReadPngFile(fifo, false, {}, &why), nullptr);
  EXPECT_EQ(why, "it is not a regular file");
  PreloadPng(fifo);
  EXPECT_FALSE(LoadPng(fifo));

  // 16384 × 16384 at one bit a pixel: 32 kB of file, 1 GB as the calculator's pixels.
  const std::string bomb = (Folder / "bomb.png").string();
  {
    FILE* file = std::fopen(bomb.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
    png_init_io(png, file);
    png_set_IHDR(png, info, 16384, 16384, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(16384 / 8, 0);
    for (int y = 0; y < 16384; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
  }
  ASSERT_TRUE(ReadPngSize(bomb, width, height, &why)) << why;
  EXPECT_EQ(width, 16384);
  EXPECT_EQ(height, 16384);
  EXPECT_EQ(ReadPngFile(bomb, false, {}, &why), nullptr);
  EXPECT_EQ(why, "its picture of 16384x16384 is larger than 4096x4096");
  EXPECT_FALSE(LoadPng(bomb, PngLimits{.MaxWidth = 1280, .MaxHeight = 1176}));
  // Within the limit it is a picture like any other.
  const std::string small = (Folder / "small.png").string();
  ASSERT_TRUE(WriteKind(Kinds().front(), small));
  EXPECT_TRUE(LoadPng(small, PngLimits{.MaxWidth = kWidth, .MaxHeight = kHeight}));
  EXPECT_FALSE(LoadPng(small, PngLimits{.MaxWidth = kWidth, .MaxHeight = kHeight - 1}));
  std::ofstream(small) << "text, not a picture";
  EXPECT_FALSE(ReadPngSize(small, width, height, &why));
  EXPECT_EQ(why, "it is not a PNG file");
}

// A picture read ahead is the picture LoadPng would read; asking for another file reads
// that one and drops the one read ahead.
TEST_F(PngFile, APreloadedPictureIsTheOneLoaded) {
  const std::vector<PngKind> kinds = Kinds();
  const std::string first = (Folder / "first.png").string();
  const std::string second = (Folder / "second.png").string();
  ASSERT_TRUE(WriteKind(kinds[0], first));
  ASSERT_TRUE(WriteKind(kinds[4], second));
  const std::vector<uint8_t> firstPixels = ReadBgr24(*LoadPng(first));
  const std::vector<uint8_t> secondPixels = ReadBgr24(*LoadPng(second));
  ASSERT_NE(firstPixels, secondPixels);

  PreloadPng(first);
  SurfaceHandle preloaded = LoadPng(first);
  ASSERT_TRUE(preloaded);
  EXPECT_EQ(ReadBgr24(*preloaded), firstPixels);
  PreloadPng(first);
  SurfaceHandle other = LoadPng(second);
  ASSERT_TRUE(other);
  EXPECT_EQ(ReadBgr24(*other), secondPixels);
  // What was read ahead and dropped is not handed out later.
  std::filesystem::remove(first);
  EXPECT_FALSE(LoadPng(first));
  PreloadPng(second);  // never asked for: dropped at exit
}

// A picture cleared ahead is a black picture of its size, as a new one is; asking for
// another size drops it and makes one as usual.
TEST_F(PngFile, APreparedPictureIsBlack) {
  PrepareSurface(7, 5);
  SurfaceHandle same = CreateSurface(7, 5);
  PrepareSurface(7, 5);
  SurfaceHandle other = CreateSurface(9, 4);
  ASSERT_TRUE(same && other);
  EXPECT_EQ(SurfaceWidth(*same), 7);
  EXPECT_EQ(SurfaceHeight(*same), 5);
  EXPECT_EQ(SurfaceWidth(*other), 9);
  EXPECT_EQ(SurfaceHeight(*other), 4);
  for (const Surface* picture : {same.get(), other.get()}) {
    for (uint8_t byte : ReadBgr24(*picture)) ASSERT_EQ(byte, 0);
  }
  FillRect(*same, 0, 0, 7, 5, 0xFFFFFF);
  EXPECT_EQ(PixelAt(*same, 6, 4), 0xFFFFFFu);
  PrepareSurface(3, 3);  // never asked for: dropped at exit
}

// What SavePng writes reads back, through libpng itself, as the picture's colours.
TEST_F(PngFile, SavedPicturesHoldTheirColours) {
  SurfaceHandle picture = CreateSurface(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgba c = Pattern(x, y);
      FillRect(*picture, x, y, x + 1, y + 1, static_cast<uint32_t>(c.R | c.G << 8 | c.B << 16));
    }
  }
  const std::string path = (Folder / "saved.png").string();
  ASSERT_TRUE(SavePng(*picture, path));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
  EXPECT_EQ(image.width, static_cast<png_uint_32>(kWidth));
  EXPECT_EQ(image.height, static_cast<png_uint_32>(kHeight));
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgba c = Pattern(x, y);
      const png_byte* p = &pixels[3 * (y * kWidth + x)];
      EXPECT_TRUE(p[0] == c.R && p[1] == c.G && p[2] == c.B) << x << "," << y;
    }
  }
  EXPECT_FALSE(SavePng(*picture, (Folder / "no-such-folder" / "x.png").string()));
}

}  // namespace
