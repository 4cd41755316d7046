// A touch during a long job: the I/YR search posts "interrupted" with the last iterate, and
// AMORT keeps its partial totals. The touch is placed exactly, never timed.
#include <gtest/gtest.h>

#include "support/key_tables.h"

namespace {

#define MORTGAGE "360 N 100000 PV 599.550525153 +/- PMT 0 FV "

// A search stopped at its first look reports the point it stands on: the start pair is the
// guess and one percent more (0 and 1 % a month here, which already bracket this loan's
// 0.5 %), so 12 × 1 % a year is posted.
TEST(Interruption, IYrSearchPostsTheLastIterate) {
  DrivenCalculator calc;
  calc.Keys(MORTGAGE);
  EXPECT_EQ(calc.TapInterruptedAtOnce(KeyIYr), u"calculating...");
  SessionReport r = calc.Report();
  EXPECT_EQ(r.Line, "interrupted");
  EXPECT_EQ(calc.State().Finance.IYr, 12);
  EXPECT_EQ(ReportedValue(r), 12);
  EXPECT_EQ(calc.State().Mode.PrefixState, PrefixFinancial);
  // Still in the financial state: I/YR again runs the whole search.
  calc.Keys("I/YR");
  EXPECT_EQ(calc.Report().Line, "i/yr=6.00");
}

// A search that takes long (no root exists, so every start value of the retries is tried),
// tapped with nowait: and touched at once. The worker may win a race against the touch, so
// the scenario repeats until the touch landed; either outcome must be a sound one.
TEST(Interruption, TouchDuringLongSearchThroughTheKeyDriver) {
  const char* keys = "360 N 100000 +/- PV 1000 PMT 1000000000 +/- FV nowait:I/YR down:RCL";
  bool interrupted = false;
  for (int attempt = 0; attempt < 200 && !interrupted; ++attempt) {
    DrivenCalculator calc;
    calc.Keys(keys);
    SessionReport r = calc.Report();
    interrupted = r.Line == "interrupted";
    if (interrupted) {
      EXPECT_EQ(ReportedValue(r), calc.State().Finance.IYr);
      EXPECT_NE(calc.State().Finance.IYr, 0.0);
    } else {
      EXPECT_EQ(r.Line, "no solution");
    }
  }
  EXPECT_TRUE(interrupted);
}

TEST(Interruption, AmortizationKeepsPartialTotals) {
  DrivenCalculator calc;
  calc.Keys("100000 PV 6 I/YR 599.55 +/- PMT SHIFT");
  EXPECT_EQ(calc.TapInterruptedAtOnce(KeyFV), u"calculating...");
  EXPECT_EQ(calc.Report().Line, "interrupted");
  const FinanceBlock& f = calc.State().Finance;
  // Only the first period was amortized before the job looked at the touch.
  EXPECT_EQ(f.AmortFirst, 1);
  EXPECT_EQ(f.AmortCount, 12);
  EXPECT_EQ(f.AmortPrincipal, -99.55);
  EXPECT_EQ(f.AmortInterest, -500);
  EXPECT_EQ(f.AmortBalance, 99900.45);
  // The next AMORT continues after the group that was cut short.
  calc.Keys("SHIFT FV");
  EXPECT_EQ(calc.Report().Line, "per 13 - 24");
}

TEST(Interruption, RangeStoppedBeforeItsStart) {
  DrivenCalculator calc;
  calc.Keys("100000 PV 6 I/YR 599.55 +/- PMT 13 INPUT 24 SHIFT");
  calc.TapInterruptedAtOnce(KeyFV);
  EXPECT_EQ(calc.Report().Line, "interrupted");
  const FinanceBlock& f = calc.State().Finance;
  EXPECT_EQ(f.AmortFirst, 1);
  EXPECT_EQ(f.AmortCount, 12);
  EXPECT_EQ(f.AmortBalance, 99900.45);
}

TEST(Interruption, RangeStoppedInside) {
  DrivenCalculator calc;
  calc.Keys("100000 PV 6 I/YR 599.55 +/- PMT 1 INPUT 999 SHIFT");
  calc.TapInterruptedAtOnce(KeyFV);
  EXPECT_EQ(calc.Report().Line, "interrupted");
  const FinanceBlock& f = calc.State().Finance;
  EXPECT_EQ(f.AmortFirst, 1);
  EXPECT_EQ(f.AmortCount, 999);
  EXPECT_EQ(f.AmortInterest, -500);
}

}  // namespace
