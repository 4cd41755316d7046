// The words for each key and the keyboard keys that reach it.
#include "ui/key_guide.h"

#include <iterator>

#include "calculator/text.h"
#include "keypad/key_table.h"
#include "keypad/keyboard_map.h"

namespace {

// Key repeats the row's own index. GuideFor never reads it; it is there so that the order of the
// rows can be checked while compiling.
struct KeyWords {
  int Key;
  const char16_t* Function;
  const char16_t* Shifted;
};

// One row per key, in keypad order: the function, then the SHIFT function.
constexpr KeyWords kWords[] = {
    {KeyN, u"Number of periods (N)", u"times payments per year (×P/YR)"},
    {KeyIYr, u"Yearly interest rate (I/YR)", u"nominal rate (NOM%)"},
    {KeyPV, u"Present value (PV)", u"effective rate (EFF%)"},
    {KeyPMT, u"Payment (PMT)", u"payments per year (P/YR)"},
    {KeyFV, u"Future value (FV)", u"amortization (AMORT)"},
    {KeyK, u"Constant (K)", u"swap (SWAP)"},
    {KeyInput, u"Input a first value (INPUT)", u""},
    {KeyMU, u"Markup % (MU)", u""},
    {KeyCST, u"Cost (CST)", u"internal rate of return (IRR/YR)"},
    {KeyPRC, u"Price (PRC)", u"net present value (NPV)"},
    {KeyMAR, u"Margin % (MAR)", u"payments at begin or end (BEG/END)"},
    {KeySigmaPlus, u"Add a statistics point (Σ+)", u"remove a point (Σ−)"},
    {KeyPercent, u"Percent (%)", u"percent change (%CHG)"},
    {KeyRCL, u"Recall (RCL)", u"store (STO)"},
    {KeyCFj, u"Cash flow (CFj)", u"its count (Nj)"},
    {KeyToM, u"Store in memory (→M)", u"clear the statistics (CLEAR Σ)"},
    {KeyRM, u"Recall memory (RM)", u"open parenthesis"},
    {KeyMPlus, u"Add to memory (M+)", u"close parenthesis"},
    {KeySign, u"Change sign (+/−)", u"exponent (E)"},
    {KeyBackspace, u"Back one digit (←)", u"round to the display (RND)"},
    {Key7, u"7", u"means (x̄, ȳ)"},
    {Key8, u"8", u"sample deviations (sx, sy)"},
    {Key9, u"9", u"population deviations (σx, σy)"},
    {KeyDivide, u"Divide (÷)", u"reciprocal (1/x)"},
    {KeyShift, u"SHIFT: the function printed above a key", u""},
    {KeyStats, u"Recall a statistics sum (STATS)", u""},
    {Key4, u"4", u"estimate x and correlation (x̂, r)"},
    {Key5, u"5", u"estimate y and slope (ŷ, m)"},
    {Key6, u"6", u"weighted mean (x̄w)"},
    {KeyMultiply, u"Multiply (×)", u"power (yˣ)"},
    {KeyCLR, u"Clear (CLR)", u"clear all (CLEAR ALL)"},
    {Key000, u"000", u""},
    {Key1, u"1", u"exponential (eˣ)"},
    {Key2, u"2", u"natural logarithm (LN)"},
    {Key3, u"3", u"factorial (n!)"},
    {KeyMinus, u"Subtract (−)", u"square root (√x)"},
    {KeyOFF, u"Off", u""},
    {Key00, u"00", u""},
    {Key0, u"0", u""},
    {KeyPoint, u"Radix point (.)", u"swap radix and grouping (RADIX)"},
    {KeyEquals, u"Equals (=)", u"decimal places (DISP)"},
    {KeyPlus, u"Add (+)", u"square (x²)"},
};

// Row k must carry key number k, and the number of rows must equal kKeyCount; swapping two rows or
// leaving one out makes this false.
constexpr bool WordsInKeyOrder() {
  for (int k = 0; k < static_cast<int>(std::size(kWords)); ++k) {
    if (kWords[k].Key != k) return false;
  }
  return std::size(kWords) == kKeyCount;
}
// GuideFor indexes kWords directly by key number. A misplaced row would show another key's words
// and a missing one could lead to a read past the end, so either stops the build.
static_assert(WordsInKeyOrder(), "one row of words per key, in keypad order");

// The keyboard keys for a key, from the keyboard's own tables.
std::u16string KeysFor(int key, bool shifted) {
  // Collects the names of the keys whose chord matches both key and SHIFT state, named keys first
  // and then characters in code order. The radix point, typed by two characters, gives ", or .".
  std::u16string keys;
  auto add = [&keys](std::u16string_view name) {
    if (!keys.empty()) keys += u" or ";
    keys += name;
  };
  for (const NamedKeyName& named : NamedKeyNames()) {
    std::optional<KeyChord> chord = ChordForNamedKey(named.Key);
    if (chord && chord->Key == key && chord->Shifted == shifted) add(FromUtf8(named.Name));
  }
  // The range is printable ASCII without the space, which is handled as a named key.
  for (char32_t c = 0x21; c < 0x7F; ++c) {
    if (c >= U'A' && c <= U'Z') continue;  // the lower case letter says it
    std::optional<KeyChord> chord = ChordForCharacter(c);
    if (chord && chord->Key == key && chord->Shifted == shifted) add(std::u16string(1, static_cast<char16_t>(c)));
  }
  return keys;
}

}  // namespace

KeyGuide GuideFor(int key) {
  // An unknown key gives a guide with four empty texts, which TooltipText turns into an empty
  // line.
  if (key < 0 || key >= kKeyCount) return {};
  const KeyWords& w = kWords[key];
  KeyGuide g{.Function = w.Function, .Shifted = w.Shifted, .Keys = KeysFor(key, false), .ShiftedKeys = {}};
  if (!g.Shifted.empty()) {
    g.ShiftedKeys = KeysFor(key, true);
    // When no keyboard key types the SHIFT function directly, the two-step way is given, Space
    // being the keyboard's SHIFT. PV gets "Space, then v", while multiply has "^" of its own and
    // keeps that.
    if (g.ShiftedKeys.empty() && !g.Keys.empty()) g.ShiftedKeys = u"Space, then " + KeyMapLetter(key);
  }
  return g;
}

// Each part appears only when it has text, so a key without a SHIFT function ends after its
// keyboard keys: "000 — w".
std::u16string TooltipText(int key) {
  const KeyGuide g = GuideFor(key);
  std::u16string text = g.Function;
  if (!g.Keys.empty()) text += u" \u2014 " + g.Keys;
  if (!g.Shifted.empty()) {
    text += u" \u00B7 SHIFT: " + g.Shifted;
    if (!g.ShiftedKeys.empty()) text += u" \u2014 " + g.ShiftedKeys;
  }
  return text;
}

// Characters are tried before named keys, the reverse of KeysFor, so the equals key shows "=" and
// not Enter. INPUT, reached only by Tab, falls through to the short name. A key that nothing types
// gives an empty text.
std::u16string KeyMapLetter(int key) {
  // The first character that types the key; named keys by their short names.
  for (char32_t c = 0x21; c < 0x7F; ++c) {
    // ChordForCharacter treats both cases alike and capitals have lower codes, so without this
    // skip PV would show "V" instead of "v".
    if (c >= U'A' && c <= U'Z') continue;
    std::optional<KeyChord> chord = ChordForCharacter(c);
    if (chord && chord->Key == key && !chord->Shifted) return std::u16string(1, static_cast<char16_t>(c));
  }
  for (const NamedKeyName& named : NamedKeyNames()) {
    std::optional<KeyChord> chord = ChordForNamedKey(named.Key);
    if (chord && chord->Key == key && !chord->Shifted) return FromUtf8(named.Short);
  }
  return {};
}

// Finds only characters that type the SHIFT function in one stroke: "(" for RM, ")" for M+ and "^"
// for multiply. The other keys give an empty text, and the two-step way through Space is left to
// GuideFor. Capitals need no skip here, because no letter has a shifted chord.
std::u16string KeyMapShiftedLetter(int key) {
  for (char32_t c = 0x21; c < 0x7F; ++c) {
    std::optional<KeyChord> chord = ChordForCharacter(c);
    if (chord && chord->Key == key && chord->Shifted) return std::u16string(1, static_cast<char16_t>(c));
  }
  return {};
}

std::span<const WindowShortcut> WindowShortcuts() {
  // Static, because the returned span points into this array and must stay valid after the call.
  // The rows are only words to show: adding one here does not make a shortcut work.
  static constexpr WindowShortcut kShortcuts[] = {
      {u"F1", u"help"},
      {u"F2", u"panel"},
      {u"F3", u"years"},
      {u"Ctrl+Z", u"undo"},
      {u"Ctrl+Shift+Z", u"redo"},
      {u"Ctrl+C", u"copy"},
      {u"Ctrl+V", u"paste"},
      {u"Ctrl+Shift+C", u"copy page"},
      {u"Ctrl+Shift+V", u"paste flows"},
      {u"Ctrl+S", u"save page"},
      {u"Ctrl+P", u"PDF"},
      {u"Ctrl+Shift+P", u"print"},
      {u"Ctrl+Shift+Del", u"clear tape"},
      {u"Ctrl+1\u20136", u"panel pages"},
      {u"Ctrl+R", u"turn"},
      {u"Ctrl+\u00B1 Ctrl+0", u"zoom"},
      {u"Ctrl+Q", u"close"},
      {u"F6", u"focus keys"},
      {u"Ctrl+H", u"high contrast"},
      {u"Ctrl+J", u"next job"},
  };
  return kShortcuts;
}
