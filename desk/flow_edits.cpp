// The cash-flow page's edits and the grouping of pasted flows.
#include "desk/flow_edits.h"

#include "calculator/solver_thread.h"
#include "cash_flows/cash_flow_list.h"

namespace {

constexpr int kLargestCount = 99;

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

std::vector<FlowGroup> GroupFlows(const std::vector<std::string>& values, int firstIndex, int& left) {
  std::vector<FlowGroup> groups;
  int index = firstIndex < 0 ? 0 : firstIndex;
  size_t i = 0;
  while (i < values.size() && index < kFlowCount) {
    // CF0 falls on period 0 alone: it has no count.
    const int most = index == 0 ? 1 : kLargestCount;
    int count = 1;
    while (i + count < values.size() && count < most && values[i + count] == values[i]) ++count;
    groups.push_back({i, count});
    i += count;
    ++index;
  }
  left = static_cast<int>(values.size() - i);
  return groups;
}
