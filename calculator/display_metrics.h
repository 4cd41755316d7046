// The display font's character widths at the default 480x640 screen, fixed in a table: a
// calculator without a picture (tests, fuzzing, a headless session) fits labelled values
// exactly as the default window does, and no font package can change an arithmetic result.
#pragma once

#include <span>
#include <string_view>

// The width W of the display area at the default screen, in pixels.
constexpr int kDefaultDisplayWidth = 412;

// Width in pixels of a character in the display font at the default screen; characters
// outside the table count as wide as a digit.
int DefaultCharacterWidth(char16_t c);
// Width of a text: the sum of its characters', as the display draws them glyph by glyph.
int DefaultDisplayTextWidth(std::u16string_view text);

// The table itself, sorted by character, for the check against the real font.
struct CharacterWidth {
  char16_t Character;
  int Width;
};
std::span<const CharacterWidth> DefaultCharacterWidths();
