// The display font's widths per device scale, measured once from the font the window uses
// (a rendering test holds both tables and the display widths against it).
#include "tools/display_widths.h"

#include <algorithm>
#include <iterator>

namespace {

// Width for a character without an entry in the table; it has to stay equal to the entries for 0
// to 9, which are all 7.
constexpr int kSmallDigitWidth = 7;

constexpr CharacterWidth kSmallWidths[] = {
    {u' ', 4}, {u'!', 5}, {u'"', 5}, {u'#', 10}, {u'$', 8}, {u'%', 13}, {u'&', 9}, {u'\'', 3}, {u'(', 5},
    {u')', 5}, {u'*', 8}, {u'+', 10}, {u',', 4}, {u'-', 6}, {u'.', 3}, {u'/', 5}, {u'0', 7}, {u'1', 7},
    {u'2', 7}, {u'3', 7}, {u'4', 7}, {u'5', 7}, {u'6', 7}, {u'7', 7}, {u'8', 7}, {u'9', 7}, {u':', 5},
    {u';', 5}, {u'<', 9}, {u'=', 9}, {u'>', 9}, {u'?', 6}, {u'@', 13}, {u'A', 8}, {u'B', 8}, {u'C', 9},
    {u'D', 9}, {u'E', 7}, {u'F', 7}, {u'G', 10}, {u'H', 9}, {u'I', 6}, {u'J', 6}, {u'K', 8}, {u'L', 7},
    {u'M', 10}, {u'N', 9}, {u'O', 10}, {u'P', 8}, {u'Q', 10}, {u'R', 8}, {u'S', 8}, {u'T', 8}, {u'U', 9},
    {u'V', 8}, {u'W', 12}, {u'X', 8}, {u'Y', 7}, {u'Z', 8}, {u'[', 5}, {u'\\', 5}, {u']', 5}, {u'^', 10},
    {u'_', 8}, {u'`', 7}, {u'a', 8}, {u'b', 8}, {u'c', 7}, {u'd', 8}, {u'e', 8}, {u'f', 5}, {u'g', 8},
    {u'h', 7}, {u'i', 3}, {u'j', 4}, {u'k', 7}, {u'l', 3}, {u'm', 11}, {u'n', 8}, {u'o', 8}, {u'p', 8},
    {u'q', 8}, {u'r', 5}, {u's', 7}, {u't', 6}, {u'u', 7}, {u'v', 7}, {u'w', 10}, {u'x', 7}, {u'y', 7},
    {u'z', 7}, {u'{', 7}, {u'|', 5}, {u'}', 6}, {u'~', 10}, {u'\u00B2', 6}, {u'\u00D7', 10}, {u'\u00F7', 10},
    {u'\u03A3', 8}, {u'\u03C3', 8}, {u'\u2026', 11}, {u'\u2190', 11}, {u'\u2192', 11}, {u'\u2212', 10},
    {u'\u221A', 10},
};

// Compile-time proof of the two properties SmallCharacterWidth relies on: strictly rising
// characters for the binary search, which also rules out duplicates, and no gap from space to
// tilde for direct indexing.
constexpr bool SortedAndAsciiByPosition() {
  for (size_t i = 1; i < std::size(kSmallWidths); ++i) {
    if (!(kSmallWidths[i - 1].Character < kSmallWidths[i].Character)) return false;
  }
  // Entry 0 is the space (32), so A (65) must be entry 33 and the tilde (126) entry 94.
  for (char16_t c = u' '; c <= u'~'; ++c) {
    if (kSmallWidths[c - u' '].Character != c) return false;
  }
  return true;
}
static_assert(SortedAndAsciiByPosition(), "searched by halving, printable ASCII read by position");

int SmallCharacterWidth(char16_t c) {
  if (c >= u' ' && c <= u'~') return kSmallWidths[c - u' '].Width;
  // The search gives the first entry not below c, which may be the end or another character, so
  // both are tested. U+00E9 lands on the entry for U+00F7, does not match and gets 7.
  const auto* it = std::lower_bound(std::begin(kSmallWidths), std::end(kSmallWidths), c,
                                    [](const CharacterWidth& w, char16_t ch) { return w.Character < ch; });
  return it != std::end(kSmallWidths) && it->Character == c ? it->Width : kSmallDigitWidth;
}

}  // namespace

bool FixedDisplayFor(int screenWidth, int screenHeight, FixedDisplay& out) {
  ScreenInfo screen;
  if (!DetectScreenType(screen, screenWidth, screenHeight)) return false;
  // The orientation is settled before ComputeLayout reads the screen. On an unknown screen the
  // function has already returned and left out untouched.
  UpdateOrientation(screen, screenWidth);
  const LayoutGeometry layout = ComputeLayout(screen);
  out.Scale = screen.ScaleFactor;
  out.Width = layout.DisplayRect.Right - layout.DisplayRect.Left;
  return true;
}

int FixedTextWidth(int scale, std::u16string_view text) {
  if (scale != 1) return DefaultDisplayTextWidth(text);
  // At scale 1 the text 12.5 measures 7 + 7 + 3 + 7 = 24 pixels; an empty text measures 0.
  int width = 0;
  for (char16_t c : text) width += SmallCharacterWidth(c);
  return width;
}

void ConnectFixedDisplay(const FixedDisplay& display, CalcState& s) {
  // The callbacks get the address of display back as Context and only read through it, so casting
  // const away here changes nothing. No copy of display is made.
  s.host.View = {.Context = const_cast<FixedDisplay*>(&display),
                 .DisplayTextWidth = [](void* c, const std::u16string& text) {
                   return FixedTextWidth(static_cast<const FixedDisplay*>(c)->Scale, text);
                 },
                 .DisplayWidth = [](void* c) { return static_cast<const FixedDisplay*>(c)->Width; },
                 .LayoutReset = nullptr,
                 .SkinBrightnessChanged = nullptr};
}

std::span<const CharacterWidth> SmallScreenCharacterWidths() { return {kSmallWidths, std::size(kSmallWidths)}; }
