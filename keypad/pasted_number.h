// Reading a number pasted from elsewhere: grouping in either radix convention (the
// calculator's own radix setting decides a text that could be read both ways), a currency
// sign before or after, a trailing %, blanks around and a final line break. Anything else
// (text that is no UTF-8 included) is refused with the reason, in words short enough for
// the display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keypad/keyboard_map.h"

// What the display says of a paste that is too long to read, or that is no text.
inline constexpr const char16_t* kPasteTooLong = u"paste: over 4096 characters";
inline constexpr const char16_t* kPasteNotText = u"paste: not text";

struct PastedNumber {
  std::vector<KeyChord> Keys;  // the keys that type it; empty when refused
  std::string Refusal;         // why it was refused (UTF-8, at most 29 characters)
};

// radixComma: the calculator shows "," as its radix; then "1,234" reads as 1.234.
PastedNumber ReadPastedNumber(std::string_view text, bool radixComma);
