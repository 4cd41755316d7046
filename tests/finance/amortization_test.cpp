// AMORT as a user types it: groups in END and BEGIN mode, INPUT ranges, the = key stepping
// through the figures, the recall form, what resets the schedule, and the refused inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/key_tables.h"

namespace {

constexpr double kAny = std::numeric_limits<double>::quiet_NaN();
// The loan of every case: 100,000 at 6% a year, paid monthly with 599.55.
#define LOAN "100000 PV 6 I/YR 599.55 +/- PMT "

class AmortKeys : public testing::TestWithParam<KeyCase> {};
TEST_P(AmortKeys, ShowsWhatTheUserExpects) { ExpectKeys(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Groups, AmortKeys, testing::Values(
    KeyCase{LOAN "SHIFT FV", "per 1 - 12", 0},
    KeyCase{LOAN "SHIFT FV =", "prin=\u22121,228.00", -1228.00},
    KeyCase{LOAN "SHIFT FV = =", "int=\u22125,966.60", -5966.60},
    KeyCase{LOAN "SHIFT FV = = =", "bal=98,772.00", 98772.00},
    KeyCase{LOAN "SHIFT FV = = = =", "per 1 - 12", 0},
    KeyCase{LOAN "SHIFT FV = = = = =", "prin=\u22121,228.00", -1228.00},
    KeyCase{LOAN "SHIFT FV SHIFT FV", "per 13 - 24", 0},
    // Period 23 carries 97,691 × 0.5% = 488.455 of interest, which rounds up to 488.46.
    KeyCase{LOAN "SHIFT FV SHIFT FV =", "prin=\u22121,303.74", -1303.74},
    KeyCase{LOAN "SHIFT FV SHIFT FV = =", "int=\u22125,890.86", -5890.86},
    KeyCase{LOAN "SHIFT FV SHIFT FV = = =", "bal=97,468.26", 97468.26},
    KeyCase{LOAN "SHIFT MAR SHIFT FV =", "prin=\u22121,756.20", -1756.20},
    KeyCase{LOAN "SHIFT MAR SHIFT FV = =", "int=\u22125,438.40", -5438.40},
    KeyCase{LOAN "SHIFT MAR SHIFT FV = = =", "bal=98,243.80", 98243.80},
    KeyCase{LOAN "SHIFT FV = * 2 =", "\u22122,456.00", -2456.00}));

INSTANTIATE_TEST_SUITE_P(Ranges, AmortKeys, testing::Values(
    KeyCase{LOAN "13 INPUT 24 SHIFT FV", "per 13 - 24", 0},
    KeyCase{LOAN "13 INPUT 24 SHIFT FV =", "prin=\u22121,303.74", -1303.74},
    KeyCase{LOAN "13 INPUT 24 SHIFT FV = =", "int=\u22125,890.86", -5890.86},
    KeyCase{LOAN "13 INPUT 24 SHIFT FV = = =", "bal=97,468.26", 97468.26},
    KeyCase{LOAN "1 INPUT 1 SHIFT FV =", "prin=\u221299.55", -99.55},
    KeyCase{LOAN "1 INPUT 1 SHIFT FV = =", "int=\u2212500.00", -500.00},
    KeyCase{LOAN "1 INPUT 1 SHIFT FV = = =", "bal=99,900.45", 99900.45},
    // After a range, the plain AMORT goes on with groups of the range's length.
    KeyCase{LOAN "1 INPUT 1 SHIFT FV SHIFT FV", "per 2 - 2", 0},
    KeyCase{LOAN "5 INPUT 3 SHIFT FV", "invalid input", kAny},
    KeyCase{LOAN "0 INPUT 3 SHIFT FV", "invalid input", kAny},
    KeyCase{LOAN "1 INPUT 1000 SHIFT FV", "invalid input", kAny},
    KeyCase{LOAN "1.5 INPUT 3 SHIFT FV", "invalid input", kAny},
    KeyCase{LOAN "1 INPUT 999 SHIFT FV", "per 1 - 999", 0},
    KeyCase{"1200 +/- I/YR SHIFT FV", "periodic int. <= -100%", kAny},
    KeyCase{"1 / 0 SHIFT FV", "error: \u00F70", kAny}));

INSTANTIATE_TEST_SUITE_P(Schedule, AmortKeys, testing::Values(
    KeyCase{LOAN "SHIFT FV RCL PV SHIFT FV", "per 1 - 12", 0},
    KeyCase{LOAN "SHIFT FV RCL N SHIFT FV", "per 1 - 12", 0},
    KeyCase{LOAN "SHIFT FV RCL FV SHIFT FV", "per 13 - 24", 0},
    KeyCase{LOAN "SHIFT FV SHIFT MAR SHIFT MAR SHIFT FV", "per 1 - 12", 0},
    KeyCase{LOAN "SHIFT FV = RCL SHIFT FV", "per 1 - 12", 0},
    KeyCase{LOAN "SHIFT FV = RCL SHIFT FV =", "prin=\u22121,228.00", -1228.00},
    KeyCase{LOAN "RCL SHIFT FV", "per 1 - 12", 0},
    KeyCase{LOAN "RCL SHIFT FV = =", "int=\u22125,966.60", -5966.60},
    KeyCase{LOAN "4 SHIFT PMT SHIFT FV", "per 1 - 4", 0}));

// The schedule's state: where it stands after a range, and the invalid range leaving INPUT.
TEST(Amortization, InvalidRangeKeepsInputAndSchedule) {
  DrivenCalculator calc;
  calc.Keys(LOAN "SHIFT FV 5 INPUT 3 SHIFT FV");
  SessionReport r = calc.Report();
  EXPECT_EQ(r.Line, "invalid input");
  EXPECT_EQ(r.Annunciators, "[INPUT]");
  EXPECT_EQ(calc.State().Finance.AmortFirst, 1);
  EXPECT_EQ(calc.State().Finance.AmortCount, 12);
}

TEST(Amortization, WholeAmountsWithZeroDecimals) {
  DrivenCalculator calc;
  calc.Keys(LOAN "SHIFT = 0 SHIFT FV SHIFT FV");
  calc.Report();
  const FinanceBlock& f = calc.State().Finance;
  for (double v : {f.AmortPrincipal, f.AmortInterest, f.AmortBalance}) {
    EXPECT_EQ(v, std::floor(v));
  }
}

// The last group of a 30-year loan ends near zero; nothing is lost over 360 periods.
TEST(Amortization, WholeLoanEndsNearZero) {
  SessionReport r = RunKeys("100000 PV 6 I/YR 360 N 0 FV PMT 1 INPUT 360 SHIFT FV = = =");
  EXPECT_NEAR(ReportedValue(r), 0.0, 1.0);
}

}  // namespace
