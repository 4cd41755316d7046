// The keyboard as a second keypad: which calculator key a typed character or a named key
// stands for, and the plain number text the clipboard gets. Pure tables: the window only
// reports which key went down.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/calc_state.h"

// Keys without a character of their own, as the window reports them.
enum class NamedKey { Enter, Backspace, Escape, Delete, Tab, Space, Insert, F9 };

// A keypad key reached from the keyboard; Shifted ones are SHIFT followed by the key.
struct KeyChord {
  int Key;       // KeyIndex
  bool Shifted;  // the function printed above the key
};

// The key a typed character stands for (digits, operators, letters), or nothing.
std::optional<KeyChord> ChordForCharacter(char32_t c);
std::optional<KeyChord> ChordForNamedKey(NamedKey key);

// The named keys as a user reads them: the full name, and a short one for the key map.
struct NamedKeyName {
  NamedKey Key;
  const char* Name;
  const char* Short;
};
std::span<const NamedKeyName> NamedKeyNames();

// One row of the keyboard table, for the help page, the README and the tests.
struct KeyboardRow {
  const char* Keys;    // as a user reads them
  const char* Action;  // the calculator key or function
};
extern const KeyboardRow KeyboardTable[];
extern const size_t KeyboardTableSize;

// The current value as other programs read a number: full precision, "." as radix, no
// grouping, "-" for minus, E notation where a plain form would be long.
std::string ClipboardText(const CalcState& s);
// The longest clipboard text a paste reads; a longer one is refused at once.
constexpr size_t kPasteLimit = 4096;
