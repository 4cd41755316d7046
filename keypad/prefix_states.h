// The keypad's pending prefixes (SHIFT, STO, RCL, DISP, STATS and their combinations): sets
// of prefix states for the key rules, and the two annunciator texts of each state.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "calculator/calc_state.h"

// A set of prefix states, one bit per state.
using StateSet = uint32_t;

constexpr StateSet States(std::initializer_list<int32_t> states) {
  StateSet set = 0;
  for (int32_t state : states) set |= StateSet{1} << state;
  return set;
}
constexpr bool Contains(StateSet set, int32_t state) {
  return state >= 0 && state < kPrefixStateCount && (set >> state & 1) != 0;
}

// The states in which most keys perform their shifted function: SHIFT, RCL SHIFT, SHIFT
// after a financial result, STO SHIFT.
constexpr StateSet Shifted = States({PrefixShift, PrefixRecallShift, PrefixFinancialShift, PrefixStoreShift});
// The same without RCL SHIFT, where a few keys recall or do nothing instead.
constexpr StateSet ShiftedNotRecall = States({PrefixShift, PrefixFinancialShift, PrefixStoreShift});
// Every state: the last rule of each key.
constexpr StateSet AnyState = (StateSet{1} << kPrefixStateCount) - 1;

bool IsShiftedState(int32_t prefixState);

struct AnnunciatorPair {
  std::u16string_view ShiftText;   // drawn at ShiftTextX
  std::u16string_view PrefixText;  // drawn at PendingTextX
};
// The two annunciator texts of a prefix state (empty texts outside 0..19).
AnnunciatorPair AnnunciatorTexts(int32_t prefixState);
