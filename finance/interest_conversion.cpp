// NOM% and EFF%: store, recall and conversion between the nominal rate (the I/YR register)
// and the effective annual rate, compounded P/YR times a year.
#include "finance/interest_conversion.h"

#include <cmath>

#include "calculator/evaluation.h"
#include "calculator/messages.h"
#include "calculator/result.h"
#include "calculator/tape.h"
#include "numeric/rate_factors.h"

RateConversion NominalFromEffective(double effPercent, double p) {
  if (!PaymentsPerYearValid(p)) return {.Rate = 0.0, .Code = MsgInvalidInput};
  if (effPercent * 0.01 <= -1.0) return {.Rate = 0.0, .Code = MsgPeriodicRate};
  double L = GrowthLogOfPercent(effPercent, 1.0);
  // p ((1 + e)^(1/p) - 1) with expm1: the power lies near 1, and subtracting 1 from it
  // would leave a small rate only the digits above the twelfth of the power.
  return {.Rate = NormalizeResult(std::expm1(L / p) * p), .Code = MsgNone};
}

RateConversion EffectiveFromNominal(double nomPercent, double p) {
  if (!PaymentsPerYearValid(p)) return {.Rate = 0.0, .Code = MsgInvalidInput};
  if ((nomPercent * 0.01) / p <= -1.0) return {.Rate = 0.0, .Code = MsgPeriodicRate};
  double L = GrowthLogOfPercent(nomPercent, p);
  return {.Rate = NormalizeResult(std::expm1(L * p)), .Code = MsgNone};
}

namespace {

// The compute form shared by NOM% and EFF%: the other rate converted.
void ConvertRate(CalcState& s, double& reg, int label, double otherPercent,
                 RateConversion (*convert)(double, double)) {
  RateConversion c = convert(otherPercent, s.Mode.PaymentsPerYear);
  if (c.Code != MsgNone) {
    ShowError(s, c.Code);
    return;
  }
  reg = NormalizeResult(c.Rate * 100.0);
  PrintTapeLabeled(s, reg, label, TapeMark::Computed);
  ShowLabeledValue(s, label, reg);
}

void StoreRate(CalcState& s, double& reg, int label) {
  if (!CompleteOrShowError(s)) return;
  reg = s.XValue;
  PrintTapeLabeled(s, reg, label, TapeMark::Stored);
  ShowLabeledValue(s, label, reg);
}

}  // namespace

void StoreNominalRate(CalcState& s) { StoreRate(s, s.Finance.IYr, LabelNom); }
void ShowNominalRate(CalcState& s) { ShowLabeledValue(s, LabelNom, s.Finance.IYr); }
void ComputeNominalRate(CalcState& s) {
  ConvertRate(s, s.Finance.IYr, LabelNom, s.Finance.EffPct, NominalFromEffective);
}

void StoreEffectiveRate(CalcState& s) { StoreRate(s, s.Finance.EffPct, LabelEff); }
void ShowEffectiveRate(CalcState& s) { ShowLabeledValue(s, LabelEff, s.Finance.EffPct); }
void ComputeEffectiveRate(CalcState& s) {
  ConvertRate(s, s.Finance.EffPct, LabelEff, s.Finance.IYr, EffectiveFromNominal);
}
