// Placeholders for the finance keys until their module lands: the keys do nothing yet.
#include "engine/key_operations.h"

// The empty bodies leave the CalcState they are given untouched, so a key bound to one changes no
// register, message or pending INPUT value.
void StoreTvmValue(CalcState&, TvmRegister) {}
void RecallTvmValue(CalcState&, TvmRegister) {}
void ComputeTvmValue(CalcState&, TvmRegister) {}
void TimesPaymentsPerYear(CalcState&, bool) {}
void StorePaymentsPerYear(CalcState&) {}
void ShowPaymentsPerYear(CalcState&) {}
void ToggleBeginEnd(CalcState&) {}
void NominalRateKey(CalcState&, int) {}
void EffectiveRateKey(CalcState&, int) {}
void StartAmortization(CalcState&) {}
void RecallAmortization(CalcState&) {}
void ShowNextAmortFigure(CalcState&) {}
// From here to PercentChange the names and parameters match functions in finance/business.cpp, so
// linking both files into one program would define them twice.
void StoreCost(CalcState&) {}
void StorePrice(CalcState&) {}
void StoreMargin(CalcState&) {}
void StoreMarkup(CalcState&) {}
void ComputeCost(CalcState&) {}
void ComputePrice(CalcState&) {}
void ComputeMargin(CalcState&) {}
void ComputeMarkup(CalcState&) {}
void PercentChange(CalcState&) {}
