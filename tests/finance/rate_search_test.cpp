// I/YR on registers that leave no rate to find: where the registers rule out every root the
// search could accept, only its last start runs. That is sound only if the bound holds (no
// rate in range brings the residual within the tolerance, checked here by scanning the
// range) and if the short search answers exactly as the full one (checked against
// MultiStartSearch with nothing ruled out).
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "finance/tvm_solver.h"

namespace {

// Rates from just above -100 % to just below 2000 %, closest to the ends where the
// factors change fastest.
std::vector<double> RatesInRange() {
  std::vector<double> rates{std::nextafter(-100.0, 0.0), std::nextafter(2000.0, 0.0)};
  for (int k = 1; k <= 15; ++k) rates.push_back(-100.0 + std::pow(10.0, -k));
  for (double r = -99.5; r < 2000.0; r += 0.5) rates.push_back(r);
  for (int k = -12; k <= 0; ++k) rates.push_back(std::pow(10.0, k));
  return rates;
}

bool SomeRateWithinTolerance(const TvmInputs& t) {
  for (double r : RatesInRange()) {
    if (std::fabs(TvmResidual(t, r)) <= kRootTolerance) return true;
  }
  return false;
}

struct BoundCase {
  TvmInputs Registers;
  AcceptableRoots Expected;
  const char* Why;
};

TEST(RootsInRange, RulesOutOnlyWhatTheRegistersRuleOut) {
  const BoundCase cases[] = {
      {{360, 100000, -500, 0, 1}, AcceptableRoots::Possible, "a loan: signs differ"},
      {{360, -100, -5, -3, 1}, AcceptableRoots::None, "one sign, PV alone keeps it clear"},
      {{12, 0, 5, 0, 1}, AcceptableRoots::None, "payments alone at END: a(12, i) > 0.047"},
      {{12, 0, 5, 0, 0}, AcceptableRoots::Possible, "at BEGIN payments give no bound"},
      {{12, 0.001, 0, 0, 1}, AcceptableRoots::Possible, "PV within twice the tolerance"},
      {{39, 0, 0, 2, 1}, AcceptableRoots::Possible, "FV fades below the tolerance near 21.5 %"},
      {{1, 0, 0, -1, 1}, AcceptableRoots::None, "FV over one period: at least 1 / 21"},
      {{1, 0, 0, -0.01, 1}, AcceptableRoots::Possible, "FV over one period: 0.01 / 21 is too little"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.Why);
    EXPECT_EQ(RootsInRange(c.Registers), c.Expected);
  }
  // The fading FV is why the bound needs its factor: the residual does reach the tolerance.
  EXPECT_TRUE(SomeRateWithinTolerance({39, 0, 0, 2, 1}));
}

// Registers as a user or the fuzzer types them: small and large amounts, zeros, one sign
// in half of the cases; N from 1 to 1e5, END and BEGIN, a guess now and then.
TEST(RootsInRange, TheBoundHoldsAndTheShortSearchAnswersAsTheFullOne) {
  const double amounts[] = {0, 0.001, 0.002, 0.0021, 0.01, 0.05, 0.5, 1, 3, 42, 599.5, 1e4, 1e6, 1e177, 1e300};
  const double periods[] = {1, 0.999995, 1.5, 2, 12, 39, 360, 3600, 1e5};
  std::mt19937_64 random(20261216);
  auto amount = [&] {
    double a = random() % 4 == 0 ? std::uniform_real_distribution<double>(0, 1000)(random)
                                 : amounts[random() % std::size(amounts)];
    return random() % 2 ? -a : a;
  };
  std::atomic<int> none{0};
  int ruledOut = 0;
  for (int n = 0; n < 300; ++n) {
    TvmInputs t{periods[random() % std::size(periods)], amount(), amount(), amount(), static_cast<int32_t>(random() % 2)};
    if (random() % 2) {
      double sign = t.PV < 0 ? -1.0 : 1.0;
      t.PMT = std::fabs(t.PMT) * sign;
      t.FV = std::fabs(t.FV) * sign;
    }
    if (RootsInRange(t) != AcceptableRoots::None) continue;
    ++ruledOut;
    SCOPED_TRACE(testing::Message() << "N " << t.N << " PV " << t.PV << " PMT " << t.PMT << " FV " << t.FV
                                    << (t.EndMode ? " END" : " BEGIN"));
    EXPECT_FALSE(SomeRateWithinTolerance(t));
    const double guess = random() % 4 == 0 ? amount() / 10 : 0.0;
    const RateSearch shortSearch = SearchRate(t, guess, none);
    const RateSearch fullSearch = MultiStartSearch([&t](double r) { return TvmResidual(t, r); }, guess, RateInRange,
                                                   none, AcceptableRoots::Possible);
    EXPECT_EQ(shortSearch.Outcome, fullSearch.Outcome);
    EXPECT_EQ(shortSearch.GuessKept, fullSearch.GuessKept);
    EXPECT_NE(shortSearch.Outcome, SearchOutcome::Found);
  }
  EXPECT_GT(ruledOut, 100);  // the shortcut was exercised, not skipped
}

// The search as its header states it, on RootFind alone: from the guess, then from -9 to
// 10 until a start ends at a root the caller accepts, then the whole range. The search
// itself remembers values and skips hopeless starts; neither may change a single bit of
// what it answers.
RateSearch SearchAsStated(RateFunction f, double guess, const std::function<bool(double)>& accept) {
  std::atomic<int> none{0};
  RootResult root = RootFind(f, guess, none);
  for (int start = -9; start <= 10; ++start) {
    if (root.Status == RootStatus::Found && accept(root.Point)) break;
    root = RootFind(f, start, none);
  }
  if (!(root.Status == RootStatus::Found && accept(root.Point))) {
    const RootResult whole = WholeRangeRoot(f);
    if (whole.Status == RootStatus::Found && accept(whole.Point)) root = whole;
  }
  SearchOutcome outcome = !accept(root.Point)                 ? SearchOutcome::Rejected
                          : root.Status == RootStatus::Found ? SearchOutcome::Found
                                                             : SearchOutcome::NotFound;
  return {.Rate = root.Point, .Outcome = outcome, .GuessKept = false};
}

TEST(MultiStartSearch, AnswersBitForBitAsStatedWithFarFewerCalls) {
  // Loans, rates that are no solution and registers that only a long search gives up on.
  const TvmInputs cases[] = {
      {360, 100000, -500, 0, 1},  {360, 0, -0.554, 4, 1},   {3966, 0, 53, 5, 0},  {3966, 0, -599, 365, 1},
      {18, 0, 59659, -3, 1},      {6, 0, 53, 636, 0},       {39, 0, 0, 2, 1},     {111, -0.1, -1e300, -3, 1},
      {12, -1000, 0, 1100, 0},    {3330, 100, -1.66667e-28, 2.00004e-10, 1},
  };
  std::atomic<int> none{0};
  long allCalls = 0;
  long allStatedCalls = 0;
  for (const TvmInputs& t : cases) {
    SCOPED_TRACE(testing::Message() << "N " << t.N << " PV " << t.PV << " PMT " << t.PMT << " FV " << t.FV);
    long calls = 0;
    long statedCalls = 0;
    auto residual = [&](double r) { ++calls; return TvmResidual(t, r); };
    auto statedResidual = [&](double r) { ++statedCalls; return TvmResidual(t, r); };
    const RateSearch search = MultiStartSearch(residual, 0.0, RateInRange, none, RootsInRange(t));
    const RateSearch stated = SearchAsStated(statedResidual, 0.0, RateInRange);
    EXPECT_EQ(search.Outcome, stated.Outcome);
    EXPECT_EQ(std::bit_cast<uint64_t>(search.Rate), std::bit_cast<uint64_t>(stated.Rate));  // even "no number"
    EXPECT_LE(calls, statedCalls);
    allCalls += calls;
    allStatedCalls += statedCalls;
  }
  EXPECT_LT(allCalls, allStatedCalls / 2);  // the long searches asked again and again
}

}  // namespace
