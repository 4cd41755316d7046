// The cash-flow list: CF0..CF19 with repeat counts, appended with CFj, counted with Nj,
// reviewed and corrected with RCL CF and STO CF.
#pragma once

#include "calculator/calc_state.h"

enum class FlowForm { Amount, Count };

// CFj: the value becomes the next flow, counted once.
void AppendCashFlow(CalcState& s);
// SHIFT CFj (Nj): the value becomes the current flow's count, a whole number 1..99.
void StoreCashFlowCount(CalcState& s);
// STO CF n: the value replaces flow n (FlowIndex selects it first).
void StoreCashFlowAt(CalcState& s);
// RCL CF n and RCL SHIFT CFj: the current flow's amount or count, labelled.
void RecallCashFlow(CalcState& s, FlowForm form);
// The flow n selected by STO CF and RCL CF (n + 10 after "."), and the stepping of the
// + and − keys there, wrapping around the 20 entries.
void SelectFlow(CalcState& s, int digit);
void StepFlow(CalcState& s, int delta);

// The last flow NPV and IRR/YR count: FlowIndex, or a later flow that still holds an amount
// (RCL CF n and STO CF n move FlowIndex back without shortening the list, and NPV and
// IRR/YR always take all 20 entries). -1 for an empty list.
int LastCountedFlow(const FinanceBlock& f);
