// The keypad: 42 keys with their touch and lift actions, the prefix states and their
// annunciator texts, and the touch/lift sequence every front end drives.
#pragma once

#include <string_view>
#include <vector>

#include "engine/calc_state.h"

constexpr int kKeyRows = 7;
constexpr int kKeyColumns = 6;
constexpr int kKeyCount = kKeyRows * kKeyColumns;

using KeyAction = void (*)(CalcState&);

struct KeyEntry {
  KeyAction UpAction;        // the key's function, run when the key is released
  KeyAction DownAction;      // the touch action: ends a statistics pair and the like
  std::u16string_view KeyText;  // operator or digit text; empty where unused
};

extern const KeyEntry KeyTable[kKeyCount];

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

struct AnnunciatorPair {
  std::u16string_view ShiftText;   // drawn at ShiftTextX
  std::u16string_view PrefixText;  // drawn at PendingTextX
};
// The two annunciator texts of a prefix state (empty texts outside 0..19).
AnnunciatorPair AnnunciatorTexts(int prefixState);

// States 1, 8, 10 and 13, in which most keys perform their shifted function.
bool IsShiftedState(int prefixState);

// The annunciators lit now, in drawing order, each with the position it is drawn at.
enum class AnnunciatorSlot { Shift, Prefix, Constant, Input, Begin, Stat };
struct LitAnnunciator {
  AnnunciatorSlot Slot;
  std::u16string_view Text;
};
std::vector<LitAnnunciator> LitAnnunciators(const CalcState& s);

// A touch of key (row, column): records it, interrupts a running search, waits for the
// worker to post, then runs the touch action.
void TouchKey(CalcState& s, int row, int column);
// The lift of the key last touched: ends a timed message, or runs the key's function.
void LiftKey(CalcState& s);
// The one-second timer of the timed message expired.
void TimedMessageExpired(CalcState& s);
