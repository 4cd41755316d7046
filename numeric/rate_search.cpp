// The multi-start rate search over the root finder.
#include "numeric/rate_search.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "numeric/rate_factors.h"

namespace {

constexpr int kFirstRetryStart = -9;
constexpr int kLastRetryStart = 10;
constexpr int kPolishSteps = 60;

// The searches ask again for points they had a moment before: a Brent run that no longer
// moves asks for the same b, the main loop asks for f(B) after each run, the starts share
// points of their brackets. Each answer costs a logarithm and two exponentials (for each
// group of an IRR's list), so the recent ones are kept, by the exact bits of the rate. The
// function is pure: a value kept here is the value it would give again.
class RememberedValues {
 public:
  explicit RememberedValues(RateFunction f) : f_(f) {}
  double operator()(double r) const {
    const uint64_t key = std::bit_cast<uint64_t>(r);
    Slot& slot = slots_[(key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    if (!slot.Filled || slot.Key != key) slot = {.Key = key, .Value = f_(r), .Filled = true};
    return slot.Value;
  }

 private:
  static constexpr int kSlotBits = 8;
  struct Slot {
    uint64_t Key = 0;
    double Value = 0.0;
    bool Filled = false;
  };
  RateFunction f_;
  mutable std::array<Slot, 1 << kSlotBits> slots_{};
};

constexpr int kRangeSamples = 512;

SearchOutcome OutcomeOf(RootStatus status) {
  switch (status) {
    case RootStatus::Found: return SearchOutcome::Found;
    case RootStatus::Interrupted: return SearchOutcome::Interrupted;
    case RootStatus::NotFound: break;
  }
  return SearchOutcome::NotFound;
}

}  // namespace

RateSearch MultiStartSearch(RateFunction f, double guess, const std::function<bool(double)>& accept,
                            const std::atomic<int>& interrupt, AcceptableRoots roots) {
  const RememberedValues remembered(f);
  const RateFunction values(remembered);
  RootResult root;
  if (roots == AcceptableRoots::None) {
    root = RootFind(values, kLastRetryStart, interrupt);
  } else {
    root = RootFind(values, guess, interrupt);
    if (root.Status == RootStatus::Interrupted) {
      return {.Rate = root.Point, .Outcome = SearchOutcome::Interrupted, .GuessKept = true};
    }
    for (int start = kFirstRetryStart; start <= kLastRetryStart; ++start) {
      if (root.Status == RootStatus::Found && accept(root.Point)) break;
      root = RootFind(values, start, interrupt);
      if (root.Status == RootStatus::Interrupted) break;
    }
    if (root.Status == RootStatus::NotFound || (root.Status == RootStatus::Found && !accept(root.Point))) {
      const RootResult whole = WholeRangeRoot(values);
      if (whole.Status == RootStatus::Found && accept(whole.Point)) root = whole;
    }
  }
  const SearchOutcome outcome = accept(root.Point) ? OutcomeOf(root.Status) : SearchOutcome::Rejected;
  return {.Rate = root.Point, .Outcome = outcome, .GuessKept = false};
}

RootResult WholeRangeRoot(RateFunction f) {
  const double low = std::log(0x1p-52);
  const double high = std::log(21.0);
  double lastRate = 0.0;
  double lastValue = 0.0;
  bool have = false;
  int changes = 0;
  double a = 0.0;
  double b = 0.0;
  for (int k = 0; k <= kRangeSamples; ++k) {
    const double u = low + (high - low) * k / kRangeSamples;
    double r = 100.0 * std::expm1(u);
    if (k == kRangeSamples) r = std::nextafter(2000.0, 0.0);
    if (!RateInRange(r)) continue;
    const double v = f(r);
    if (!std::isfinite(v)) continue;  // no number here: nothing to compare
    if (have && (v < 0) != (lastValue < 0)) {
      if (++changes > 1) break;
      a = lastRate;
      b = r;
    }
    lastRate = r;
    lastValue = v;
    have = true;
  }
  if (changes != 1) return {.Point = 0.0, .Status = RootStatus::NotFound};
  return RootInBracket(f, a, b);
}

double PolishRoot(const std::function<double(double)>& exact, double root, const std::function<bool(double)>& inRange) {
  double best = root;
  double fBest = exact(root);
  if (!(std::fabs(fBest) > 0)) return root;  // exactly 0, or no number to improve on
  double x0 = root;
  double f0 = fBest;
  // A first step small enough that the function is nearly straight over it, and large
  // enough that its change stands well above the function's own rounding.
  double x1 = root + std::fmax(std::fabs(root), 1e-3) * 1e-6;
  double f1 = exact(x1);
  for (int step = 0; step < kPolishSteps && std::isfinite(f1); ++step) {
    if (std::fabs(f1) < std::fabs(fBest)) {
      best = x1;
      fBest = f1;
    }
    if (f1 == 0 || f1 == f0) break;
    const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
    if (!inRange(x2) || x2 == x1) break;
    x0 = x1;
    f0 = f1;
    x1 = x2;
    f1 = exact(x1);
  }
  return best;
}
