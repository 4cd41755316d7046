// The annunciator texts of the prefix states.
#include "keypad/prefix_states.h"

namespace {

struct AnnunciatorRow {
  int32_t State;
  AnnunciatorPair Texts;
};

constexpr AnnunciatorRow kAnnunciators[kPrefixStateCount] = {
    {.State = PrefixNone, .Texts = {u"", u""}},
    {.State = PrefixShift, .Texts = {u"SHIFT", u""}},
    {.State = PrefixStore, .Texts = {u"", u"STO"}},
    {.State = PrefixRecall, .Texts = {u"", u"RCL"}},
    {.State = PrefixExponent, .Texts = {u"", u""}},
    {.State = PrefixDisplay, .Texts = {u"", u"DISP"}},
    {.State = PrefixMantissa, .Texts = {u"", u""}},
    {.State = PrefixConstant, .Texts = {u"", u""}},
    {.State = PrefixRecallShift, .Texts = {u"SHIFT", u"RCL"}},
    {.State = PrefixFinancial, .Texts = {u"", u""}},
    {.State = PrefixFinancialShift, .Texts = {u"SHIFT", u""}},
    {.State = PrefixRecallFlow, .Texts = {u"", u"RCL CF"}},
    {.State = PrefixStoreFlow, .Texts = {u"", u"STO CF"}},
    {.State = PrefixStoreShift, .Texts = {u"SHIFT", u"STO"}},
    {.State = PrefixAmortization, .Texts = {u"", u""}},
    {.State = PrefixStoreAdd, .Texts = {u"", u"STO +"}},
    {.State = PrefixStoreSubtract, .Texts = {u"", u"STO \u2212"}},
    {.State = PrefixStoreMultiply, .Texts = {u"", u"STO \u00D7"}},
    {.State = PrefixStoreDivide, .Texts = {u"", u"STO \u00F7"}},
    {.State = PrefixStats, .Texts = {u"", u"STATS"}},
};

// AnnunciatorTexts uses the prefix state itself as the index, so row i must hold state i. The
// static_assert below runs this check while compiling: a swapped pair of rows stops the build. So
// does a missing row, because the array keeps its declared size and its last row is then
// zero-filled, with State 0 where a higher number is expected.
constexpr bool AnnunciatorsInOrder() {
  for (int i = 0; i < kPrefixStateCount; ++i) {
    if (kAnnunciators[i].State != i) return false;
  }
  return true;
}
static_assert(AnnunciatorsInOrder(), "annunciator rows must be in prefix-state order");

}  // namespace

// An index outside the states gives false, since Contains tests the range before it shifts.
bool IsShiftedState(int32_t prefixState) { return Contains(Shifted, prefixState); }

AnnunciatorPair AnnunciatorTexts(int32_t prefixState) {
  // This has to come before the table is indexed; the empty pair it returns draws nothing.
  if (prefixState < 0 || prefixState >= kPrefixStateCount) return {};
  // The views point at string literals, so the caller may keep them for as long as the program
  // runs.
  return kAnnunciators[prefixState].Texts;
}
