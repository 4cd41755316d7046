// Amortization: splits the payments of the loan in the TVM registers into interest and
// principal over a group of periods, on the worker, with every amount rounded as shown.
#pragma once

#include <atomic>
#include <cstdint>

#include "calculator/calc_state.h"
#include "calculator/messages.h"
#include "calculator/number_text.h"

// The running figures of a schedule: what AmortState keeps between groups.
struct AmortFigures {
  double Balance;    // balance after the last period amortized (before: the start)
  double Interest;   // interest over the group, with the sign of PMT
  double Principal;  // principal over the group
};

// What a schedule reads of the calculator, copied once so that a job on the worker never
// reads the calculator while it computes.
struct AmortInputs {
  double PMT;              // payment per period
  double IYr;              // nominal annual rate in percent
  double PaymentsPerYear;  // P/YR
  int32_t EndMode;         // 1 END, 0 BEGIN
  DisplayMode Display;     // every amount is rounded as the display shows it
  double First;            // AmortFirst: first period of the current group, 0 when none
  double Count;            // AmortCount: periods in the current group
  AmortFigures Figures;    // the figures after the current group
  double StartBalance;     // PV rounded as shown: the balance before period 1
};
AmortInputs ReadAmortInputs(const CalcState& s);

// Amortizes count periods from period first, starting from figures.Balance; writes only
// figures. Returns false when interrupt was set at the last look (the partial figures are
// kept).
bool AmortizePeriods(const AmortInputs& in, double first, double count, AmortFigures& figures,
                     const std::atomic<int>& interrupt);

// Why AMORT refuses a schedule before it starts (P/YR not a whole number 1..999, a periodic
// rate of -100 % or less), as a MessageCode, or MsgNone. The schedule page says the same.
MessageCode AmortRefusal(double iyr, double perYear);

// "per first - last" on the line and 0 as the current value; the = key starts over at prin.
void ShowAmortHeader(CalcState& s);

// The keys: AMORT (the next group, or the INPUT range first - last), RCL AMORT (the
// current group's header, or the first group), and = stepping through prin, int and bal.
void StartAmortization(CalcState& s);
void RecallAmortization(CalcState& s);
void ShowNextAmortFigure(CalcState& s);
