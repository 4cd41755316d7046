// The reset operations: each restores exactly its own fields to their defaults.
#pragma once

#include "calculator/calc_state.h"

void ResetModeBlock(CalcState& s);
void ResetRegisters(CalcState& s);
void ResetStatSums(CalcState& s);
void ResetBusinessBlock(CalcState& s);
void ClearTvm(CalcState& s);
void ResetAmortization(CalcState& s);
void ResetCashFlows(CalcState& s);
void ResetFinanceBlock(CalcState& s);
void ResetStoredState(CalcState& s);
void ResetTransientState(CalcState& s);
// What start-up does once the stored records hold the loaded file or the defaults.
void PrepareAfterLoad(CalcState& s);
// Empties the display for a new layout (the window was resized or rebuilt).
void ClearDisplayForLayout(CalcState& s);
// RCL SHIFT OFF with X = 10: every default back, saved, layout rebuilt.
void ResetCalculator(CalcState& s);
