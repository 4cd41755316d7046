// Amortization: splits the payments of the loan in the TVM registers into interest and
// principal over a group of periods, on the worker, with every amount rounded as shown.
#pragma once

#include <atomic>

#include "engine/calc_state.h"

// The running figures of a schedule: what AmortState keeps between groups.
struct AmortFigures {
  double Balance;    // balance after the last period amortized (before: the start)
  double Interest;   // interest over the group, with the sign of PMT
  double Principal;  // principal over the group
};

// Amortizes count periods from period first, starting from figures.Balance. Reads PMT,
// I/YR, P/YR, END/BEGIN and the display setting; writes only figures. Returns false when
// interrupt was set at the last look (the partial figures are kept).
bool AmortizePeriods(const CalcState& s, double first, double count, AmortFigures& figures,
                     const std::atomic<int>& interrupt);

// The worker jobs: the group after the current one (periods 1 to P/YR the first time), and
// the INPUT range that StartAmortization has put into AmortFirst and AmortCount.
void AmortizeNextGroupJob(CalcState& s);
void AmortizeRangeJob(CalcState& s);

// "per first - last" on the line and 0 as the current value; the = key starts over at prin.
void ShowAmortHeader(CalcState& s);
