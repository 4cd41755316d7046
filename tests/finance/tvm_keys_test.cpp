// The TVM keys as a user types them: store, recall and compute by prefix state, ×P/YR, P/YR,
// BEG/END and CLEAR ALL, and the closed forms with every error they can give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/key_tables.h"

namespace {

// ExpectKeys skips the value check when Value is NaN, so a kAny row pins down the display line
// alone.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

class TvmKeys : public testing::TestWithParam<KeyCase> {};
TEST_P(TvmKeys, ShowsWhatTheUserExpects) { ExpectKeys(GetParam()); }

// The shifted N key converts years to periods: 30 is stored as 30 × 12 = 360, or as 180 once P/YR
// is 6. RCL SHIFT N shows the quotient 360 / 12 = 30 and leaves N at 360. In "2 + 3 RCL PV" the
// recalled 0 replaces the typed 3 while the addition stays pending.
INSTANTIATE_TEST_SUITE_P(StoreRecallCompute, TvmKeys, testing::Values(
    KeyCase{"1000 PV", "pv=1,000.00", 1000},
    // PV leaves the financial state, so N computes from the other registers instead of storing.
    KeyCase{"1000 PV N", "no solution", kAny},
    KeyCase{"1000 PV 360 N RCL PV", "pv=1,000.00", 1000},
    KeyCase{"5 SHIFT RCL N RCL N", "n=5.00", 5},
    KeyCase{"5 SHIFT RCL N RCL 0", "0.00", 0},
    KeyCase{"2 + 3 PV", "pv=5.00", 5},
    KeyCase{"2 + 3 RCL PV", "2.00+0.00", 0},
    KeyCase{"1 / 0 PV", "error: \u00F70", kAny},
    KeyCase{"360 N RCL SHIFT N", "\u00D7p/yr=30.00", 30},
    KeyCase{"360 N RCL SHIFT N RCL N", "n=360.00", 360},
    KeyCase{"30 SHIFT N", "n=360.00", 360},
    KeyCase{"6 SHIFT PMT 30 SHIFT N", "n=180.00", 180}));

// P/YR takes whole numbers from 1 to 999, and a refused entry such as 12.5 leaves the earlier 4 in
// place. SHIFT CLR shows the settings until the tick brings back the number line; it zeroes N but
// keeps EFF%.
INSTANTIATE_TEST_SUITE_P(PaymentSettings, TvmKeys, testing::Values(
    KeyCase{"0 SHIFT PMT", "invalid input", kAny},
    KeyCase{"1000 SHIFT PMT", "invalid input", kAny},
    KeyCase{"12.5 SHIFT PMT", "invalid input", kAny},
    KeyCase{"999 SHIFT PMT", "p/yr=999.00", 999},
    KeyCase{"1 SHIFT PMT", "p/yr=1.00", 1},
    KeyCase{"4 SHIFT PMT 12.5 SHIFT PMT RCL SHIFT PMT", "p/yr=4.00", 4},
    KeyCase{"SHIFT CLR", "12 p/yr     end mode", kAny},
    KeyCase{"SHIFT MAR 4 SHIFT PMT SHIFT CLR", "4 p/yr     begin mode", kAny},
    KeyCase{"SHIFT CLR tick", "0.00", 0},
    KeyCase{"5 SHIFT PV 7 N SHIFT CLR tick RCL SHIFT PV", "eff%=5.00", 5},
    KeyCase{"5 SHIFT PV 7 N SHIFT CLR tick RCL N", "n=0.00", 0}));

// Money received is positive and money paid is negative, so a loan's PMT comes out below zero. A
// payment at the start of the month earns one more month at 0.5 %, hence 599.55 / 1.005 = 596.57.
// At 0 % the balance is linear: 1000 - 10 × 100 = 0 gives N = 10.
INSTANTIATE_TEST_SUITE_P(ClosedForms, TvmKeys, testing::Values(
    KeyCase{"360 N 6 I/YR 100000 PV 0 FV PMT", "pmt=\u2212599.55", -599.550525153},
    KeyCase{"SHIFT MAR 360 N 6 I/YR 100000 PV 0 FV PMT", "pmt=\u2212596.57", -596.567686719},
    KeyCase{"12 N 12 I/YR 1000 +/- PV 0 PMT FV", "fv=1,126.83", 1126.82503013},
    KeyCase{"SHIFT MAR 12 N 12 I/YR 1000 +/- PV 0 PMT FV", "fv=1,126.83", 1126.82503013},
    KeyCase{"12 I/YR 1000 PV 100 +/- PMT 0 FV N", "n=10.59", 10.5886444594},
    KeyCase{"1 SHIFT PMT 10 N 12 I/YR 100 +/- PMT 0 FV PV", "pv=565.02", 565.022302841},
    KeyCase{"0 I/YR 1000 PV 0 FV 100 +/- PMT N", "n=10.00", 10},
    KeyCase{"0 I/YR 10 N 100 +/- PMT 0 FV PV", "pv=1,000.00", 1000},
    KeyCase{"0 I/YR 10 N 1000 PV 0 FV PMT", "pmt=\u2212100.00", -100},
    KeyCase{"0 I/YR 10 N 1000 PV 100 +/- PMT FV", "fv=0.00", 0}));

// A yearly -1200 % is exactly -100 % a month, the first refused rate. At 12 % a year, 1000 owes 10
// a month: paying 5 never repays it, while paying 10 holds the balance at 1000, so FV 0 is
// unreachable and FV -1000 fits every N. With N = 0 no payment counts, so PV + FV must already be
// zero.
INSTANTIATE_TEST_SUITE_P(Errors, TvmKeys, testing::Values(
    KeyCase{"1200 +/- I/YR 1 PV N", "periodic int. <= -100%", kAny},
    KeyCase{"1200 +/- I/YR 1 PV PV", "periodic int. <= -100%", kAny},
    KeyCase{"1200 +/- I/YR 1 PV PMT", "periodic int. <= -100%", kAny},
    KeyCase{"1200 +/- I/YR 1 PV FV", "periodic int. <= -100%", kAny},
    KeyCase{"0 I/YR 5 PV 5 +/- FV 0 PMT N", "many or no solutions", kAny},
    KeyCase{"0 I/YR 5 PV 4 +/- FV 0 PMT N", "no solution", kAny},
    KeyCase{"12 I/YR 1000 PV 5 +/- PMT 0 FV N", "no solution", kAny},
    KeyCase{"12 I/YR 1000 PV 10 +/- PMT 0 FV N", "no solution", kAny},
    KeyCase{"12 I/YR 1000 PV 10 +/- PMT 1000 +/- FV N", "many or no solutions", kAny},
    KeyCase{"0 I/YR 0 N 5 PV 5 +/- FV PMT", "many or no solutions", kAny},
    KeyCase{"0 I/YR 0 N 5 PV 4 +/- FV PMT", "no solution", kAny},
    KeyCase{"12 I/YR 0 N 5 PV 5 +/- FV PMT", "many or no solutions", kAny},
    KeyCase{"12 I/YR 0 N 5 PV 4 +/- FV PMT", "no solution", kAny}));

// Growth from 100 to 110 in one period is 10 %, posted as 10 × 12 = 120 a year. With all amounts
// zero every rate fits, and with all amounts of one sign none does.
INSTANTIATE_TEST_SUITE_P(RateSearch, TvmKeys, testing::Values(
    KeyCase{"360 N 100000 PV 599.550525153 +/- PMT 0 FV I/YR", "i/yr=6.00", kAny},
    KeyCase{"SHIFT MAR 360 N 100000 PV 596.567686719 +/- PMT 0 FV I/YR", "i/yr=6.00", kAny},
    KeyCase{"12 N 1000 +/- PV 0 PMT 1126.82503013 FV I/YR", "i/yr=12.00", kAny},
    KeyCase{"1 N 100 PV 0 PMT 110 +/- FV I/YR", "i/yr=120.00", kAny},
    KeyCase{"0.5 N 100 PV I/YR", "invalid n", kAny},
    KeyCase{"1 SHIFT +/- 10 N 100 PV I/YR", "invalid n", kAny},
    KeyCase{"1 N 0 PV I/YR", "many or no solutions", kAny},
    KeyCase{"10 N 1000 PV 100 PMT 1000 FV I/YR", "many or no solutions", kAny},
    KeyCase{"480 N 250000 PV 10 +/- PMT 1000000 FV I/YR", "no solution", kAny}));

// Every outcome of a computation leaves the financial state, so the next TVM key computes.
TEST(TvmCompute, LeavesFinancialStateAfterEveryOutcome) {
  const char* sequences[] = {
      "1200 +/- I/YR 1 PV N",
      "0 I/YR 5 PV 4 +/- FV 0 PMT N",
      "360 N 6 I/YR 100000 PV 0 FV PMT",
      "0.5 N 100 PV I/YR",
      "360 N 100000 PV 599.550525153 +/- PMT 0 FV I/YR",
      "12 SHIFT I/YR",
      "RCL SHIFT N",
  };
  for (const char* keys : sequences) {
    DrivenCalculator calc;
    calc.Keys(keys);
    // Report calls Finish before PrefixState is read, which matters for the I/YR row because its
    // search runs as a job.
    calc.Report();
    EXPECT_EQ(calc.State().Mode.PrefixState, PrefixFinancial) << keys;
  }
}

TEST(TvmCompute, ComputedIYrIsStoredAndRecalled) {
  // The 7 typed before RCL would show if the recall failed, so 6.00 has to come from the register.
  SessionReport r = RunKeys("360 N 100000 PV 599.550525153 +/- PMT 0 FV I/YR 7 RCL I/YR");
  EXPECT_EQ(r.Line, "i/yr=6.00");
  // The payment was keyed to twelve digits only, so the rate found may differ slightly from 6.
  EXPECT_NEAR(ReportedValue(r), 6.0, 1e-6);
}

TEST(TvmKeys, PaymentsPerYearSetsTheAmortizationGroupLength) {
  DrivenCalculator calc;
  calc.Keys("4 SHIFT PMT");
  calc.Report();
  EXPECT_EQ(calc.State().Mode.PaymentsPerYear, 4);
  EXPECT_EQ(calc.State().Finance.AmortCount, 4);
}

TEST(TvmKeys, BeginEndTogglesWithoutTouchingTheLine) {
  SessionReport r = RunKeys("1234 SHIFT MAR");
  // No decimals appear because the entry is still open; a finished number would read 1,234.00.
  EXPECT_EQ(r.Line, "1,234");
  EXPECT_EQ(r.Annunciators, "[BEGIN]");
  EXPECT_EQ(RunKeys("SHIFT MAR SHIFT MAR").Annunciators, "[]");
}

// A damaged state file can bring any P/YR; every formula refuses it instead of dividing by it.
TEST(TvmKeys, DamagedPaymentsPerYearIsRefused) {
  const double damaged[] = {0.0, std::numeric_limits<double>::quiet_NaN(), -3.0, 1e300, 2.5};
  for (double p : damaged) {
    for (const char* keys : {"PMT", "N", "FV", "PV", "I/YR", "SHIFT FV", "RCL SHIFT FV", "SHIFT N"}) {
      DrivenCalculator calc;
      // The closing PV leaves the financial state, so the TVM key pressed next computes instead of
      // storing.
      calc.Keys("360 N 6 I/YR 100000 PV");
      // The value is written straight into the state because SHIFT PMT would refuse entries such
      // as 0 or 2.5.
      calc.State().Mode.PaymentsPerYear = p;
      calc.Keys(keys);
      EXPECT_EQ(calc.Report().Line, "invalid input") << keys << " with P/YR " << p;
    }
  }
  // The settings line has no error form, so a P/YR it cannot show as a count appears as 0.
  for (double p : {std::numeric_limits<double>::quiet_NaN(), -3.0, 1e300}) {
    DrivenCalculator calc;
    calc.State().Mode.PaymentsPerYear = p;
    calc.Keys("SHIFT CLR");
    EXPECT_EQ(calc.Report().Line, "0 p/yr     end mode") << p;
  }
}

}  // namespace
