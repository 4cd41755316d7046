// The TVM keys: store, recall and compute of N, I/YR, PV, PMT and FV, ×P/YR, P/YR and
// BEG/END. Whether a key stores or computes is decided by the key table from PrefixState.
#include "finance/tvm_keys.h"

#include <iterator>

#include "calculator/evaluation.h"
#include "calculator/messages.h"
#include "calculator/resets.h"
#include "calculator/result.h"
#include "calculator/tape.h"
#include "finance/tvm_solver.h"
#include "numeric/rate_factors.h"

namespace {

// Maps each of the five TVM keys to its register and label through one table, so storing and
// recalling share the same code, while computing is handed to the solver. Values entered pass
// through s.XValue, which a store reads only once the pending calculation has completed without
// error. The P/YR setting links the rest: it scales N in both directions, and changing it also
// resets the AMORT group length.
struct TvmRow {
  TvmRegister Register;
  double FinanceBlock::*Field;  // the register the key stores, recalls and computes
  int Label;
};

// One row per TVM key, in key order, so a TvmRegister indexes it.
constexpr TvmRow kTvmRows[] = {
    {.Register = TvmN, .Field = &FinanceBlock::N, .Label = LabelN},
    {.Register = TvmIYr, .Field = &FinanceBlock::IYr, .Label = LabelIYr},
    {.Register = TvmPV, .Field = &FinanceBlock::PV, .Label = LabelPV},
    {.Register = TvmPMT, .Field = &FinanceBlock::PMT, .Label = LabelPMT},
    {.Register = TvmFV, .Field = &FinanceBlock::FV, .Label = LabelFV},
};

// Checked at compile time because RowOf indexes by register without searching; a row out of place
// would make a key write another key's register.
constexpr bool TvmRowsInOrder() {
  for (int i = 0; i < static_cast<int>(std::size(kTvmRows)); ++i) {
    if (kTvmRows[i].Register != i) return false;
  }
  return true;
}
static_assert(TvmRowsInOrder(), "TVM rows must be in register order");

// A value outside TvmN..TvmFV falls back to the FV row, so the index never leaves the table.
const TvmRow& RowOf(TvmRegister r) { return kTvmRows[r >= TvmN && r <= TvmFV ? r : TvmFV]; }

double& TvmField(CalcState& s, TvmRegister r) { return s.Finance.*RowOf(r).Field; }

int TvmLabel(TvmRegister r) { return RowOf(r).Label; }

}  // namespace

void StoreTvmValue(CalcState& s, TvmRegister r) {
  if (!CompleteOrShowError(s)) return;
  TvmField(s, r) = s.XValue;
  PrintTapeLabeled(s, s.XValue, TvmLabel(r), TapeMark::Stored);
  ShowStoredValue(s, TvmLabel(r), s.XValue);
}

void RecallTvmValue(CalcState& s, TvmRegister r) {
  PrintTapeLabeled(s, TvmField(s, r), TvmLabel(r), TapeMark::Recalled);
  ShowStoredValue(s, TvmLabel(r), TvmField(s, r));
}

// The I/YR case may return before its result exists, since ComputeIYr hands the search to the
// solver thread.
void ComputeTvmValue(CalcState& s, TvmRegister r) {
  switch (r) {
    case TvmN: ComputeN(s); return;
    case TvmIYr: ComputeIYr(s); return;
    case TvmPV: ComputePV(s); return;
    case TvmPMT: ComputePMT(s); return;
    case TvmFV: ComputeFV(s); return;
  }
}

void ShowYears(CalcState& s) {
  double perYear = s.Mode.PaymentsPerYear;
  // Tested before the division; N itself is only read, so 360 at 12 a year shows 30.
  if (!PaymentsPerYearValid(perYear)) {
    ShowError(s, MsgInvalidInput);
    return;
  }
  ShowLabeledValue(s, LabelYears, NormalizeResult(s.Finance.N / perYear));
}

void TimesPaymentsPerYear(CalcState& s) {
  double perYear = s.Mode.PaymentsPerYear;
  MessageCode code = CompleteCalculation(s);
  // An error from the calculation takes precedence over a bad P/YR, and either one leaves N as it
  // was. With 12 a year, 30 gives N = 360.
  if (code == MsgNone && !PaymentsPerYearValid(perYear)) code = MsgInvalidInput;
  if (code != MsgNone) {
    ShowError(s, code);
    return;
  }
  s.Finance.N = NormalizeResult(perYear * s.XValue);
  PrintTape(s, s.XValue, "\u00D7P/YR");
  PrintTapeLabeled(s, s.Finance.N, LabelN, TapeMark::Computed);
  ShowLabeledValue(s, LabelN, s.Finance.N);
}

void StorePaymentsPerYear(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  double v = s.XValue;
  // Refused before either write, so P/YR and AmortCount change together or not at all.
  if (!PaymentsPerYearValid(v)) {
    ShowError(s, MsgInvalidInput);
    return;
  }
  s.Mode.PaymentsPerYear = v;
  s.Finance.AmortCount = v;  // the next AMORT continues with groups of the new length
  PrintTapeLabeled(s, v, LabelPYr, TapeMark::Stored);
  ShowStoredValue(s, LabelPYr, v);
}

void ShowPaymentsPerYear(CalcState& s) { ShowStoredValue(s, LabelPYr, s.Mode.PaymentsPerYear); }

void ToggleBeginEnd(CalcState& s) {
  s.Mode.PrefixState = PrefixNone;
  // Flipped before the tape note, which therefore names the new mode.
  s.Mode.EndMode = s.Mode.EndMode == 0 ? 1 : 0;
  PrintTapeNote(s, s.Mode.EndMode ? "END" : "BEGIN");
  ResetAmortization(s);
}
