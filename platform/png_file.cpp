// PNG reading and writing on libpng, loaded at run time. libpng reports a damaged file by
// longjmp, so the functions that run it hold nothing with a destructor.
#include "platform/png_file.h"

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/loaded_library.h"

namespace {

// Turns PNG files into 32-bit pixels or SDL surfaces, and surfaces back into RGB files. Png()
// binds libpng on first use, and the functions that need it check Ready before calling through the
// table. DecodePngFile opens the file, checks its signature and lets Decode fill a PngPixels,
// which SurfaceOfPng then takes over; ReadPngFile runs both steps. WritePngFile brings a surface
// into the encoder's layout and passes it to Encode. ReadPngSize parses the header itself and
// needs no library. Failures return false or null, with a short reason through Say.
#define KALVEX_PNG_FUNCTIONS(F)                                                                              \
  F(png_create_info_struct) F(png_create_read_struct) F(png_create_write_struct) F(png_destroy_read_struct) \
  F(png_destroy_write_struct) F(png_get_color_type) F(png_get_image_height) F(png_get_image_width)          \
  F(png_get_rowbytes) F(png_get_valid) F(png_init_io) F(png_read_end) F(png_read_image) F(png_read_info)    \
  F(png_read_update_info) F(png_set_IHDR) F(png_set_bgr) F(png_set_expand) F(png_set_filler)                \
  F(png_set_gray_to_rgb) F(png_set_interlace_handling) F(png_set_longjmp_fn) F(png_set_packing)             \
  F(png_set_sig_bytes) F(png_set_strip_16) F(png_set_strip_alpha) F(png_sig_cmp) F(png_write_end)           \
  F(png_write_image) F(png_write_info)

// All of these functions are required: one missing symbol makes Ready false, and the table must
// then not be called through.
struct PngFunctions {
  KALVEX_PNG_FUNCTIONS(KALVEX_FUNCTION_POINTER)
  bool Ready = false;   // every function was found
  std::string Problem;  // why not
};

// The language runs a static's initializer once even when threads arrive together, so a decoding
// thread and the main thread can both call this. A failed load is remembered and not tried again.
const PngFunctions& Png() {
  static const PngFunctions png = [] {
    PngFunctions made;
    KALVEX_BIND_LIBRARY(made, "libpng16.so.16", "libpng16-16", KALVEX_PNG_FUNCTIONS);
    return made;
  }();
  return png;
}

// png_jmpbuf without its direct call into the library.
jmp_buf& JumpBuffer(png_structp png) { return *Png().png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf)); }

// Lets callers pass null when they do not want the reason.
void Say(std::string* why, const std::string& what) {
  if (why != nullptr) *why = what;
}

// Opens a regular file for reading without waiting on whatever else may be at the path (a
// FIFO would block the open until a writer came); null, with the reason, for anything else.
FILE* OpenRegular(const std::string& path, std::string* why) {
  // O_NOCTTY keeps a terminal at the path from becoming the process's own, and O_CLOEXEC keeps the
  // descriptor out of programs started meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    Say(why, errno == ENOENT ? "it is missing" : std::string("cannot open it: ") + std::strerror(errno));
    return nullptr;
  }
  struct stat st;
  // The check is made on the open descriptor, not on the path, so the file examined is the file
  // that will be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Say(why, "it is not a regular file");
    ::close(fd);
    return nullptr;
  }
  // From here the FILE owns the descriptor and fclose closes both; only when fdopen fails is it
  // still ours to close.
  FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    // The reason is built before the close, which could change errno.
    Say(why, std::string("cannot read it: ") + std::strerror(errno));
    ::close(fd);
  }
  return file;
}

// The bytes 00 00 02 80 give 2 x 256 + 128 = 640. The casts come before the shifts because a byte
// of 128 or more shifted by 24 would overflow a signed int.
uint32_t BigEndian(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

bool WithinLimits(uint32_t width, uint32_t height, const PngLimits& limits, std::string* why) {
  if (width == 0 || height == 0) {
    Say(why, "it holds no picture");
    return false;
  }
  // The limits themselves are allowed: with the defaults 4096 passes and 4097 is refused.
  if (width > static_cast<uint32_t>(limits.MaxWidth) || height > static_cast<uint32_t>(limits.MaxHeight)) {
    Say(why, "its picture of " + std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
                 std::to_string(limits.MaxWidth) + "x" + std::to_string(limits.MaxHeight));
    return false;
  }
  return true;
}

// The rows of a surface as libpng wants them; freed with std::free.
png_bytep* RowPointers(SDL_Surface* surface) {
  auto* rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * static_cast<size_t>(surface->h)));
  if (rows == nullptr) return nullptr;
  // Steps by pitch, not by width x 4, as SDL may pad the end of a row.
  for (int y = 0; y < surface->h; ++y) rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
  return rows;
}

// Decodes an opened PNG (signature already read) into new pixels. The transformations
// give every kind of PNG as four bytes blue, green, red, alpha-or-spare per pixel: the
// little-endian ARGB8888 and XRGB8888 layouts. The header is checked against the limits
// before anything is allocated for the picture.
bool Decode(png_structp png, png_infop info, FILE* file, bool keepAlpha, const PngLimits& limits, PngPixels& out,
            std::string* why) {
  const PngFunctions& lib = Png();
  // Both change after setjmp and are read after a longjmp; without volatile their values would
  // then be indeterminate and the clean-up could free a wrong address.
  unsigned char* volatile pixels = nullptr;
  png_bytep* volatile rows = nullptr;
  // setjmp returns 0 when first called, and a libpng error in a later call comes back here with
  // another value. Whichever buffers are not allocated yet are null, which both free functions
  // accept.
  if (setjmp(JumpBuffer(png)) != 0) {
    SDL_free(pixels);
    std::free(rows);
    Say(why, "it is damaged");
    return false;
  }
  lib.png_init_io(png, file);
  // The caller has consumed the 8 signature bytes; without this libpng would look for them at the
  // current position.
  lib.png_set_sig_bytes(png, 8);
  lib.png_read_info(png, info);
  const png_uint_32 width = lib.png_get_image_width(png, info);
  const png_uint_32 height = lib.png_get_image_height(png, info);
  if (!WithinLimits(width, height, limits, why)) return false;
  const int colourType = lib.png_get_color_type(png, info);
  // Transparency can also sit in a tRNS chunk, for a palette or a single clear colour, with no
  // alpha channel in the colour type. The expansion below turns it into one, so it counts as alpha
  // here.
  const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || lib.png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  lib.png_set_strip_16(png);
  lib.png_set_packing(png);
  lib.png_set_expand(png);  // palette to colours, grey below 8 bits to 8, a transparent colour to alpha
  lib.png_set_gray_to_rgb(png);
  if (!keepAlpha && hasAlpha) lib.png_set_strip_alpha(png);
  lib.png_set_bgr(png);
  // Brings three channels up to four. With alpha wanted but absent the fourth byte is 0xFF,
  // opaque; with alpha unwanted it is 0. Alpha that is wanted and present already fills the place.
  if (!keepAlpha || !hasAlpha) lib.png_set_filler(png, keepAlpha ? 0xFF : 0x00, PNG_FILLER_AFTER);
  lib.png_set_interlace_handling(png);
  // Must follow the last transformation: it makes png_get_rowbytes report the converted row
  // instead of the stored one.
  lib.png_read_update_info(png, info);
  // libpng writes this many bytes into each row, so it must match the buffer: a picture 100 wide
  // needs exactly 400.
  if (lib.png_get_rowbytes(png, info) != width * 4) {
    Say(why, "its pixels are of a kind this reader does not make");
    return false;
  }
  const size_t pitch = static_cast<size_t>(width) * 4;
  // SDL's allocator, because the surface made later frees the pixels with SDL_free. At the default
  // limits this is at most 4096 x 4 x 4096 = 67,108,864 bytes.
  pixels = static_cast<unsigned char*>(SDL_malloc(pitch * height));
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  // One allocation may have succeeded without the other, so both are freed.
  if (pixels == nullptr || rows == nullptr) {
    SDL_free(pixels);
    std::free(rows);
    Say(why, "no memory for its picture");
    return false;
  }
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + y * pitch;
  lib.png_read_image(png, rows);
  // Reads on to the end of the file while the handler can still free both buffers, so damage after
  // the pixels also fails the decoding.
  lib.png_read_end(png, nullptr);
  std::free(rows);
  // The pixels now belong to `out`. Alpha records the layout asked for, not whether the file had
  // any: an opaque picture read with keepAlpha is still ARGB8888.
  out = {.Width = static_cast<int>(width), .Height = static_cast<int>(height), .Alpha = keepAlpha, .Pixels = pixels};
  return true;
}

// Writes a surface that must already be XRGB8888 and readable without locking. As in Decode, a
// libpng error jumps back to setjmp, where the row table is freed.
bool Encode(png_structp png, png_infop info, FILE* file, SDL_Surface* surface) {
  const PngFunctions& lib = Png();
  png_bytep* volatile rows = nullptr;
  if (setjmp(JumpBuffer(png)) != 0) {
    std::free(rows);
    return false;
  }
  // Allocated after setjmp, so that the handler covers it from the start.
  rows = RowPointers(surface);
  if (rows == nullptr) return false;
  lib.png_init_io(png, file);
  lib.png_set_IHDR(png, info, static_cast<png_uint_32>(surface->w), static_cast<png_uint_32>(surface->h), 8,
                   PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  lib.png_write_info(png, info);
  // These two describe the rows in memory, not the file: a row of 100 pixels is read as 400 bytes
  // and stored as 300 before compression.
  lib.png_set_bgr(png);
  lib.png_set_filler(png, 0, PNG_FILLER_AFTER);  // on writing: the spare byte is left out
  lib.png_write_image(png, rows);
  lib.png_write_end(png, nullptr);
  std::free(rows);
  return true;
}

// Kept here so that ReadPngSize can compare it without png_sig_cmp, and so without libpng.
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

// `width` and `height` are set only on success.
bool ReadPngSize(const std::string& path, int& width, int& height, std::string* why) {
  FILE* file = OpenRegular(path, why);
  if (file == nullptr) return false;
  // The signature, then the first chunk, which must be the header: length 13, "IHDR",
  // width and height.
  unsigned char start[24];
  const bool read = std::fread(start, 1, sizeof start, file) == sizeof start;
  std::fclose(file);
  // Bytes 0 to 7 are the signature, 8 to 11 the chunk's length, 12 to 15 its type, 16 to 19 the
  // width and 20 to 23 the height. The short read is tested first, so bytes that were not filled
  // are not compared.
  if (!read || std::memcmp(start, kSignature, 8) != 0 || BigEndian(start + 8) != 13 ||
      std::memcmp(start + 12, "IHDR", 4) != 0) {
    Say(why, "it is not a PNG file");
    return false;
  }
  const uint32_t w = BigEndian(start + 16);
  const uint32_t h = BigEndian(start + 20);
  // PNG allows at most 2^31 - 1 either way.
  if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
    Say(why, "it is not a PNG file");
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool PngLibraryReady(std::string* why) {
  if (!Png().Ready) Say(why, Png().Problem);
  return Png().Ready;
}

bool DecodePngFile(const std::string& path, bool keepAlpha, PngPixels& out, const PngLimits& limits, std::string* why) {
  // A failed decode thus leaves no pixels in `out`. Any it held before are not freed, so the
  // caller must have passed them on.
  out = {};
  const PngFunctions& lib = Png();
  if (!lib.Ready) {
    Say(why, lib.Problem);
    return false;
  }
  FILE* file = OpenRegular(path, why);
  if (file == nullptr) return false;
  png_byte signature[8];
  if (std::fread(signature, 1, sizeof signature, file) != sizeof signature || lib.png_sig_cmp(signature, 0, 8) != 0) {
    std::fclose(file);
    Say(why, "it is not a PNG file");
    return false;
  }
  png_structp png = lib.png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? lib.png_create_info_struct(png) : nullptr;
  if (info == nullptr) Say(why, "no memory to read it");
  // Decode is entered only with both structures made. It sets the jump target itself, before its
  // first reading call.
  const bool decoded = info != nullptr && Decode(png, info, file, keepAlpha, limits, out, why);
  // Done here rather than in Decode, so each of its ways out, the jump included, releases the
  // structures. Null ones are accepted.
  lib.png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return decoded;
}

// Takes the pixels whatever happens: they go to the surface or are freed, and the caller's struct
// is emptied, so a second call returns null and frees nothing twice.
SDL_Surface* SurfaceOfPng(PngPixels& pixels) {
  SDL_Surface* surface = nullptr;
  if (pixels.Pixels != nullptr) {
    // SDL uses this memory in place, without a copy, and marks the surface as not owning it; the
    // flag cleared below reverses that.
    surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.Pixels, pixels.Width, pixels.Height, 32, pixels.Width * 4,
                                                 pixels.Alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_XRGB8888);
  }
  if (surface == nullptr) {
    SDL_free(pixels.Pixels);
  } else {
    surface->flags &= ~SDL_PREALLOC;  // the surface frees the pixels with SDL_free
  }
  pixels = {};
  return surface;
}

SDL_Surface* ReadPngFile(const std::string& path, bool keepAlpha, const PngLimits& limits, std::string* why) {
  PngPixels pixels;
  if (!DecodePngFile(path, keepAlpha, pixels, limits, why)) return nullptr;
  return SurfaceOfPng(pixels);
}

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string* why) {
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
    Say(why, "there is no picture");
    return false;
  }
  const PngFunctions& lib = Png();
  if (!lib.Ready) {
    Say(why, lib.Problem);
    return false;
  }
  // The encoder reads four bytes blue, green, red, spare; another layout is converted first.
  SDL_Surface* converted = nullptr;
  // A surface that must be locked cannot be read through its pixels directly, so it is converted
  // even when its format is right.
  if (surface->format->format != SDL_PIXELFORMAT_XRGB8888 || SDL_MUSTLOCK(surface)) {
    converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_XRGB8888, 0);
    if (converted == nullptr) {
      Say(why, "no memory for the picture");
      return false;
    }
    surface = converted;
  }
  // Opened only after the conversion, since "wb" empties an existing file: running out of memory
  // above leaves the old one untouched.
  FILE* file = std::fopen(path.c_str(), "wb");
  bool written = false;
  if (file == nullptr) {
    Say(why, std::strerror(errno));
  } else {
    png_structp png = lib.png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? lib.png_create_info_struct(png) : nullptr;
    written = info != nullptr && Encode(png, info, file, surface);
    lib.png_destroy_write_struct(&png, &info);
    // fclose writes out what is still buffered, so a full disk may show only here; the file counts
    // as written only if this succeeds too.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) Say(why, "cannot write it");
    written = closed && written;
  }
  // Frees only the converted copy; it is null, which SDL accepts, when the caller's own surface
  // was used.
  SDL_FreeSurface(converted);
  return written;
}
