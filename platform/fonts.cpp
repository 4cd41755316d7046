// Finds faces through font_files (fontconfig's answers, remembered), sizes them from their
// own metrics, and measures and draws text one glyph at a time with FreeType. The glyphs
// are placed and blended exactly as SDL_ttf's blended rendering of a single character
// placed them, which this code used before: SDL_ttf brought HarfBuzz and GLib into the
// process, the largest libraries it loaded for nothing a single glyph needs.
#include "platform/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_TRUETYPE_TABLES_H
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/font_files.h"
#include "platform/loaded_library.h"
#include "platform/sdl_surface.h"
#include "platform/startup_timing.h"

namespace {

constexpr const char* kStandInFace = "DejaVu Sans";

// What sizing needs from a face, in font units.
struct FaceMetrics {
  double UnitsPerEm;
  double CellUnits;     // winAscent + winDescent
  double AscentUnits;   // winAscent
  double AverageWidthUnits;
};

// FreeType's 26.6 fixed point to whole pixels, rounding down and up.
int FloorPixels(FT_Pos x) { return static_cast<int>((x & -64) / 64); }
int CeilPixels(FT_Pos x) { return FloorPixels(x + 63); }

#define KALVEX_FREETYPE_FUNCTIONS(F)                                                                    \
  F(FT_Done_Face) F(FT_Done_Glyph) F(FT_Get_Char_Index) F(FT_Get_Glyph) F(FT_Get_Sfnt_Table)            \
  F(FT_Glyph_To_Bitmap) F(FT_Init_FreeType) F(FT_Load_Glyph) F(FT_MulFix) F(FT_New_Memory_Face)         \
  F(FT_Render_Glyph) F(FT_Set_Char_Size) F(FT_Set_Charmap)

// FreeType, loaded when the first font is opened: a calculation that draws nothing never
// loads it.
struct FreeTypeFunctions {
  KALVEX_FREETYPE_FUNCTIONS(KALVEX_FUNCTION_POINTER)
  bool Ready = false;   // every function was found
  std::string Problem;  // why not
};

const FreeTypeFunctions& Ft() {
  static const FreeTypeFunctions functions = [] {
    FreeTypeFunctions made;
    KALVEX_BIND_LIBRARY(made, "libfreetype.so.6", "libfreetype6", KALVEX_FREETYPE_FUNCTIONS);
    return made;
  }();
  return functions;
}

// One FreeType library for every face; faces are opened and used on one thread at a time.
// Null when FreeType cannot be loaded: then no font opens.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return Ft().Ready && Ft().FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

// A font file's bytes, mapped read-only once and shared by every face opened from it.
struct MappedFile {
  const FT_Byte* Data = nullptr;
  size_t Size = 0;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(const FT_Byte* data, size_t size) : Data(data), Size(size) {}
  ~MappedFile() { ::munmap(const_cast<FT_Byte*>(Data), Size); }
};
using FontBytes = std::shared_ptr<const MappedFile>;

// The bytes of a font file, mapped once and shared by every face opened from it while any
// is open. FreeType would map the file anew for each face, and every mapping of the same
// pages counts again in the process's resident memory (three sizes of one face cost three
// times the file); reading the file whole would make all of it resident, where a mapping
// brings in only the tables and glyphs the calculator draws (the panel's face is a large
// file of which a few dozen glyphs are used). Null when the file cannot be mapped or is
// larger than any display font.
FontBytes FontFileBytes(const std::string& file) {
  constexpr off_t kLargest = 64 << 20;
  static std::mutex lock;
  static std::vector<std::pair<std::string, std::weak_ptr<const MappedFile>>> known;
  std::lock_guard<std::mutex> guard(lock);
  for (const auto& [path, bytes] : known) {
    if (path == file) {
      if (FontBytes shared = bytes.lock()) return shared;
    }
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat info;
  void* data = MAP_FAILED;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= kLargest) {
    data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  ::close(fd);
  if (data == MAP_FAILED) return nullptr;
  auto bytes = std::make_shared<const MappedFile>(static_cast<const FT_Byte*>(data), static_cast<size_t>(info.st_size));
  std::erase_if(known, [&](const auto& entry) { return entry.first == file || entry.second.expired(); });
  known.emplace_back(file, bytes);
  return bytes;
}

// A face over shared bytes; `bytes` must outlive it.
bool OpenFace(const std::string& file, FontBytes& bytes, FT_Face& face) {
  bytes = FontFileBytes(file);
  if (bytes == nullptr) return false;
  return Ft().FT_New_Memory_Face(Library(), bytes->Data, static_cast<FT_Long>(bytes->Size), 0, &face) == 0;
}

struct OpenedFace {
  FontBytes Bytes;  // the file's bytes, which the face reads from
  FT_Face Face = nullptr;
  int Ascent = 0;         // the face's ascender in whole pixels, rounded up
  int BaselineShift = 0;  // added to y so that the glyphs' baseline lands on the cell's
};

// Where a glyph's ink lies around the pen, in pixels, as its metrics give it: left and top
// edges from the pen and the baseline, width and rows, and the advance in 26.6.
struct GlyphBox {
  int Left = 0, Top = 0, Width = 0, Rows = 0;
  FT_Pos Advance = 0;
};

// The box of the glyph at `index`: from its bitmap when loading made one, otherwise from
// its hinted outline metrics.
bool LoadGlyphBox(FT_Face face, FT_UInt index, GlyphBox& box) {
  if (Ft().FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  box.Left = slot->bitmap_left;
  box.Top = slot->bitmap_top;
  box.Rows = static_cast<int>(slot->bitmap.rows);
  box.Width = static_cast<int>(slot->bitmap.width);
  if (box.Left == 0 && box.Top == 0 && box.Rows == 0 && box.Width == 0) {
    const FT_Glyph_Metrics& m = slot->metrics;
    const int minX = FloorPixels(m.horiBearingX);
    const int maxX = CeilPixels(m.horiBearingX + m.width);
    const int maxY = FloorPixels(m.horiBearingY);
    const int minY = maxY - CeilPixels(m.height);
    box.Left = minX;
    box.Top = maxY;
    box.Rows = maxY - minY;
    box.Width = maxX - minX;
  }
  box.Advance = slot->metrics.horiAdvance;
  return true;
}

bool ReadFaceMetricsFromFile(const std::string& file, FaceMetrics& metrics) {
  if (Library() == nullptr) return false;
  FT_Face face = nullptr;
  FontBytes bytes;
  bool ok = false;
  if (OpenFace(file, bytes, face)) {
    metrics.UnitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(Ft().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0 && os2->xAvgCharWidth > 0) {
      metrics.AscentUnits = os2->usWinAscent;
      metrics.CellUnits = os2->usWinAscent + os2->usWinDescent;
      metrics.AverageWidthUnits = os2->xAvgCharWidth;
    } else {
      metrics.AscentUnits = face->ascender;
      metrics.CellUnits = face->ascender - face->descender;
      metrics.AverageWidthUnits = metrics.UnitsPerEm / 2;
    }
    ok = metrics.CellUnits > 0;
    Ft().FT_Done_Face(face);
  }
  return ok;
}

// Every layout opens two sizes of one face; its metrics are read from the file once.
bool ReadFaceMetrics(const std::string& file, FaceMetrics& metrics) {
  static std::mutex lock;
  static std::vector<std::pair<std::string, FaceMetrics>> known;
  std::lock_guard<std::mutex> guard(lock);
  for (const auto& [path, read] : known) {
    if (path == file) {
      metrics = read;
      return true;
    }
  }
  if (!ReadFaceMetricsFromFile(file, metrics)) return false;
  known.emplace_back(file, metrics);
  return true;
}

// A face sized by points and resolution; at one point, a resolution of 72 × ppem gives
// ppem pixels per em, separately across and down. Of its character maps, a full Unicode
// one is preferred, then the other Unicode ones.
OpenedFace OpenScaled(const std::string& file, double ppemX, double ppemY, int ascentPixels) {
  OpenedFace opened;
  const auto hdpi = static_cast<FT_UInt>(std::lround(std::max(ppemX, 1.0) * 72));
  const auto vdpi = static_cast<FT_UInt>(std::lround(std::max(ppemY, 1.0) * 72));
  if (Library() == nullptr || !OpenFace(file, opened.Bytes, opened.Face)) return {};
  FT_Face face = opened.Face;
  FT_CharMap unicode = nullptr;
  for (int i = 0; i < face->num_charmaps && unicode == nullptr; ++i) {
    const FT_CharMap map = face->charmaps[i];
    if (map->platform_id == 3 && map->encoding_id == 10) unicode = map;
  }
  for (int i = 0; i < face->num_charmaps && unicode == nullptr; ++i) {
    const FT_CharMap map = face->charmaps[i];
    if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
        (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0) {
      unicode = map;
    }
  }
  if (unicode != nullptr) Ft().FT_Set_Charmap(face, unicode);
  if (!FT_IS_SCALABLE(face) || Ft().FT_Set_Char_Size(face, 0, 64, hdpi, vdpi) != 0) {
    Ft().FT_Done_Face(face);
    return {};
  }
  opened.Ascent = CeilPixels(Ft().FT_MulFix(face->ascender, face->size->metrics.y_scale));
  opened.BaselineShift = ascentPixels - opened.Ascent;
  return opened;
}

// Characters that only steer text layout (soft hyphen, direction marks and isolates,
// joiners, variation selectors, tags): the text shaping SDL_ttf drew through showed them
// as nothing, whatever glyph a face has for them, so they stay invisible here too.
bool ShownAsNothing(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180E) ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFF8) ||
         (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// The glyph's coverage at (x, y) of its bitmap, 0 to 255, however FreeType stored it.
unsigned Coverage(const FT_Bitmap& bitmap, unsigned x, unsigned y) {
  const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
  switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
      return (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    case FT_PIXEL_MODE_GRAY2: {
      // Two-bit levels are read as the stored level's high bit only, as before.
      const unsigned level = ((row[x / 4] << (2 * (x % 4))) & 0xA0) >> 6;
      return level != 0 ? 256 * level / 3 - 1 : 0;
    }
    case FT_PIXEL_MODE_GRAY4: {
      const unsigned level = ((row[x / 2] << (4 * (x % 2))) & 0xF0) >> 4;
      return level != 0 ? 256 * level / 15 - 1 : 0;
    }
    default:
      return row[x];
  }
}

void AppendCodePoints(std::u16string_view text, std::vector<char32_t>& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
}

}  // namespace

struct Font {
  OpenedFace Primary;     // the requested face (or the stand-in when it was missing)
  // DejaVu Sans at the same scale, for characters Primary lacks; opened the first time
  // one is asked for, since most displays never need it.
  mutable OpenedFace StandIn;
  struct {
    std::string File;  // empty when there is no stand-in, or it is Primary's own file
    double PpemX = 0, PpemY = 0;
    int Ascent = 0;
    mutable bool Tried = false;
  } StandInRequest;
  std::string Family;     // family of Primary
  int CellHeight = 0;     // pixels from the top of the cell to its bottom
  // Rendered glyphs by face, colour and character, cut to the rows and columns that carry
  // ink: the display redraws the same few characters after every key, and rendering them
  // anew, then blending their empty margins, dominated the cost of a key press.
  struct CachedGlyph {
    SDL_Surface* Picture = nullptr;  // null for a glyph without ink
    int OffsetX = 0;                 // of the cut picture within the full glyph picture
    int OffsetY = 0;
  };
  mutable std::unordered_map<uint64_t, CachedGlyph> Glyphs;
  // The same glyphs already blended onto a background colour, by glyph key and colour.
  mutable std::unordered_map<uint64_t, std::unordered_map<uint32_t, SDL_Surface*>> OnColour;

  SDL_Surface* GlyphOnColour(const OpenedFace& face, char32_t c, uint32_t colour, uint32_t background,
                             SDL_PixelFormatEnum format) const {
    const CachedGlyph& glyph = Glyph(face, c, colour);
    if (glyph.Picture == nullptr) return nullptr;
    const uint64_t key = (static_cast<uint64_t>(&face == &StandIn) << 56) |
                         (static_cast<uint64_t>(colour & 0xFFFFFF) << 24) | (c & 0xFFFFFF);
    SDL_Surface*& made = OnColour[key][background & 0xFFFFFF];
    if (made != nullptr && made->format->format == static_cast<Uint32>(format)) return made;
    SDL_FreeSurface(made);
    made = SDL_CreateRGBSurfaceWithFormat(0, glyph.Picture->w, glyph.Picture->h, 32, format);
    if (made == nullptr) return nullptr;
    SDL_FillRect(made, nullptr, MapColour(made, background));
    SDL_BlitSurface(glyph.Picture, nullptr, made, nullptr);  // the very blend DrawText does
    SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_NONE);
    return made;
  }

  const CachedGlyph& Glyph(const OpenedFace& face, char32_t c, uint32_t colour) const {
    const uint64_t key = (static_cast<uint64_t>(&face == &StandIn) << 56) |
                         (static_cast<uint64_t>(colour & 0xFFFFFF) << 24) | (c & 0xFFFFFF);
    auto found = Glyphs.find(key);
    if (found != Glyphs.end()) return found->second;
    return Glyphs.emplace(key, Render(face, c, colour)).first->second;
  }

  // The glyph in `colour` cut to its ink: coverage as alpha over the colour itself. Its
  // offsets are where that ink lay in the picture of the character alone that this code
  // drew from before, whose left edge is the pen, or the glyph's left edge when that lies
  // left of the pen, and whose top is the line's top, or the glyph's top when that stands
  // above the face's ascent.
  static CachedGlyph Render(const OpenedFace& face, char32_t c, uint32_t colour) {
    CachedGlyph cut;
    if (ShownAsNothing(c)) return cut;
    const FT_UInt index = Ft().FT_Get_Char_Index(face.Face, c);
    GlyphBox box;
    if (!LoadGlyphBox(face.Face, index, box)) return cut;
    if (Ft().FT_Load_Glyph(face.Face, index, FT_LOAD_DEFAULT | FT_LOAD_COLOR) != 0) return cut;
    const FT_GlyphSlot slot = face.Face->glyph;
    FT_Glyph bitmapGlyph = nullptr;
    const FT_Bitmap* bitmap = nullptr;
    int left = 0, top = 0;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
      if (Ft().FT_Get_Glyph(slot, &bitmapGlyph) != 0) return cut;
      if (Ft().FT_Glyph_To_Bitmap(&bitmapGlyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        Ft().FT_Done_Glyph(bitmapGlyph);
        return cut;
      }
      const auto* rendered = reinterpret_cast<FT_BitmapGlyph>(bitmapGlyph);
      bitmap = &rendered->bitmap;
      left = rendered->left;
      top = rendered->top;
    } else {
      if (Ft().FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return cut;
      bitmap = &slot->bitmap;
      left = slot->bitmap_left;
      top = slot->bitmap_top;
    }
    const bool colourBitmap = bitmap->pixel_mode == FT_PIXEL_MODE_BGRA;
    const unsigned width = bitmap->width;
    const unsigned rows = width == 0 ? 0 : bitmap->rows;
    auto alphaAt = [&](unsigned x, unsigned y) -> unsigned {
      if (colourBitmap) return bitmap->buffer[static_cast<ptrdiff_t>(y) * bitmap->pitch + 4 * x + 3];
      return Coverage(*bitmap, x, y);
    };
    unsigned inkLeft = width, inkRight = 0, inkTop = rows, inkBottom = 0;
    for (unsigned y = 0; y < rows; ++y) {
      for (unsigned x = 0; x < width; ++x) {
        if (alphaAt(x, y) == 0) continue;
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x + 1);
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y + 1);
      }
    }
    if (inkLeft < inkRight) {
      cut.Picture = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(inkRight - inkLeft),
                                                   static_cast<int>(inkBottom - inkTop), 32, SDL_PIXELFORMAT_ARGB8888);
    }
    if (cut.Picture != nullptr) {
      const Uint32 rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
      for (unsigned y = inkTop; y < inkBottom; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(cut.Picture->pixels) +
                                              static_cast<ptrdiff_t>(y - inkTop) * cut.Picture->pitch);
        for (unsigned x = inkLeft; x < inkRight; ++x) {
          if (colourBitmap) {
            std::memcpy(&out[x - inkLeft], bitmap->buffer + static_cast<ptrdiff_t>(y) * bitmap->pitch + 4 * x, 4);
          } else {
            out[x - inkLeft] = (alphaAt(x, y) << 24) | rgb;
          }
        }
      }
      SDL_SetSurfaceBlendMode(cut.Picture, SDL_BLENDMODE_BLEND);
      cut.OffsetX = std::max(0, -box.Left) + left + static_cast<int>(inkLeft);
      cut.OffsetY = std::max(0, box.Top - face.Ascent) + face.Ascent - top + static_cast<int>(inkTop);
    }
    if (bitmapGlyph != nullptr) Ft().FT_Done_Glyph(bitmapGlyph);
    return cut;
  }

  // Which face draws a character and where its picture starts, by character: measuring
  // and drawing ask for the same few characters after every key.
  struct CharMetrics {
    const OpenedFace* Face = nullptr;
    bool Known = false;  // false when neither face has metrics for it: it is skipped
    int MinX = 0;
    int Advance = 0;
  };
  mutable std::unordered_map<char32_t, CharMetrics> Metrics;

  bool OpenStandIn() const {
    if (!StandInRequest.Tried && !StandInRequest.File.empty()) {
      StandIn = OpenScaled(StandInRequest.File, StandInRequest.PpemX, StandInRequest.PpemY, StandInRequest.Ascent);
    }
    StandInRequest.Tried = true;
    return StandIn.Face != nullptr;
  }

  const CharMetrics& MetricsOf(char32_t c) const {
    auto found = Metrics.find(c);
    if (found != Metrics.end()) return found->second;
    CharMetrics m;
    m.Face = &Primary;
    if (Ft().FT_Get_Char_Index(Primary.Face, c) == 0 && OpenStandIn() && Ft().FT_Get_Char_Index(StandIn.Face, c) != 0) {
      m.Face = &StandIn;
    }
    GlyphBox box;
    m.Known = LoadGlyphBox(m.Face->Face, Ft().FT_Get_Char_Index(m.Face->Face, c), box);
    m.MinX = box.Left;
    m.Advance = CeilPixels(box.Advance);
    return Metrics.emplace(c, m).first->second;
  }
};

void FontRelease::operator()(Font* font) const {
  if (font == nullptr) return;
  for (auto& [key, glyph] : font->Glyphs) SDL_FreeSurface(glyph.Picture);
  for (auto& [key, byColour] : font->OnColour) {
    for (auto& [colour, made] : byColour) SDL_FreeSurface(made);
  }
  if (font->Primary.Face != nullptr) Ft().FT_Done_Face(font->Primary.Face);
  if (font->StandIn.Face != nullptr) Ft().FT_Done_Face(font->StandIn.Face);
  delete font;
}

FontHandle OpenFont(const FontRequest& request) {
  StartupPhaseTimer timer(StartupPhase::Fonts);
  if (Library() == nullptr || request.Height <= 0 || request.AverageWidth <= 0) return nullptr;
  const FaceFile face = FindFaceFile(request.Face);
  const FaceFile standIn = FindFaceFile(kStandInFace);
  std::string file = face.File;
  std::string family = face.Family;
  const std::string& standInFile = standIn.File;
  if (file.empty()) {
    file = standInFile;
    family = standIn.Family;
  }
  FaceMetrics metrics{};
  if (file.empty() || !ReadFaceMetrics(file, metrics)) return nullptr;

  // A cell height covers winAscent + winDescent; an em height is the em square itself.
  const double ppemY = request.HeightKind == FontHeightKind::Cell
                           ? request.Height * metrics.UnitsPerEm / metrics.CellUnits
                           : request.Height;
  const double ppemX = request.AverageWidth * metrics.UnitsPerEm / metrics.AverageWidthUnits;
  const int cellHeight = request.HeightKind == FontHeightKind::Cell
                             ? request.Height
                             : static_cast<int>(std::lround(ppemY * metrics.CellUnits / metrics.UnitsPerEm));
  const int ascent = static_cast<int>(std::lround(ppemY * metrics.AscentUnits / metrics.UnitsPerEm));

  FontHandle font(new Font);
  font->Family = family;
  font->CellHeight = cellHeight;
  font->Primary = OpenScaled(file, ppemX, ppemY, ascent);
  if (font->Primary.Face == nullptr) return nullptr;
  // The stand-in draws at the same pixels per em, on the same baseline.
  if (!standInFile.empty() && standInFile != file) {
    font->StandInRequest.File = standInFile;
    font->StandInRequest.PpemX = ppemX;
    font->StandInRequest.PpemY = ppemY;
    font->StandInRequest.Ascent = ascent;
  }
  return font;
}

bool FontLibraryReady(std::string* why) {
  if (!Ft().Ready && why != nullptr) *why = Ft().Problem;
  return Ft().Ready;
}

int FontCellHeight(const Font& font) { return font.CellHeight; }

std::string FontFamily(const Font& font) { return font.Family; }

int TextWidth(const Font& font, std::u16string_view text) {
  std::vector<char32_t> codePoints;
  AppendCodePoints(text, codePoints);
  int width = 0;
  for (char32_t c : codePoints) {
    const Font::CharMetrics& m = font.MetricsOf(c);
    if (m.Known) width += m.Advance;
  }
  return width;
}

namespace {

// With a background, glyphs whose ink boxes do not overlap an earlier one are copied from
// their blended-onto-the-background pictures; an overlapping one is blended as usual, so
// the pixels are the same either way.
void DrawGlyphs(Surface& surface, const Font& font, int x, int y, std::u16string_view text, uint32_t colour,
                const FilledArea* area = nullptr) {
  std::vector<char32_t> codePoints;
  AppendCodePoints(text, codePoints);
  int penX = x;
  int inkRight = INT32_MIN;  // right edge of the ink drawn so far
  for (char32_t c : codePoints) {
    const Font::CharMetrics& m = font.MetricsOf(c);
    if (!m.Known) continue;
    const OpenedFace& face = *m.Face;
    const int minX = m.MinX;
    const int advance = m.Advance;
    if (c != U' ') {
      const auto& glyph = font.Glyph(face, c, colour);
      if (glyph.Picture != nullptr) {
        // SDL_ttf starts the glyph picture at the pen, or further left for a glyph that
        // reaches left of it.
        SDL_Rect target{penX + std::min(0, minX) + glyph.OffsetX, y + face.BaselineShift + glyph.OffsetY,
                        glyph.Picture->w, glyph.Picture->h};
        SDL_Surface* copied = nullptr;
        if (area != nullptr && target.x >= inkRight && target.x >= area->Left && target.y >= area->Top &&
            target.x + target.w <= area->Right && target.y + target.h <= area->Bottom) {
          copied = font.GlyphOnColour(face, c, colour, area->Colour,
                                      static_cast<SDL_PixelFormatEnum>(surface.Sdl->format->format));
        }
        if (copied == nullptr || !FastCopy(copied, SDL_Rect{0, 0, copied->w, copied->h}, surface.Sdl, target.x, target.y)) {
          SDL_BlitSurface(copied != nullptr ? copied : glyph.Picture, nullptr, surface.Sdl, &target);
        }
        inkRight = std::max(inkRight, static_cast<int>(penX + std::min(0, minX) + glyph.OffsetX + glyph.Picture->w));
      }
    }
    penX += advance;
  }
}

}  // namespace

void DrawText(Surface& surface, const Font& font, int x, int y, std::u16string_view text, uint32_t colour) {
  DrawGlyphs(surface, font, x, y, text, colour);
}

void DrawTextOnColour(Surface& surface, const Font& font, int x, int y, std::u16string_view text, uint32_t colour,
                      const FilledArea& area) {
  DrawGlyphs(surface, font, x, y, text, colour, &area);
}

void DrawTextOpaque(Surface& surface, const Font& font, int x, int y, std::u16string_view text, uint32_t colour,
                    uint32_t background) {
  const int width = TextWidth(font, text);
  FillRect(surface, x, y, x + width, y + font.CellHeight, background);
  DrawGlyphs(surface, font, x, y, text, colour);
}
