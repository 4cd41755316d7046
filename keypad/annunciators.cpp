// The annunciators lit by the calculator's state.
#include "keypad/annunciators.h"

#include "keypad/prefix_states.h"

// Reads the state without changing it and tests its fields in the order of AnnunciatorSlot, so the
// list needs no sorting; moving a test would break the drawing order.
std::vector<LitAnnunciator> LitAnnunciators(const CalcState& s) {
  std::vector<LitAnnunciator> lit;
  AnnunciatorPair texts = AnnunciatorTexts(s.Mode.PrefixState);
  if (!texts.ShiftText.empty()) lit.push_back({AnnunciatorSlot::Shift, texts.ShiftText});
  if (!texts.PrefixText.empty()) lit.push_back({AnnunciatorSlot::Prefix, texts.PrefixText});
  const int32_t constant = s.Constant.Mode;
  // Only these two modes light K; with any other value of Constant.Mode the slot stays dark.
  if (constant == ConstantPercent || constant == ConstantOperator) lit.push_back({AnnunciatorSlot::Constant, u"K"});
  if (s.InputPending) lit.push_back({AnnunciatorSlot::Input, u"INPUT"});
  if (s.Mode.EndMode == 0) lit.push_back({AnnunciatorSlot::Begin, u"BEGIN"});
  if (s.Pair.PairMode == PairWithPartner) lit.push_back({AnnunciatorSlot::Stat, u"STAT"});
  return lit;
}
