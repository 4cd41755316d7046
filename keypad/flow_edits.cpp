// The cash-flow page's edits.
#include "keypad/flow_edits.h"

#include "calculator/evaluation.h"
#include "calculator/solver_thread.h"
#include "cash_flows/cash_flow_list.h"
#include "statistics/statistics.h"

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

std::string RemoveListedPoint(CalcState& s, size_t entry) {
  if (entry >= s.Points.Size()) return "choose a point first: click its row";
  const StatPoint p = s.Points[entry];
  if (p.Removal) return "that row is a \u03A3\u2212 already: choose a \u03A3+ row";
  if (s.Registers.StorageRegisters[kStatCountRegister] <= 0) return "the sums hold no points";
  InterruptSolver(s);
  // Σ− completes a pending calculation and takes a keyed number: from the page the point
  // is taken out as it stands, so nothing pending may be mixed into it.
  if (CalculationPending(s) || s.InputPending ||
      (s.Mode.PrefixState != PrefixNone && s.Mode.PrefixState != PrefixFinancial)) {
    return "finish the calculation first (= or CLR)";
  }
  if (s.Mode.EntryStatus == EntryKeying && !s.NumberText.empty()) return "the number being keyed comes first (\u03A3+ or CLR)";
  s.Mode.PrefixState = PrefixNone;
  if (p.Pair) {
    s.InputValue = p.X;
    s.InputPending = 1;
    s.XValue = p.Y;
  } else {
    s.XValue = p.X;
  }
  s.Mode.EntryStatus = EntryFinal;
  RemoveStatPoint(s);
  return {};
}
