// The TVM keys: store, recall and compute of N, I/YR, PV, PMT and FV, ×P/YR, P/YR and
// BEG/END. Whether a key stores or computes is decided by the keypad from PrefixState.
#pragma once

#include "calculator/calc_state.h"

enum TvmRegister : int { TvmN = 0, TvmIYr, TvmPV, TvmPMT, TvmFV };

void StoreTvmValue(CalcState& s, TvmRegister r);
void RecallTvmValue(CalcState& s, TvmRegister r);
void ComputeTvmValue(CalcState& s, TvmRegister r);
// ×P/YR: N := P/YR × the value; its recall form (RCL SHIFT N) shows N ÷ P/YR in years.
void TimesPaymentsPerYear(CalcState& s);
void ShowYears(CalcState& s);
void StorePaymentsPerYear(CalcState& s);
void ShowPaymentsPerYear(CalcState& s);
void ToggleBeginEnd(CalcState& s);
