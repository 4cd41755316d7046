// Business percentages: cost, price and the shared margin/markup register, each stored,
// recalled or computed from the other two, and %CHG.
#pragma once

#include "calculator/calc_state.h"

void StoreCost(CalcState& s);
void StorePrice(CalcState& s);
void StoreMargin(CalcState& s);
void StoreMarkup(CalcState& s);
void RecallCost(CalcState& s);
void RecallPrice(CalcState& s);
void RecallMargin(CalcState& s);
void RecallMarkup(CalcState& s);
void ComputeCost(CalcState& s);
void ComputePrice(CalcState& s);
void ComputeMargin(CalcState& s);
void ComputeMarkup(CalcState& s);
// %CHG from the INPUT value to the value shown, or from the value shown down to zero.
void PercentChange(CalcState& s);
