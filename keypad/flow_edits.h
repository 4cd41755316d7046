// The cash-flow page's edits: a row's amount or count replaced by the current value, through
// the very operations of STO CF n and Nj, so the tape, undo and the display see them as
// they see the keys.
#pragma once

#include <cstddef>
#include <string>

#include "calculator/calc_state.h"

// STO CF row: the current value becomes flow row's amount, and row the current flow.
void StoreFlowAmountAt(CalcState& s, int row);
// RCL CF row then Nj without the recall: row becomes the current flow and the current value
// its count (a whole number 1..99; CF0 has none, as Nj refuses).
void StoreFlowCountAt(CalcState& s, int row);

// The statistics page's edit: entry `entry` of the points list taken out of the sums by
// the operation of Σ− (its x as the INPUT value and its y as the value for a two-variable
// point), as if keyed. Returns an empty text when done, or why not (the entry is no point
// in the sums, or a calculation or number is pending and would be taken in).
std::string RemoveListedPoint(CalcState& s, size_t entry);
