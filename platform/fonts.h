// Fonts sized as the calculator asks for them (a cell or em height and an average
// character width), and one-line text measured and drawn glyph by glyph.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/drawing.h"

struct Font;
struct FontRelease {
  void operator()(Font* font) const;
};
using FontHandle = std::unique_ptr<Font, FontRelease>;

enum class FontHeightKind {
  Cell,  // height is the whole character cell, ascent plus descent of the face
  Em,    // height is the character height without internal leading (the em square)
};

struct FontRequest {
  std::string Face;          // family name, e.g. "Tahoma"; DejaVu Sans stands in when missing
  int Height;                // pixels, meaning set by HeightKind
  FontHeightKind HeightKind;
  int AverageWidth;          // pixels: the face's average character width is scaled to this
};

// Opens the face fontconfig finds for the request; null when not even the stand-in exists
// (or FreeType cannot be loaded).
FontHandle OpenFont(const FontRequest& request);
// Whether FreeType could be loaded; `why` says what is missing when not.
bool FontLibraryReady(std::string* why = nullptr);

// Height of a text line: the character cell.
int FontCellHeight(const Font& font);
// Family name of the face that was opened (the stand-in's when the face was missing).
std::string FontFamily(const Font& font);
// Sum of the glyph advances, without kerning; DrawText advances by exactly these amounts.
int TextWidth(const Font& font, std::u16string_view text);

// Draws a line of text with its cell's top-left corner at (x, y). With an opaque
// background the cells of the text are filled with `background` first; otherwise only
// the glyphs are drawn.
void DrawText(Surface& surface, const Font& font, int x, int y, std::u16string_view text, uint32_t colour);
// DrawText for a text over an area freshly filled with one colour (left, top, right,
// bottom; right and bottom excluded): the same pixels, drawn where possible from glyphs
// blended onto that colour once and kept.
struct FilledArea {
  int Left, Top, Right, Bottom;
  uint32_t Colour;  // 0x00BBGGRR
};
void DrawTextOnColour(Surface& surface, const Font& font, int x, int y, std::u16string_view text, uint32_t colour,
                      const FilledArea& area);
void DrawTextOpaque(Surface& surface, const Font& font, int x, int y, std::u16string_view text, uint32_t colour,
                    uint32_t background);
