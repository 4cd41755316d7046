// NOM% and EFF%: store, recall and conversion between the nominal rate (the I/YR register)
// and the effective annual rate, compounded P/YR times a year.
#include <cmath>

#include "engine/evaluation.h"
#include "engine/key_operations.h"
#include "engine/messages.h"
#include "engine/result.h"
#include "engine/rounded_sum.h"
#include "finance/interest_conversion.h"
#include "finance/tvm_solver.h"

RateConversion NominalFromEffective(double e, double p) {
  if (!PaymentsPerYearValid(p)) return {.Rate = 0.0, .Code = MsgInvalidInput};
  if (e <= -1.0) return {.Rate = 0.0, .Code = MsgPeriodicRate};
  double L = Log1p(e);
  return {.Rate = NormalizeResult(SubtractRounded(std::exp(L / p) * p, p)), .Code = MsgNone};
}

RateConversion EffectiveFromNominal(double n, double p) {
  if (!PaymentsPerYearValid(p)) return {.Rate = 0.0, .Code = MsgInvalidInput};
  double v = n / p;
  if (v <= -1.0) return {.Rate = 0.0, .Code = MsgPeriodicRate};
  double L = Log1p(v);
  return {.Rate = NormalizeResult(SubtractRounded(std::exp(L * p), 1.0)), .Code = MsgNone};
}

namespace {

// The shared shape of NOM% and EFF%: store (SHIFT), show (RCL SHIFT) or compute from the
// other rate (SHIFT right after a financial result). The key sets PrefixFinancial after.
void RateKey(CalcState& s, int prefixState, double& reg, int label, double otherPercent,
             RateConversion (*convert)(double, double)) {
  if (prefixState == PrefixRecallShift) {
    ShowLabeledValue(s, label, reg);
    return;
  }
  if (prefixState == PrefixFinancialShift) {
    RateConversion c = convert(otherPercent * 0.01, s.Mode.PaymentsPerYear);
    if (c.Code != MsgNone) {
      ShowError(s, c.Code);
      return;
    }
    reg = NormalizeResult(c.Rate * 100.0);
    ShowLabeledValue(s, label, reg);
    return;
  }
  int code = CompleteCalculation(s);
  if (code != MsgNone) {
    ShowError(s, code);
    return;
  }
  reg = s.XValue;
  ShowLabeledValue(s, label, reg);
}

}  // namespace

void NominalRateKey(CalcState& s, int prefixState) {
  RateKey(s, prefixState, s.Finance.IYr, LabelNom, s.Finance.EffPct, NominalFromEffective);
}

void EffectiveRateKey(CalcState& s, int prefixState) {
  RateKey(s, prefixState, s.Finance.EffPct, LabelEff, s.Finance.IYr, EffectiveFromNominal);
}
