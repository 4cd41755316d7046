// The reset operations: each restores exactly its own fields to their defaults and leaves
// every other field (EffPct, AmortStep, flow entry 20, the reserved words) as it was.
#include "calculator/resets.h"

#include "calculator/display_settings.h"
#include "calculator/host.h"
#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/result.h"

void ResetModeBlock(CalcState& s) {
  ModeBlock& m = s.Mode;
  m.PrefixState = PrefixNone;
  m.RadixComma = 0;
  m.EntryStatus = EntryFinal;
  m.Reserved12 = 0;
  m.EndMode = 1;
  m.DisplayDigits = 2;
  m.SkinVariant = 0;
  m.SkinBrightness = 0;
  m.Reserved32 = 0;
  m.TwoVariableData = 0;
  m.PaymentsPerYear = 12.0;
  m.Reserved48 = 1.0;
  m.DisplayTextColour = kDefaultTextColour;
  m.AnnunciatorColour = kDefaultAnnunciatorColour;
  m.CursorColour = kDefaultCursorColour;
}

void ResetRegisters(CalcState& s) {
  for (int i = 0; i <= kMemoryRegister; ++i) s.Registers.StorageRegisters[i] = 0.0;
}

void ResetStatSums(CalcState& s) {
  for (int i = kStatCountRegister; i < kRegisterCount; ++i) s.Registers.StorageRegisters[i] = 0.0;
  s.Mode.TwoVariableData = 0;
  s.Shift = StatShift{};  // no data, and the zeros it describes
  s.Points.Clear();
}

void ResetBusinessBlock(CalcState& s) {
  s.Business.Cost = 0.0;
  s.Business.Price = 0.0;
  s.Business.MarginMarkup = 0.0;
  s.Business.MarginMarkupKind = KindNeither;
}

void ClearTvm(CalcState& s) {
  FinanceBlock& f = s.Finance;
  f.N = f.IYr = f.PV = f.PMT = f.FV = 0.0;
}

void ResetAmortization(CalcState& s) {
  FinanceBlock& f = s.Finance;
  f.AmortBalance = 0.0;
  f.AmortFirst = 0.0;
  f.AmortInterest = 0.0;
  f.AmortCount = 1.0;
  f.AmortPrincipal = 0.0;
}

void ResetCashFlows(CalcState& s) {
  s.Finance.FlowIndex = -1;
  for (int i = 0; i < kFlowCount; ++i) {
    s.Finance.FlowAmounts[i] = 0.0;
    s.Finance.FlowCounts[i] = 1.0;
  }
}

void ResetFinanceBlock(CalcState& s) {
  ClearTvm(s);
  ResetAmortization(s);
  ResetCashFlows(s);
}

void ResetStoredState(CalcState& s) {
  ResetModeBlock(s);
  ResetFinanceBlock(s);
  ResetStatSums(s);
  ResetBusinessBlock(s);
  ResetRegisters(s);
}

void ResetTransientState(CalcState& s) {
  s.SolverGuess = 0.0;
  s.IndexTensPending = 0;
}

void PrepareAfterLoad(CalcState& s) {
  ResetAmortization(s);  // a saved amortization group is never current after a restart
  s.OperatorStack.clear();
  s.ValueStack.clear();
  ResetEntryState(s);
  s.Mode.PrefixState = PrefixNone;
  s.Mode.EntryStatus = EntryFinal;
}

void ClearDisplayForLayout(CalcState& s) {
  s.MessageText.clear();
  s.ExpressionText.clear();
  s.NegativeEntry = 0;
  s.ExponentEntry = 0;
  s.FractionDigits = 2;
  s.EntryDigits = 3;
  s.XValue = 0.0;
  s.NumberText = FormatNumber(s, 0.0);
  // The display now shows a plain value, so the CLR that every caller runs next clears the
  // whole calculation instead of only ending a message that was on the line.
  s.Mode.EntryStatus = EntryFinal;
  RefreshDisplayLine(s);
}

void ResetCalculator(CalcState& s) {
  ResetTransientState(s);
  ResetStoredState(s);
  s.Mode.Reserved12 = 0;
  HostSaveRequested(s);
  HostLayoutReset(s);
  s.Mode.PrefixState = PrefixNone;
  s.Mode.EntryStatus = EntryFinal;
  ClearCalculation(s);
}

void InitCalculator(CalcState& s) {
  ResetTransientState(s);
  ResetStoredState(s);
  PrepareAfterLoad(s);
  ClearDisplayForLayout(s);
  ClearCalculation(s);
}
