// NPV and IRR/YR of the cash-flow list: the present value of every group at one rate, and
// the rate at which it is zero, searched on the worker.
#pragma once

#include <atomic>
#include <cstdint>

#include "calculator/calc_state.h"
#include "numeric/rate_factors.h"
#include "numeric/rate_search.h"

// Recomputes s.PeriodOffsets from the counts: entry j is the number of periods before
// cash-flow group j (entries 0 and 1 are 0).
void FillPeriodOffsets(CalcState& s);

// The list as NPV and IRR/YR read it, copied once so that a search on the worker never
// reads the live list.
struct NpvInputs {
  double Amounts[kFlowCount];   // CF0..CF19, entries beyond FlowIndex included
  double Counts[kFlowCount];    // N0..N19; N0 is never used, CF0 falls on period 0 alone
  int32_t Offsets[kFlowCount];  // PeriodOffsets as last filled
};
NpvInputs ReadNpvInputs(const CalcState& s);
// The same list with its period offsets computed from the counts, for a reader that may not
// change the calculator (the cash-flow page).
NpvInputs ReadNpvList(const CalcState& s);
// The periods a stored count spans, as NPV and IRR/YR count them.
int32_t WholePeriods(double count);

// CF0 plus every group j discounted to period 0 at r percent per period: one discount
// factor over the periods before the group and one annuity factor over its count.
double NetPresentValue(const NpvInputs& f, double r);
// The same at the rate I/YR ÷ P/YR as the registers hold it (RateFactors::Nominal).
double NetPresentValue(const NpvInputs& f, const RateFactors& rate);

// How often the sign changes from one nonzero amount to the next: the list has at most as
// many rates above -100 % as that (and exactly one when it is one).
int SignChanges(const double* amounts, int count);

// True when the sign of the flows rules out any IRR: the list is empty, or its nonzero
// amounts all have one sign. A list of zeros passes.
bool HasNoSignChange(const CalcState& s);

// The power of two the rate search divides the NPV by, so that its root tolerance (0.001)
// means for any flows what it means for everyday amounts: 1 for largest amounts from 1 to
// 2^31; below, the largest amount is brought to between 1 and 2, above, to between 2^30
// and 2^31, where the NPV's own rounding still lies well inside the tolerance.
double FlowScale(const NpvInputs& f);

// A rate IRR/YR may answer: -100 < r < 2000 and |NPV(r)| ÷ FlowScale within the root
// tolerance, or the NPV changing sign between r and a neighbouring double.
bool IrrAcceptable(const NpvInputs& f, double r);

// RootFind on the NPV from guess, then from -9, -8, ..., 10 until an acceptable rate turns
// up. Rate is the periodic rate as found (the posting rounds P/YR times it); a point that
// is not acceptable gives Rejected.
RateSearch SearchIrr(const NpvInputs& f, double guess, const std::atomic<int>& interrupt);

// The keys: NPV (SHIFT PRC) at I/YR ÷ P/YR, stored in PV; IRR/YR (SHIFT CST) searched on the
// worker; STO SHIFT CST keeps the value as the search's guess first.
void ComputeNpv(CalcState& s);
void StartIrr(CalcState& s);
void StoreGuessAndIrr(CalcState& s);
