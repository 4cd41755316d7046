// The cash-flow page's edits.
#include "keypad/flow_edits.h"

#include "calculator/solver_thread.h"
#include "cash_flows/cash_flow_list.h"

namespace {

// As the keys select a flow: "." first for 10..19, then the digit.
void SelectRow(CalcState& s, int row) {
  InterruptSolver(s);
  s.Mode.PrefixState = PrefixNone;
  s.IndexTensPending = row >= 10 ? 1 : 0;
  SelectFlow(s, row % 10);
}

}  // namespace

void StoreFlowAmountAt(CalcState& s, int row) {
  if (row < 0 || row >= kFlowCount) return;
  SelectRow(s, row);
  StoreCashFlowAt(s);
}

void StoreFlowCountAt(CalcState& s, int row) {
  if (row < 0 || row >= kFlowCount) return;
  SelectRow(s, row);
  StoreCashFlowCount(s);
}
