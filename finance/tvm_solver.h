// The TVM solver: closed forms for N, PV, PMT and FV, the I/YR rate search on the worker,
// and the power and annuity helpers that every rate formula (NPV included) shares.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/calc_state.h"

// ln(1 + x), accurate for tiny x; 0 for x <= -1.
double Log1p(double x);
// a(n, i) = (1 - (1 + i)^-n) / i with i = r / 100 (n when i is 0, 1e300 when i <= -1).
double AnnuityFactor(double r, double n);
// (1 + i)^-n with i = r / 100; exactly 1 when i or n is 0, 1e300 when i <= -1.
double DiscountFactor(double r, double n);

// P/YR as the calculator stores it: a whole number from 1 to 999. Anything else can only
// come from a damaged state file, and every formula refuses it.
bool PaymentsPerYearValid(double p);

// The registers and setting a rate search reads, copied once so the worker never reads
// the calculator state while it computes.
struct TvmInputs {
  double N;         // periods
  double PV;        // present value
  double PMT;       // payment per period
  double FV;        // future value
  int32_t EndMode;  // 1 END, 0 BEGIN
};
TvmInputs ReadTvmInputs(const CalcState& s);

// The left side of the TVM equation at periodic rate r in percent, normalized.
double TvmResidual(const TvmInputs& t, double r);
// The rates a search may answer: -100 < r < 2000.
bool RateInRange(double r);

struct RateSearch {
  double Rate;  // periodic rate in percent: the root, or the last iterate
  int Status;   // RootFound, RootInterrupted, RootNotFound, or MsgManyOrNoSolutions
  bool GuessKept;  // the first search was cut short: the guess serves the next attempt
};
// Posts a rate search that found its rate or was interrupted: I/YR := P/YR × rate, shown
// with `label`, or the notice "interrupted" with that value current. False, posting
// nothing, for the other outcomes, whose messages differ between I/YR and IRR/YR. The
// caller holds s.Lock.
bool PostRateSearch(CalcState& s, const RateSearch& search, double perYear, int label);

// RootFind from guess, then from -9, -8, ..., 10 until a root in range turns up.
RateSearch SearchRate(const TvmInputs& t, double guess, const std::atomic<int>& interrupt);

// The compute forms of the TVM keys. N, PV, PMT and FV run at once; ComputeIYr finishes the
// entry and starts the search on the worker, which posts the result with PrefixFinancial.
void ComputeN(CalcState& s);
void ComputePV(CalcState& s);
void ComputePMT(CalcState& s);
void ComputeFV(CalcState& s);
void ComputeIYr(CalcState& s);
