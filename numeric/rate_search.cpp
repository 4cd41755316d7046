// The multi-start rate search over the root finder.
#include "numeric/rate_search.h"

namespace {

constexpr int kFirstRetryStart = -9;
constexpr int kLastRetryStart = 10;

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
                            const std::atomic<int>& interrupt) {
  RootResult root = RootFind(f, guess, interrupt);
  if (root.Status == RootStatus::Interrupted) {
    return {.Rate = root.Point, .Outcome = SearchOutcome::Interrupted, .GuessKept = true};
  }
  for (int start = kFirstRetryStart; start <= kLastRetryStart; ++start) {
    if (root.Status == RootStatus::Found && accept(root.Point)) break;
    root = RootFind(f, start, interrupt);
    if (root.Status == RootStatus::Interrupted) break;
  }
  const SearchOutcome outcome = accept(root.Point) ? OutcomeOf(root.Status) : SearchOutcome::Rejected;
  return {.Rate = root.Point, .Outcome = outcome, .GuessKept = false};
}
