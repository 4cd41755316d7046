// The TVM solver: closed forms for N, PV, PMT and FV, and the I/YR rate search on the worker.
#pragma once

#include <atomic>
#include <cstdint>

#include "calculator/calc_state.h"
#include "numeric/rate_factors.h"
#include "numeric/rate_search.h"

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

// The left side of the TVM equation at periodic rate r in percent, normalized; NaN or an
// infinity where it has no number (the rate searches read those, see SearchValue).
double TvmResidual(const TvmInputs& t, double r);

// Whether the registers leave the TVM equation any root in -100 < r < 2000 that the search
// could accept: None when PV, PMT and FV share one sign and one of them alone keeps the
// residual clear of the tolerance at every such rate. For N from 1 to 1e10, as a search has.
AcceptableRoots RootsInRange(const TvmInputs& t);

// The multi-start search on the TVM equation; a root must lie in -100 < r < 2000.
RateSearch SearchRate(const TvmInputs& t, double guess, const std::atomic<int>& interrupt);

// The compute forms of the TVM keys. N, PV, PMT and FV run at once; ComputeIYr finishes the
// entry and starts the search on the worker, which posts the result with PrefixFinancial.
void ComputeN(CalcState& s);
void ComputePV(CalcState& s);
void ComputePMT(CalcState& s);
void ComputeFV(CalcState& s);
void ComputeIYr(CalcState& s);
