// The cash-flow page's edits: a row's amount or count replaced by the current value, through
// the very operations of STO CF n and Nj, so the tape, undo and the display see them as
// they see the keys.
#pragma once

#include "calculator/calc_state.h"

// STO CF row: the current value becomes flow row's amount, and row the current flow.
void StoreFlowAmountAt(CalcState& s, int row);
// RCL CF row then Nj without the recall: row becomes the current flow and the current value
// its count (a whole number 1..99; CF0 has none, as Nj refuses).
void StoreFlowCountAt(CalcState& s, int row);
