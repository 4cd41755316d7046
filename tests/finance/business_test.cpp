// Cost, price, margin and markup with their shared register, %CHG, and NOM%/EFF%, as typed.
#include <gtest/gtest.h>

#include <limits>

#include "support/key_tables.h"

namespace {

// NaN compares unequal to everything, itself included, so no computed figure can match it; it
// fills the value column in rows that expect a message instead of a number.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

class BusinessKeys : public testing::TestWithParam<KeyCase> {};
TEST_P(BusinessKeys, ShowsWhatTheUserExpects) { ExpectKeys(GetParam()); }

// Margin is taken on price and markup on cost: 100 and 125 give 25 / 125 = 20% and 25 / 100 = 25%.
// The kind last set decides the next result, so 80 PRC CST after MAR is 80 × 0.80 = 64. RCL MU
// after 20 MAR shows 20 unconverted, and a register of 0 makes cost and price equal.
INSTANTIATE_TEST_SUITE_P(Pricing, BusinessKeys, testing::Values(
    KeyCase{"100 CST 125 PRC MAR", "mar%=20.00", 20},
    KeyCase{"100 CST 125 PRC MU", "mu%=25.00", 25},
    KeyCase{"25 MU 100 CST PRC", "prc=125.00", 125},
    KeyCase{"20 MAR 125 PRC CST", "cst=100.00", 100},
    KeyCase{"20 MAR 100 CST PRC", "prc=125.00", 125},
    // A computed margin makes the register a margin for the next computation.
    KeyCase{"100 CST 125 PRC MAR 80 PRC CST", "cst=64.00", 64},
    KeyCase{"100 CST 125 PRC MU 80 CST PRC", "prc=100.00", 100},
    KeyCase{"80 PRC CST", "cst=80.00", 80},
    KeyCase{"80 CST PRC", "prc=80.00", 80},
    KeyCase{"20 MAR RCL MU", "mu%=20.00", 20},
    KeyCase{"100 CST RCL CST", "cst=100.00", 100},
    KeyCase{"2 + 3 CST", "cst=5.00", 5}));

// The divisor is the price for MAR, the cost for MU, 1 + markup / 100 for CST and 1 - margin / 100
// for PRC, so -100 and 100 give zero. The last row shows that the register can still be recalled
// after the error.
INSTANTIATE_TEST_SUITE_P(DivisionsByZero, BusinessKeys, testing::Values(
    KeyCase{"0 PRC MAR", "inputs caused \u00F70", kAny},
    KeyCase{"0 CST MU", "inputs caused \u00F70", kAny},
    KeyCase{"100 +/- MU 5 PRC CST", "inputs caused \u00F70", kAny},
    KeyCase{"100 MAR 5 CST PRC", "inputs caused \u00F70", kAny},
    KeyCase{"0 PRC MAR RCL MAR", "mar%=0.00", 0}));

// The change is relative to the INPUT value. A pending sum is finished first: 40 + 20 makes 60,
// and 50 to 60 is 20%.
INSTANTIATE_TEST_SUITE_P(PercentChange, BusinessKeys, testing::Values(
    KeyCase{"50 INPUT 60 SHIFT %", "%chg=20.00", 20},
    KeyCase{"50 INPUT 0 SHIFT %", "%chg=\u2212100.00", -100},
    KeyCase{"0 INPUT 5 SHIFT %", "inputs caused \u00F70", kAny},
    KeyCase{"80 SHIFT %", "%chg=\u2212100.00", -100},
    KeyCase{"0 SHIFT %", "inputs caused \u00F70", kAny},
    KeyCase{"50 INPUT 40 + 20 SHIFT %", "%chg=20.00", 20}));

// With 4 periods, 8% is 2% each, and 1.02^4 - 1 = 8.243216%. At 12 periods -1200% is -100% each,
// which is refused.
INSTANTIATE_TEST_SUITE_P(InterestConversion, BusinessKeys, testing::Values(
    KeyCase{"12 SHIFT I/YR", "nom%=12.00", 12},
    KeyCase{"12 SHIFT I/YR SHIFT PV", "eff%=12.68", 12.6825030132},
    KeyCase{"12.6825030132 SHIFT PV SHIFT I/YR", "nom%=12.00", 12},
    KeyCase{"12.6825030132 SHIFT PV SHIFT I/YR RCL I/YR", "i/yr=12.00", 12},
    KeyCase{"12 I/YR RCL SHIFT I/YR", "nom%=12.00", 12},
    KeyCase{"5 SHIFT PV RCL SHIFT PV", "eff%=5.00", 5},
    KeyCase{"4 SHIFT PMT 8 SHIFT I/YR SHIFT PV", "eff%=8.24", 8.24321600000},
    KeyCase{"100 +/- SHIFT PV SHIFT I/YR", "periodic int. <= -100%", kAny},
    KeyCase{"1200 +/- SHIFT I/YR SHIFT PV", "periodic int. <= -100%", kAny}));

TEST(PercentChange, ErrorKeepsInputAndSuccessClearsIt) {
  EXPECT_EQ(RunKeys("0 INPUT 5 SHIFT %").Annunciators, "[INPUT]");
  EXPECT_EQ(RunKeys("50 INPUT 60 SHIFT %").Annunciators, "[]");
}

TEST(Pricing, KindFollowsTheLastStoreOrComputation) {
  DrivenCalculator calc;
  calc.Keys("100 CST 125 PRC MAR");
  calc.Report();
  EXPECT_EQ(calc.State().Business.MarginMarkupKind, 0);
  calc.Keys("MU");
  calc.Report();
  EXPECT_EQ(calc.State().Business.MarginMarkupKind, 1);
  // A refused computation changes neither the register nor its kind.
  calc.Keys("0 CST MU");
  calc.Report();
  EXPECT_EQ(calc.State().Business.MarginMarkupKind, 1);
  // Still (125 - 100) / 100 from the earlier MU, although the cost has since become 0.
  EXPECT_EQ(calc.State().Business.MarginMarkup, 25);
}

TEST(InterestConversion, DamagedPaymentsPerYearIsInvalidInput) {
  DrivenCalculator calc;
  calc.Keys("12 SHIFT I/YR");
  // Set directly in the state, after the nominal rate was stored with a usable count.
  calc.State().Mode.PaymentsPerYear = 0;
  calc.Keys("SHIFT PV");
  EXPECT_EQ(calc.Report().Line, "invalid input");
  // A change that resets the prefix when this key is refused fails here.
  EXPECT_EQ(calc.State().Mode.PrefixState, PrefixFinancial);
}

}  // namespace
