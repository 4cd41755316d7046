// The cash-flow page's edits: a row's amount or count replaced by the current value, through
// the very operations of STO CF n and Nj, so the tape, undo and the display see them as
// they see the keys.
#pragma once

#include <string>
#include <vector>

#include "calculator/calc_state.h"

// STO CF row: the current value becomes flow row's amount, and row the current flow.
void StoreFlowAmountAt(CalcState& s, int row);
// RCL CF row then Nj without the recall: row becomes the current flow and the current value
// its count (a whole number 1..99; CF0 has none, as Nj refuses).
void StoreFlowCountAt(CalcState& s, int row);

// A run of pasted amounts as the flows they make: equal neighbours become one flow with a
// count, a count at most 99, and CF0 (when the list is empty) takes one value alone.
// Values are compared as the keys that type them.
struct FlowGroup {
  size_t First;  // the index of the group's first value
  int Count;
};
// firstIndex: where the first group lands (FlowIndex + 1). Groups past CF19 are left out;
// `left` gets how many values that leaves.
std::vector<FlowGroup> GroupFlows(const std::vector<std::string>& values, int firstIndex, int& left);
