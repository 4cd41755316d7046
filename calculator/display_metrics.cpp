// The display font's character widths at the default screen, measured once from the font
// the window uses (a rendering test holds the table against it).
#include "calculator/display_metrics.h"

#include <algorithm>
#include <iterator>

namespace {

// Fallback for characters the table lacks. It repeats the 15 of the entries '0' to '9' below, so a
// change to those widths has to be made here too.
constexpr int kDigitWidth = 15;

// Entries stand in order of character code. A new character above '~' goes in at its code's place
// in the tail; one inserted earlier would shift the positions that ASCII lookups index by.
constexpr CharacterWidth kWidths[] = {
    {u' ', 8}, {u'!', 9}, {u'"', 11}, {u'#', 20}, {u'$', 14}, {u'%', 26}, {u'&', 18}, {u'\'', 6},
    {u'(', 11}, {u')', 10}, {u'*', 15}, {u'+', 19}, {u',', 8}, {u'-', 9}, {u'.', 7}, {u'/', 10},
    {u'0', 15}, {u'1', 15}, {u'2', 15}, {u'3', 15}, {u'4', 15}, {u'5', 15}, {u'6', 15}, {u'7', 15},
    {u'8', 15}, {u'9', 15}, {u':', 9}, {u';', 10}, {u'<', 20}, {u'=', 20}, {u'>', 20}, {u'?', 12},
    {u'@', 24}, {u'A', 16}, {u'B', 16}, {u'C', 17}, {u'D', 18}, {u'E', 15}, {u'F', 14}, {u'G', 18},
    {u'H', 18}, {u'I', 10}, {u'J', 12}, {u'K', 16}, {u'L', 14}, {u'M', 21}, {u'N', 18}, {u'O', 19},
    {u'P', 15}, {u'Q', 19}, {u'R', 16}, {u'S', 15}, {u'T', 17}, {u'U', 18}, {u'V', 16}, {u'W', 24},
    {u'X', 16}, {u'Y', 15}, {u'Z', 16}, {u'[', 10}, {u'\\', 10}, {u']', 10}, {u'^', 19},
    {u'_', 15}, {u'`', 15}, {u'a', 14}, {u'b', 15}, {u'c', 13}, {u'd', 15}, {u'e', 15}, {u'f', 9},
    {u'g', 15}, {u'h', 15}, {u'i', 7}, {u'j', 8}, {u'k', 14}, {u'l', 6}, {u'm', 23}, {u'n', 15},
    {u'o', 15}, {u'p', 15}, {u'q', 15}, {u'r', 10}, {u's', 12}, {u't', 10}, {u'u', 15}, {u'v', 13},
    {u'w', 20}, {u'x', 13}, {u'y', 13}, {u'z', 13}, {u'{', 13}, {u'|', 11}, {u'}', 13}, {u'~', 20},
    {u'\u00B2', 12}, {u'\u00D7', 19}, {u'\u00F7', 19}, {u'\u03A3', 17}, {u'\u03C3', 17},
    {u'\u2026', 21}, {u'\u2190', 23}, {u'\u2192', 23}, {u'\u2212', 19}, {u'\u221A', 19},
};

constexpr bool SortedByCharacter() {
  for (size_t i = 1; i < std::size(kWidths); ++i) {
    // The strict comparison rejects duplicates as well as entries out of order.
    if (!(kWidths[i - 1].Character < kWidths[i].Character)) return false;
  }
  return true;
}
static_assert(SortedByCharacter(), "the width table is searched by halving");

// Printable ASCII, what the display shows nearly always, fills the first places one a
// character, so it is read by position.
constexpr bool AsciiByPosition() {
  for (char16_t c = u' '; c <= u'~'; ++c) {
    // A gap, or an extra entry before '~', makes some position disagree with its character and
    // stops the build.
    if (kWidths[c - u' '].Character != c) return false;
  }
  return true;
}
static_assert(AsciiByPosition(), "printable ASCII is read by position");

}  // namespace

int DefaultCharacterWidth(char16_t c) {
  if (c >= u' ' && c <= u'~') return kWidths[c - u' '].Width;
  // Finds the first entry not below c, which may be a larger character or the end of the table.
  const auto* it = std::lower_bound(std::begin(kWidths), std::end(kWidths), c,
                                    [](const CharacterWidth& w, char16_t ch) { return w.Character < ch; });
  // The end test comes first because a character above U+221A leaves nothing to dereference.
  // U+00E9 lands on the U+00F7 entry, does not match, and gets 15.
  return it != std::end(kWidths) && it->Character == c ? it->Width : kDigitWidth;
}

int DefaultDisplayTextWidth(std::u16string_view text) {
  int width = 0;
  // "−1.5" with U+2212 gives 19 + 15 + 7 + 15 = 56; an empty text gives 0.
  for (char16_t c : text) width += DefaultCharacterWidth(c);
  return width;
}

// The span refers to the static table itself, so it stays valid for the whole run.
std::span<const CharacterWidth> DefaultCharacterWidths() { return {kWidths, std::size(kWidths)}; }
