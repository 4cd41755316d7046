// Finds faces through font_files (fontconfig's answers, remembered), sizes them from their
// own metrics with FreeType, and measures and draws text with SDL_ttf one glyph at a time.
#include "platform/fonts.h"

#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/font_files.h"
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

struct OpenedFace {
  TTF_Font* Ttf = nullptr;
  int BaselineShift = 0;  // added to y so that SDL_ttf's baseline lands on the cell's
};

bool LibrariesReady() {
  static const bool ready = TTF_WasInit() != 0 || TTF_Init() == 0;
  return ready;
}

bool ReadFaceMetricsFromFile(const std::string& file, FaceMetrics& metrics) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool ok = false;
  if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
    metrics.UnitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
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
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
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

// SDL_ttf sizes a face by points and resolution; at one point, a resolution of 72 × ppem
// gives ppem pixels per em, separately across and down.
OpenedFace OpenScaled(const std::string& file, double ppemX, double ppemY, int ascentPixels) {
  OpenedFace opened;
  const auto hdpi = static_cast<unsigned>(std::lround(std::max(ppemX, 1.0) * 72));
  const auto vdpi = static_cast<unsigned>(std::lround(std::max(ppemY, 1.0) * 72));
  opened.Ttf = TTF_OpenFontDPI(file.c_str(), 1, hdpi, vdpi);
  if (opened.Ttf != nullptr) {
    opened.BaselineShift = ascentPixels - TTF_FontAscent(opened.Ttf);
  }
  return opened;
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
    const SDL_Color ink{static_cast<Uint8>(colour & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                        static_cast<Uint8>((colour >> 16) & 0xFF), 255};
    CachedGlyph cached;
    if (SDL_Surface* full = TTF_RenderGlyph32_Blended(face.Ttf, c, ink)) {
      cached = CutToInk(full);
      SDL_FreeSurface(full);
    }
    return Glyphs.emplace(key, cached).first->second;
  }

  // The smallest part of a blended glyph holding every pixel with some alpha; blending the
  // rest would change nothing.
  static CachedGlyph CutToInk(SDL_Surface* full) {
    CachedGlyph cut;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(full, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return cut;
    int left = argb->w, right = -1, top = argb->h, bottom = -1;
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x) {
        if ((row[x] >> 24) == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right >= left) {
      cut.Picture = SDL_CreateRGBSurfaceWithFormat(0, right - left + 1, bottom - top + 1, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
      if (cut.Picture != nullptr) {
        SDL_Rect from{left, top, right - left + 1, bottom - top + 1};
        SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(argb, &from, cut.Picture, nullptr);
        SDL_SetSurfaceBlendMode(cut.Picture, SDL_BLENDMODE_BLEND);
        cut.OffsetX = left;
        cut.OffsetY = top;
      }
    }
    SDL_FreeSurface(argb);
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
    return StandIn.Ttf != nullptr;
  }

  const CharMetrics& MetricsOf(char32_t c) const {
    auto found = Metrics.find(c);
    if (found != Metrics.end()) return found->second;
    CharMetrics m;
    m.Face = &Primary;
    if (TTF_GlyphIsProvided32(Primary.Ttf, c) == 0 && OpenStandIn() && TTF_GlyphIsProvided32(StandIn.Ttf, c) != 0) {
      m.Face = &StandIn;
    }
    int maxX = 0, minY = 0, maxY = 0;
    m.Known = TTF_GlyphMetrics32(m.Face->Ttf, c, &m.MinX, &maxX, &minY, &maxY, &m.Advance) == 0;
    return Metrics.emplace(c, m).first->second;
  }
};

void FontRelease::operator()(Font* font) const {
  if (font == nullptr) return;
  for (auto& [key, glyph] : font->Glyphs) SDL_FreeSurface(glyph.Picture);
  for (auto& [key, byColour] : font->OnColour) {
    for (auto& [colour, made] : byColour) SDL_FreeSurface(made);
  }
  if (font->Primary.Ttf != nullptr) TTF_CloseFont(font->Primary.Ttf);
  if (font->StandIn.Ttf != nullptr) TTF_CloseFont(font->StandIn.Ttf);
  delete font;
}

FontHandle OpenFont(const FontRequest& request) {
  StartupPhaseTimer timer(StartupPhase::Fonts);
  if (!LibrariesReady() || request.Height <= 0 || request.AverageWidth <= 0) return nullptr;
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
  if (font->Primary.Ttf == nullptr) return nullptr;
  // The stand-in draws at the same pixels per em, on the same baseline.
  if (!standInFile.empty() && standInFile != file) {
    font->StandInRequest.File = standInFile;
    font->StandInRequest.PpemX = ppemX;
    font->StandInRequest.PpemY = ppemY;
    font->StandInRequest.Ascent = ascent;
  }
  return font;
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
