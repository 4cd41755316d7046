// The multi-start rate search shared by I/YR and IRR/YR: the root finder from the guess,
// then from −9, −8, ..., 10 until it ends at a rate the caller accepts.
#pragma once

#include <atomic>
#include <functional>

#include "numeric/root_finder.h"

enum class SearchOutcome {
  Found,        // a root the caller accepts
  Interrupted,  // the interrupt flag stopped the search at an acceptable point
  NotFound,     // the searches gave up at an acceptable point without reaching a root
  Rejected,     // the last point reached is not one the caller accepts
};

struct RateSearch {
  double Rate;            // periodic rate in percent: the root, or the last point reached
  SearchOutcome Outcome;
  bool GuessKept;         // the first search was cut short: the guess serves the next attempt
};

// What the caller knows of its function before a search.
enum class AcceptableRoots {
  Possible,  // the searches must look
  None,      // |f| stays above the root tolerance at every rate the caller accepts
};

// f must be a pure function of the rate: the search remembers the values it has had.
// An interruption of the first search ends at once with its point (GuessKept). Otherwise
// the retries run until a root is accepted. When none is, the whole range is looked at
// (WholeRangeRoot) and a root found there that the caller accepts is the answer; else the
// point the retries ended on decides: not accepted gives Rejected, else the last search's
// status. With AcceptableRoots::None no search can end at a root the caller takes, so every
// start would run to its end and only the last one's point would count: that one alone
// runs, with the same outcome.
RateSearch MultiStartSearch(RateFunction f, double guess, const std::function<bool(double)>& accept,
                            const std::atomic<int>& interrupt, AcceptableRoots roots = AcceptableRoots::Possible);

// The rate where f changes sign once over the whole range -100 < r < 2000. The starts
// look near 0 %; a root close to -100 % lies in a stretch a hundredth of a percent wide or
// less, where the rate's factors change by orders of magnitude, and their brackets step
// over it. f is sampled in the growth u = ln(1 + r / 100), which maps the range onto a
// finite interval (from the least growth a double tells apart from none, 2^-52, to 21),
// with as many samples for each factor of ten near -100 % as near 0 %. Where the samples
// with a number change sign exactly once, Brent's method runs between those two; any other
// pattern (no change, or several: several rates) gives NotFound.
RootResult WholeRangeRoot(RateFunction f);

// A root the search accepted (within the root tolerance of zero) taken on by secant steps
// on `exact`, the function before any rounding: with small amounts, or at a small rate
// where the function changes by little more than the tolerance over the digits that
// matter, most of the rate is still open at the accepted point. A point is taken only
// when |exact| there is smaller, so the answer never gets worse; steps stay where
// `inRange` holds.
double PolishRoot(const std::function<double(double)>& exact, double root, const std::function<bool(double)>& inRange);
