// NPV and IRR/YR as a user keys them: the figures of the classic lists, every message, the
// guess, a touch during the search, and damaged settings that must not reach a division.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calculator/result.h"
#include "support/key_tables.h"
#include "cash_flows/npv_irr.h"
#include "numeric/rate_factors.h"

namespace {

constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

// -1000 now, then 300 for four periods: 7.7138...% per period.
#define FOUR_300 "1000 +/- CFJ 300 CFJ 4 SHIFT CFJ "
#define FOUR_300_SEPARATE "1000 +/- CFJ 300 CFJ 300 CFJ 300 CFJ 300 CFJ "
// -100, 230, -132: 10% and 20% per period.
#define TWO_ROOTS "100 +/- CFJ 230 CFJ 132 +/- CFJ "
// Amounts of the order of 1e17: between neighbouring rates near the root the NPV jumps from
// -0.875 to 14.25, so no rate brings it within 0.001 of zero; the search holds the NPV to
// the tolerance in proportion to the flows' size (FlowScale) and finds the rate, 8.0197948
// 2577769 % a period (50-digit reference).
#define HUGE_AMOUNTS "1 +/- SHIFT +/- 17 CFJ 3 SHIFT +/- 16 CFJ 4 SHIFT CFJ 1 SHIFT +/- 15 CFJ "

class NpvIrrKeys : public testing::TestWithParam<KeyCase> {};
TEST_P(NpvIrrKeys, ShowsWhatTheUserExpects) { ExpectKeys(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Npv, NpvIrrKeys, testing::Values(
    KeyCase{FOUR_300 "12 I/YR SHIFT PRC", "npv=170.59", 170.589665516},
    KeyCase{FOUR_300 "12 I/YR SHIFT PRC RCL PV", "pv=170.59", 170.589665516},
    KeyCase{FOUR_300_SEPARATE "12 I/YR SHIFT PRC", "npv=170.59", 170.589665516},
    KeyCase{TWO_ROOTS "SHIFT PRC", "npv=\u22122.00", -2},
    // CF1 lies beyond the current flow once RCL CF 0 moved back to CF0, and still counts.
    KeyCase{FOUR_300 "RCL CFJ 0 12 I/YR SHIFT PRC", "npv=170.59", 170.589665516},
    KeyCase{"SHIFT PRC", "npv=0.00", 0},
    KeyCase{FOUR_300 "1200 +/- I/YR SHIFT PRC", "periodic int. <= -100%", kAny},
    KeyCase{FOUR_300 "1200 +/- I/YR SHIFT PRC RCL PV", "pv=0.00", 0},
    // The refusal still leaves the financial state: N computes and meets the same rate.
    KeyCase{"1200 +/- I/YR SHIFT PRC N", "periodic int. <= -100%", kAny}));

// The rates to twelve digits are the exact roots (evaluated with 50-digit decimals): the
// search accepts a rate within 0.001 of NPV's zero, and the exact NPV takes it from there.
INSTANTIATE_TEST_SUITE_P(Irr, NpvIrrKeys, testing::Values(
    KeyCase{FOUR_300 "SHIFT CST", "irr/yr=92.57", 92.5661675425},
    KeyCase{FOUR_300 "SHIFT CST RCL I/YR", "i/yr=92.57", kAny},
    KeyCase{FOUR_300_SEPARATE "SHIFT CST", "irr/yr=92.57", kAny},
    KeyCase{FOUR_300 "RCL CFJ 0 SHIFT CST", "irr/yr=92.57", kAny},
    KeyCase{FOUR_300 "1 SHIFT PMT SHIFT CST", "irr/yr=7.71", 7.71384729521},
    // 10% and 20% a period exactly (before, the 0.001 tolerance left them at 120.03 and 240.05).
    KeyCase{TWO_ROOTS "SHIFT CST", "irr/yr=120.00", 120},
    // A guess of 15% per period, keyed as 180 a year at P/YR 12, finds the other root.
    KeyCase{TWO_ROOTS "180 SHIFT RCL SHIFT CST", "irr/yr=240.00", 240},
    KeyCase{TWO_ROOTS "180 SHIFT RCL SHIFT CST SHIFT CST", "irr/yr=120.00", 120},
    // A list of zeros is not empty: every rate is a root, so the guess is the answer.
    KeyCase{"RCL CFJ 0 SHIFT CST", "irr/yr=0.00", 0},
    KeyCase{"RCL CFJ 0 24 SHIFT RCL SHIFT CST", "irr/yr=24.00", 24},
    // A guess refused with the list stays for the next search, which consumes it.
    KeyCase{"24 SHIFT RCL SHIFT CST RCL CFJ 0 SHIFT CST", "irr/yr=24.00", 24},
    KeyCase{"24 SHIFT RCL SHIFT CST RCL CFJ 0 SHIFT CST SHIFT CST", "irr/yr=0.00", 0},
    KeyCase{"SHIFT CST", "empty list", kAny},
    KeyCase{"24 SHIFT RCL SHIFT CST", "empty list", kAny},
    KeyCase{"100 CFJ 200 CFJ SHIFT CST", "no solution", kAny},
    KeyCase{"100 +/- CFJ 0 CFJ 200 +/- CFJ SHIFT CST", "no solution", kAny},
    KeyCase{"1 / 0 SHIFT RCL SHIFT CST", "error: \u00F70", kAny},
    KeyCase{HUGE_AMOUNTS "SHIFT CST", "irr/yr=96.24", 96.2375379093},
    KeyCase{HUGE_AMOUNTS "5 I/YR SHIFT CST RCL I/YR", "i/yr=96.24", 96.2375379093}));

// A refused IRR/YR starts no job at all, so the notice never shows.
TEST(NpvIrr, RefusedIrrStartsNothing) {
  for (const char* keys : {"SHIFT CST", "100 CFJ 200 CFJ SHIFT CST"}) {
    DrivenCalculator calc;
    calc.Keys(keys);
    EXPECT_FALSE(calc.State().Solver.Busy()) << keys;
    EXPECT_EQ(calc.State().Mode.PrefixState, PrefixNone) << keys;
  }
}

// A search stopped at its first look reports the point it stands on. From the guess 15 % a
// month the start pair 15, 16 does not bracket a root (they lie at 10 % and 20 %), so it is
// widened by 1.6 times its width, to 17.6 and then 21.76, before that look: 12 × 21.76.
TEST(NpvIrr, InterruptedSearchPostsTheCurrentApproximation) {
  DrivenCalculator calc;
  calc.Keys(TWO_ROOTS "180 SHIFT RCL SHIFT");
  CalcState& s = calc.State();
  s.SolverGuess = 15;  // as STO SHIFT IRR/YR leaves it; here only the touch is wanted
  EXPECT_EQ(calc.TapInterruptedAtOnce(KeyCST), u"calculating...");
  SessionReport r = calc.Report();
  EXPECT_EQ(r.Line, "interrupted");
  EXPECT_EQ(s.Finance.IYr, 261.12);
  EXPECT_EQ(ReportedValue(r), 261.12);
  EXPECT_EQ(s.Mode.PrefixState, PrefixFinancial);
  // Only an interrupted first search keeps its guess: the next IRR/YR starts from it again.
  EXPECT_EQ(s.SolverGuess, 15);
  calc.Keys("SHIFT CST");
  EXPECT_EQ(calc.Report().Line, "irr/yr=240.00");
  EXPECT_EQ(s.SolverGuess, 0);
}

// P/YR can only be outside 1..999 in a damaged state; no key may divide by it then.
TEST(NpvIrr, DamagedPaymentsPerYearIsRefused) {
  for (double perYear : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
    for (const char* keys : {"SHIFT PRC", "SHIFT CST", "24 SHIFT RCL SHIFT CST"}) {
      DrivenCalculator calc;
      calc.Keys(FOUR_300 "12 I/YR");
      calc.State().Mode.PaymentsPerYear = perYear;
      calc.Keys(keys);
      EXPECT_EQ(calc.Report().Line, "invalid input") << keys;
      EXPECT_EQ(calc.State().Finance.PV, 0) << keys;
      EXPECT_EQ(calc.State().Finance.IYr, 12) << keys;
      EXPECT_EQ(calc.State().SolverGuess, 0) << keys;
    }
  }
}

// NPV skips groups of zeros; what it gives must be the plain sum over every group, with
// each factor as a fresh RateFactors gives it, including "no number" where a zero group's
// factor overflows far below 0 % (0 times infinity). Lists of a few groups in the twenty
// places, counts up to 99, rates across and beyond the range.
TEST(NpvIrr, NpvIsThePlainSumOfEveryGroup) {
  auto plainSum = [](const NpvInputs& f, double r) {
    double sum = f.Amounts[0];
    for (int j = 1; j < kFlowCount; ++j) {
      sum = sum + (f.Amounts[j] * RateFactors(r).Discount(f.Offsets[j])) * RateFactors(r).Annuity(f.Counts[j]);
    }
    return sum;
  };
  const double rates[] = {-1e300, -150, -100, std::nextafter(-100.0, 0.0), -99.9999999, -99.9, -99, -90, -50, -1e-9,
                          0, 1e-12, 5, 100, 1999, 1e6, 1e300, std::numeric_limits<double>::quiet_NaN()};
  const double amounts[] = {0, 0, 0, -1000, 300, 1e-5, 42.5, -1e300, 1e17};
  unsigned seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  int nanSeen = 0;
  for (int list = 0; list < 200; ++list) {
    NpvInputs f{};
    const int groups = 1 + static_cast<int>(next() % kFlowCount);
    for (int j = 0; j < kFlowCount; ++j) {
      f.Amounts[j] = j < groups ? amounts[next() % std::size(amounts)] : 0.0;
      f.Counts[j] = next() % 3 == 0 ? 99 : 1 + static_cast<double>(next() % 5);
    }
    for (int j = 2; j < kFlowCount; ++j) f.Offsets[j] = f.Offsets[j - 1] + WholePeriods(f.Counts[j - 1]);
    for (double r : rates) {
      const double expected = plainSum(f, r);
      const double npv = NetPresentValue(f, r);
      if (std::isnan(expected)) {
        ++nanSeen;
        EXPECT_TRUE(std::isnan(npv)) << "list " << list << " at " << r;
      } else {
        EXPECT_EQ(npv, expected) << "list " << list << " at " << r;
      }
    }
  }
  EXPECT_GT(nanSeen, 0);  // the overflowing zero groups were reached
}

}  // namespace
