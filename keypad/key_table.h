// The keypad: the 42 keys with their touch actions and texts, and the rules that say what
// each key's lift does in each prefix state, written as the user's documentation reads.
#pragma once

#include <cstdint>
#include <string_view>

#include "calculator/calc_state.h"
#include "keypad/key_functions.h"
#include "keypad/prefix_states.h"

constexpr int kKeyRows = 7;
constexpr int kKeyColumns = 6;
constexpr int kKeyCount = kKeyRows * kKeyColumns;

// KeyIndex of the printed keys, row × 6 + column.
enum KeyIndexValue : int {
  KeyN = 0, KeyIYr, KeyPV, KeyPMT, KeyFV, KeyK,
  KeyInput = 6, KeyMU, KeyCST, KeyPRC, KeyMAR, KeySigmaPlus,
  KeyPercent = 12, KeyRCL, KeyCFj, KeyToM, KeyRM, KeyMPlus,
  KeySign = 18, KeyBackspace, Key7, Key8, Key9, KeyDivide,
  KeyShift = 24, KeyStats, Key4, Key5, Key6, KeyMultiply,
  KeyCLR = 30, Key000, Key1, Key2, Key3, KeyMinus,
  KeyOFF = 36, Key00, Key0, KeyPoint, KeyEquals, KeyPlus,
};
// The twelve digit keys share their rules for the states their own rows do not list.
constexpr int DigitKeys = kKeyCount;

struct KeyEntry {
  KeyOperation DownAction;      // the touch action: ends a statistics pair and the like
  std::u16string_view KeyText;  // operator or digit text; empty where unused
};
extern const KeyEntry KeyTable[kKeyCount];

constexpr bool IsDigitKey(int key) {
  return (key >= Key7 && key <= Key9) || (key >= Key4 && key <= Key6) || (key >= Key000 && key <= Key3) ||
         key == Key00 || key == Key0;
}

// What a key's lift does in the prefix states `In`. The key first sets the prefix state to
// Before (unless it is PrefixKept), then runs Do (if any); After, unless it is
// ByOperation, is the state the key leaves. A key's first rule that holds for the state
// applies; the last rule of every key covers AnyState.
constexpr int32_t ByOperation = -1;  // After: the state the operation left
constexpr int32_t PrefixKept = -2;   // Before: the key does not touch the state first

struct KeyRule {
  int Key;                         // KeyIndex, or DigitKeys
  StateSet In;                     // the prefix states the rule covers
  KeyOperation Do = nullptr;       // the operation; null: only the state changes
  int32_t Before = PrefixNone;     // the state set before Do, or PrefixKept
  int32_t After = ByOperation;     // the state set after Do, or ByOperation
};

// The rule for a key's lift in a prefix state (a state outside the table counts as 0).
const KeyRule& RuleFor(int key, int32_t prefixState);
