// The keyboard as a second keypad: which calculator key a typed character or a named key
// stands for, and the plain number text of the clipboard.
#include "ui/keyboard.h"

#include <charconv>
#include <cmath>

#include "calculator/evaluation.h"
#include "keypad/key_table.h"

namespace {

// A character stands for a key together with its SHIFT state, so one keystroke can reach a shifted
// function: "(" is RM with SHIFT. Several characters may share a chord, as "." and "," do, but a
// character needs a single row, since the lookup stops at the first match.
struct CharacterRow {
  char32_t Character;
  KeyChord Chord;
};

// One row per character; letters are lower case (upper case maps the same).
constexpr CharacterRow kCharacters[] = {
    {U'0', {Key0, false}},        {U'1', {Key1, false}},      {U'2', {Key2, false}},
    {U'3', {Key3, false}},        {U'4', {Key4, false}},      {U'5', {Key5, false}},
    {U'6', {Key6, false}},        {U'7', {Key7, false}},      {U'8', {Key8, false}},
    {U'9', {Key9, false}},        {U'.', {KeyPoint, false}},  {U',', {KeyPoint, false}},
    {U'+', {KeyPlus, false}},     {U'-', {KeyMinus, false}},  {U'*', {KeyMultiply, false}},
    {U'/', {KeyDivide, false}},   {U'=', {KeyEquals, false}}, {U'%', {KeyPercent, false}},
    {U'(', {KeyRM, true}},        {U')', {KeyMPlus, true}},   {U'^', {KeyMultiply, true}},
    {U'_', {KeySign, false}},     {U'n', {KeyN, false}},      {U'i', {KeyIYr, false}},
    {U'v', {KeyPV, false}},       {U'p', {KeyPMT, false}},    {U'f', {KeyFV, false}},
    {U'k', {KeyK, false}},        {U'u', {KeyMU, false}},     {U'c', {KeyCST, false}},
    {U'e', {KeyPRC, false}},      {U'a', {KeyMAR, false}},    {U's', {KeySigmaPlus, false}},
    {U'r', {KeyRCL, false}},      {U'j', {KeyCFj, false}},    {U'm', {KeyToM, false}},
    {U'o', {KeyRM, false}},       {U'h', {KeyMPlus, false}},  {U't', {KeyStats, false}},
    {U'q', {Key00, false}},       {U'w', {Key000, false}},    {U'x', {KeyOFF, false}},
};

struct NamedRow {
  NamedKey Key;
  KeyChord Chord;
};

// Enter gives the same chord as the character "=", and F9 the same as "_". Space must map to
// SHIFT, because the key guide words its two-step hints as "Space, then" a letter.
constexpr NamedRow kNamed[] = {
    {NamedKey::Enter, {KeyEquals, false}},    {NamedKey::Backspace, {KeyBackspace, false}},
    {NamedKey::Escape, {KeyCLR, false}},      {NamedKey::Delete, {KeyCLR, false}},
    {NamedKey::Tab, {KeyInput, false}},       {NamedKey::Space, {KeyShift, false}},
    {NamedKey::Insert, {KeyShift, false}},    {NamedKey::F9, {KeySign, false}},
};

}  // namespace

// These rows are text, separate from kCharacters and kNamed, which the lookups read. A change of
// mapping there must be repeated here by hand.
const KeyboardRow KeyboardTable[] = {
    {"0-9, keypad digits (Num Lock)", "digits"},
    {". or , (keypad too)", "."},
    {"+  -  *  /", "+  −  ×  ÷"},
    {"Enter, keypad Enter, =", "="},
    {"Backspace", "←"},
    {"Escape, Delete", "CLR"},
    {"Space, Insert", "SHIFT"},
    {"(  )", "(  ) (SHIFT RM, SHIFT M+)"},
    {"%", "%"},
    {"^", "yˣ (SHIFT ×)"},
    {"F9 or _", "+/−"},
    {"Tab", "INPUT"},
    {"n  i  v  p  f", "N  I/YR  PV  PMT  FV"},
    {"k", "K"},
    {"u  c  e  a", "MU  CST  PRC  MAR"},
    {"s", "Σ+"},
    {"r", "RCL"},
    {"j", "CFj"},
    {"m  o  h", "→M  RM  M+"},
    {"t", "STATS"},
    {"q  w", "00  000"},
    {"x", "OFF"},
    {"Ctrl+C  Ctrl+V", "copy the value, paste a number"},
};
// Computed from the array, so it follows when a row is added or removed.
const size_t KeyboardTableSize = sizeof KeyboardTable / sizeof KeyboardTable[0];

std::optional<KeyChord> ChordForCharacter(char32_t c) {
  // Only ASCII capitals are folded: "V" becomes "v" and finds PV. Any other character is compared
  // as it stands.
  if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  for (const CharacterRow& row : kCharacters) {
    if (row.Character == c) return row.Chord;
  }
  return std::nullopt;
}

// Several named keys may give the same chord, such as Escape and Delete for CLR. A key without a
// row gives no chord, which the caller must check for.
std::optional<KeyChord> ChordForNamedKey(NamedKey key) {
  for (const NamedRow& row : kNamed) {
    if (row.Key == key) return row.Chord;
  }
  return std::nullopt;
}

std::string ClipboardText(const CalcState& s) {
  double v = CurrentOperand(s);
  // Ample room: the shortest form of a double takes at most 24 characters, as in
  // -2.2250738585072014e-308.
  char buffer[64];
  // The shortest text that reads back as the same double.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  // The exponent is written with a capital, so 1e+22 is copied as "1E+22"; KeysForPastedNumber
  // reads either case.
  for (char& ch : text) {
    if (ch == 'e') ch = 'E';
  }
  // Negative zero would come out as "-0", so its sign is dropped.
  return text == "-0" ? "0" : text;
}

std::optional<std::vector<KeyChord>> KeysForPastedNumber(std::string_view text) {
  // Refused unread: no number worth keying is that long, and keying a megabyte would
  // hold the window for seconds.
  if (text.size() > kPasteLimit) return std::nullopt;
  // Surrounding blanks and a final line break come with many copies; nothing else may.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Line breaks are removed only at the end; one in front stays and makes the text refused.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                           text.back() == '\r')) {
    text.remove_suffix(1);
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  } else if (text.substr(0, 3) == "\u2212") {
    // The typographic minus U+2212 takes three bytes in UTF-8, so it is compared and removed as
    // three.
    negative = true;
    text.remove_prefix(3);
  }
  // A table is needed because the key numbers follow the keypad's order, where 7 comes before 4
  // and 1, so a digit cannot simply be added to Key0.
  static constexpr int kDigitKeys[10] = {Key0, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9};
  std::vector<KeyChord> keys;
  size_t i = 0;
  int mantissaDigits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      keys.push_back({kDigitKeys[c - '0'], false});
      ++mantissaDigits;
    } else if (c == '.' && !point) {
      keys.push_back({KeyPoint, false});
      point = true;
    } else {
      // A second point or any other character ends the mantissa, and what is left over decides
      // below. "1,234" stops at the comma and is refused, not read as 1.
      break;
    }
  }
  // Refuses "", "-", "." and "e5", while ".5" and "5." pass because one digit on either side is
  // enough.
  if (mantissaDigits == 0) return std::nullopt;
  // The sign is keyed after the first digits, as +/- needs a number to act on.
  if (negative) keys.push_back({KeySign, false});
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    // The exponent key is SHIFT with +/-. Its sign is keyed before its digits, unlike the
    // mantissa's: "-12.5e-3" becomes 1 2 . 5 +/- E − 3.
    keys.push_back({KeySign, true});  // E
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
      keys.push_back({text[i] == '-' ? KeyMinus : KeyPlus, false});
      ++i;
    }
    int exponentDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      keys.push_back({kDigitKeys[text[i] - '0'], false});
      ++exponentDigits;
    }
    // An exponent without digits, as in "1e" or "1e+", refuses the whole text; the keys gathered
    // so far are dropped.
    if (exponentDigits == 0) return std::nullopt;
  }
  // The text must be used up completely, so the caller gets either keys for all of it or none,
  // never a part of a number.
  if (i != text.size()) return std::nullopt;
  return keys;
}
