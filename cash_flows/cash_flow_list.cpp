// The cash-flow list: CF0..CF19 with repeat counts, appended with CFj, counted with Nj,
// reviewed and corrected with RCL CF and STO CF.
#include "cash_flows/cash_flow_list.h"

#include <cmath>

#include "calculator/evaluation.h"
#include "calculator/messages.h"
#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/result.h"
#include "calculator/tape.h"
#include "calculator/text.h"

namespace {

// The current entry as an index the arrays can take. FlowIndex is only ever -1..19, but
// the list is stored, so a damaged value must still land inside the table.
int CurrentFlow(CalcState& s) {
  // A reference, so the corrected index is stored back and later readers of FlowIndex see it; the
  // -1 of an empty list becomes 0 as well.
  int32_t& i = s.Finance.FlowIndex;
  if (i < 0 || i >= kFlowCount) i = 0;
  return i;
}

void ShowCashFlowLabel(CalcState& s, FlowForm form) {
  bool amount = form == FlowForm::Amount;
  std::u16string full = Printf16(amount ? "cf(%d)=" : "n(%d)=", s.Finance.FlowIndex) + s.NumberText;
  s.MessageText = FitLabeledValue(s, full, amount ? u'c' : u'n', s.NumberText);
}

void ShowStored(CalcState& s, FlowForm form) {
  s.Mode.EntryStatus = EntryFinal;
  // Must come before the label, which is built from NumberText.
  s.NumberText = FormatNumber(s, s.XValue);
  ShowCashFlowLabel(s, form);
}

}  // namespace

void AppendCashFlow(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  int32_t& i = s.Finance.FlowIndex;
  // Index 19 is the last entry, so a further step would write past the arrays.
  if (i > 18) {
    ShowError(s, MsgTooManyFlows);
    return;
  }
  i = i < -1 ? 0 : i + 1;
  s.Finance.FlowAmounts[i] = s.XValue;
  // Replaces whatever count an earlier list left in this entry.
  s.Finance.FlowCounts[i] = 1.0;
  PrintTape(s, s.XValue, ToUtf8(Printf16("CF%d", i)));
  ShowStored(s, FlowForm::Amount);
}

void StoreCashFlowCount(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  double v = s.XValue;
  int32_t i = s.Finance.FlowIndex;
  // The trunc test turns away 2.5 and NaN, the range test infinity. Index 0 is refused because CF0
  // takes no count, and -1 because there is no flow yet.
  if (v != std::trunc(v) || !(v > 0 && v <= 99) || i <= 0 || i >= kFlowCount) {
    ShowError(s, MsgInvalidInput);
    return;
  }
  s.Finance.FlowCounts[i] = v;
  PrintTape(s, v, ToUtf8(Printf16("N%d", i)));
  ShowStored(s, FlowForm::Count);
}

void StoreCashFlowAt(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  // CurrentFlow runs first and may correct FlowIndex, which the tape line then prints.
  s.Finance.FlowAmounts[CurrentFlow(s)] = s.XValue;
  PrintTape(s, s.XValue, ToUtf8(Printf16("STO CF%d", s.Finance.FlowIndex)));
  ShowStored(s, FlowForm::Amount);
}

void RecallCashFlow(CalcState& s, FlowForm form) {
  FinishEntry(s);
  int i = CurrentFlow(s);
  double v = form == FlowForm::Amount ? s.Finance.FlowAmounts[i] : s.Finance.FlowCounts[i];
  s.XValue = v;
  s.NumberText = FormatNumber(s, v);
  PrintTape(s, v, ToUtf8(Printf16(form == FlowForm::Amount ? "RCL CF%d" : "RCL N%d", i)));
  // With an operation pending the value is its operand, so the calculation line is redrawn in
  // place of the label.
  if (CalculationPending(s)) {
    RefreshDisplayLine(s);
  } else {
    ShowCashFlowLabel(s, form);
  }
}

void SelectFlow(CalcState& s, int digit) {
  // Digit 7 selects flow 17 when the tens flag is set, else 7; the flag serves one digit only.
  s.Finance.FlowIndex = digit + (s.IndexTensPending ? 10 : 0);
  s.IndexTensPending = 0;
}

void StepFlow(CalcState& s, int delta) {
  int32_t& i = s.Finance.FlowIndex;
  if (delta > 0) {
    i = i >= 19 ? 0 : i + 1;
  } else {
    // Both 0 and the empty list's -1 step back to 19.
    i = i > 0 ? i - 1 : 19;
  }
}

int LastCountedFlow(const FinanceBlock& f) {
  int last = f.FlowIndex < kFlowCount ? f.FlowIndex : kFlowCount - 1;
  // Scanning from the top makes the first nonzero amount the last one: with FlowIndex 3 and an
  // amount in CF7 the result is 7. Zero flows after FlowIndex are not counted unless a nonzero one
  // follows.
  for (int j = kFlowCount - 1; j > last; --j) {
    if (f.FlowAmounts[j] != 0) return j;
  }
  return last < -1 ? -1 : last;
}
