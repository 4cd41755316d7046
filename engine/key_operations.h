// Operations of the finance, cash-flow and statistics modules that the keypad reaches.
// They are declared here, beside the key table, so that the engine names what its keys
// call without depending on the modules that implement them.
#pragma once

#include "engine/calc_state.h"

// Time value of money.
enum TvmRegister : int { TvmN = 0, TvmIYr, TvmPV, TvmPMT, TvmFV };
void StoreTvmValue(CalcState& s, TvmRegister r);
void RecallTvmValue(CalcState& s, TvmRegister r);
void ComputeTvmValue(CalcState& s, TvmRegister r);
void TimesPaymentsPerYear(CalcState& s, bool recallForm);
void StorePaymentsPerYear(CalcState& s);
void ShowPaymentsPerYear(CalcState& s);
void ToggleBeginEnd(CalcState& s);
// NOM% and EFF% by the prefix state the key was pressed in (1, 8, 10 or 13).
void NominalRateKey(CalcState& s, int prefixState);
void EffectiveRateKey(CalcState& s, int prefixState);

// Amortization.
void StartAmortization(CalcState& s);
void RecallAmortization(CalcState& s);
void ShowNextAmortFigure(CalcState& s);

// Business percentages.
void StoreCost(CalcState& s);
void StorePrice(CalcState& s);
void StoreMargin(CalcState& s);
void StoreMarkup(CalcState& s);
void ComputeCost(CalcState& s);
void ComputePrice(CalcState& s);
void ComputeMargin(CalcState& s);
void ComputeMarkup(CalcState& s);
void PercentChange(CalcState& s);

// Cash flows, NPV and IRR/YR.
enum class FlowForm { Amount, Count };
void AppendCashFlow(CalcState& s);
void StoreCashFlowCount(CalcState& s);
void StoreCashFlowAt(CalcState& s);
void RecallCashFlow(CalcState& s, FlowForm form);
void ComputeNpv(CalcState& s);
void StartIrr(CalcState& s);
void StoreGuessAndIrr(CalcState& s);

// Statistics.
void AddStatPoint(CalcState& s);
void RemoveStatPoint(CalcState& s);
void ShowMeans(CalcState& s);
void ShowDeviations(CalcState& s, bool sample);
void ShowEstimate(CalcState& s, bool estimateX);
void ShowWeightedMean(CalcState& s);
