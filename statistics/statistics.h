// One- and two-variable statistics from the six running sums in the storage registers.
#pragma once

#include "calculator/calc_state.h"

// Σ+ and Σ−: the point (INPUT value, value) for two variables, (value, 0) for one.
void AddStatPoint(CalcState& s);
void RemoveStatPoint(CalcState& s);
// x̄ and ȳ; sx and sy (sample) or σx and σy (population); the estimates with r and m;
// the weighted mean. SWAP shows the partner of a pair.
void ShowMeans(CalcState& s);
void ShowSampleDeviations(CalcState& s);
void ShowPopulationDeviations(CalcState& s);
void ShowEstimateX(CalcState& s);
void ShowEstimateY(CalcState& s);
void ShowWeightedMean(CalcState& s);
// SHIFT →M: the statistics sums cleared, the calculation too.
void ClearStatistics(CalcState& s);
