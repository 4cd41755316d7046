// The keyboard as a second keypad: which calculator key a typed character or a named key
// stands for, and the plain number text of the clipboard.
#include "keypad/keyboard_map.h"

#include <cmath>

#include "calculator/evaluation.h"
#include "keypad/key_session.h"
#include "keypad/key_table.h"

namespace {

// Finds the calculator chord for a typed character or a named key by walking two constant tables,
// kCharacters and kNamed, and writes the current operand as clipboard text. The lookups keep no
// state and return nothing for a key without a row. The texts in KeyboardTable and NamedKeyNames
// are separate data that the lookups never read, so a changed binding has to be entered in both
// places.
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
    {U'q', {Key00, false}},       {U'w', {Key000, false}},    {U'x', {KeyMultiply, false}},
    {U';', {KeyInput, false}},  // INPUT where Tab moves the focus ring
};

struct NamedRow {
  NamedKey Key;
  KeyChord Chord;
};

// Space and Insert give the SHIFT key itself, so their Shifted flag stays false; a true flag would
// mean SHIFT followed by another key.
constexpr NamedRow kNamed[] = {
    {NamedKey::Enter, {KeyEquals, false}},    {NamedKey::Backspace, {KeyBackspace, false}},
    {NamedKey::Escape, {KeyCLR, false}},      {NamedKey::Delete, {KeyCLR, false}},
    {NamedKey::Tab, {KeyInput, false}},       {NamedKey::Space, {KeyShift, false}},
    {NamedKey::Insert, {KeyShift, false}},    {NamedKey::F9, {KeySign, false}},
};

}  // namespace

const KeyboardRow KeyboardTable[] = {
    {"0-9, keypad digits (Num Lock)", "digits"},
    {". or , (keypad too)", "."},
    {"+  -  *  /  (x or X: × too)", "+  −  ×  ÷"},
    {"Enter, keypad Enter, =", "="},
    {"Backspace", "←"},
    {"Escape, Delete", "CLR"},
    {"Space, Insert", "SHIFT"},
    {"(  )", "(  ) (SHIFT RM, SHIFT M+)"},
    {"%", "%"},
    {"^", "yˣ (SHIFT ×)"},
    {"F9 or _", "+/−"},
    {"Tab or ;", "INPUT"},
    {"n  i  v  p  f", "N  I/YR  PV  PMT  FV"},
    {"k", "K"},
    {"u  c  e  a", "MU  CST  PRC  MAR"},
    {"s", "Σ+"},
    {"r", "RCL"},
    {"j", "CFj"},
    {"m  o  h", "→M  RM  M+"},
    {"t", "STATS"},
    {"q  w", "00  000"},
    {"Ctrl+Q", "OFF: close, the state saved"},
    {"Ctrl+Z  Ctrl+Shift+Z", "undo, redo"},
    {"Ctrl+C  Ctrl+V", "copy the value, paste a number"},
    {"Ctrl (held) or Ctrl+/", "the keys' letters on the keypad"},
};
// Counted here because the header declares the array without a bound, so sizeof cannot be used on
// it there.
const size_t KeyboardTableSize = sizeof KeyboardTable / sizeof KeyboardTable[0];

std::optional<KeyChord> ChordForCharacter(char32_t c) {
  // Only A to Z are folded: U'N' is 78 - 65 + 97 = 110, U'n'. It must come before the search,
  // since the table has no upper-case rows.
  if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  for (const CharacterRow& row : kCharacters) {
    if (row.Character == c) return row.Chord;
  }
  // The letters b, d, g, l, y and z have no row and end here.
  return std::nullopt;
}

std::span<const NamedKeyName> NamedKeyNames() {
  // Static, since the returned span only points at the array and would dangle if the array ended
  // with the call.
  static constexpr NamedKeyName kNames[] = {
      {NamedKey::Enter, "Enter", "Ent"},       {NamedKey::Backspace, "Backspace", "Bksp"},
      {NamedKey::Escape, "Escape", "Esc"},     {NamedKey::Delete, "Delete", "Del"},
      {NamedKey::Tab, "Tab", "Tab"},           {NamedKey::Space, "Space", "Spc"},
      {NamedKey::Insert, "Insert", "Ins"},     {NamedKey::F9, "F9", "F9"},
  };
  return kNames;
}

std::optional<KeyChord> ChordForNamedKey(NamedKey key) {
  for (const NamedRow& row : kNamed) {
    if (row.Key == key) return row.Chord;
  }
  return std::nullopt;
}

std::string ClipboardText(const CalcState& s) {
  // The shortest text that reads back as the same double.
  std::string text = ShortestText(CurrentOperand(s));
  // The exponent mark becomes a capital: 1e+20 would be copied as 1E+20.
  for (char& ch : text) {
    if (ch == 'e') ch = 'E';
  }
  // Negative zero is copied as a plain 0; the whole text is compared, so -0.5 keeps its sign.
  return text == "-0" ? "0" : text;
}
