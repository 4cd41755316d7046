// Which annunciators the display lights now: the one rule that the picture, the key driver
// and the tests all read.
#pragma once

#include <string_view>
#include <vector>

#include "calculator/calc_state.h"

// Where an annunciator is drawn: the slots of the layout, in drawing order.
enum class AnnunciatorSlot { Shift, Prefix, Constant, Input, Begin, Stat };

struct LitAnnunciator {
  AnnunciatorSlot Slot;
  std::u16string_view Text;
  bool operator==(const LitAnnunciator&) const = default;
};

// The annunciators lit now, in drawing order: the prefix state's two texts, K for a
// constant, INPUT for a pending INPUT value, BEGIN for payments at the start of a period,
// STAT while SWAP can show a partner.
std::vector<LitAnnunciator> LitAnnunciators(const CalcState& s);
