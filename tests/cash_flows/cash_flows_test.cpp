// The cash-flow list keyed as a user would: appending, counts, review and correction.
#include <gtest/gtest.h>

#include <string>

#include "support/key_tables.h"

namespace {

std::string Flows(int count) {
  std::string keys;
  for (int i = 1; i <= count; ++i) keys += std::to_string(i) + " CFJ ";
  return keys;
}

const std::string kList = "100 +/- CFJ 50 CFJ 3 SHIFT CFJ 70 CFJ ";

TEST(CashFlows, EnteringTheList) {
  ExpectKeyRows({
      {"100 +/- CFJ", "cf(0)=−100.00", "x=-100"},
      {"100 +/- CFJ 50 CFJ", "cf(1)=50.00", nullptr},
      {"100 +/- CFJ 50 CFJ 3 SHIFT CFJ", "n(1)=3.00", "x=3"},
      {kList, "cf(2)=70.00", "x=70"},
      {kList + "RCL CFJ 1", "cf(1)=50.00", nullptr},
      {kList + "RCL SHIFT CFJ", "n(2)=1.00", nullptr},
      {kList + "RCL CFJ 1 RCL SHIFT CFJ", "n(1)=3.00", nullptr},
      {Flows(20), "cf(19)=20.00", nullptr},
      {Flows(20) + "21 CFJ", "#cashflows > 20", nullptr},
      {Flows(20) + "21 CFJ RCL CFJ . 9", "cf(19)=20.00", nullptr},
      {"2 + 3 CFJ", "cf(0)=5.00", nullptr},
      {"2 + CFJ", "invalid input", nullptr},
  });
}

TEST(CashFlows, CountsAreWholeNumbersOneTo99) {
  ExpectKeyRows({
      {"5 CFJ 6 CFJ 0 SHIFT CFJ", "invalid input", nullptr},
      {"5 CFJ 6 CFJ 100 SHIFT CFJ", "invalid input", nullptr},
      {"5 CFJ 6 CFJ 2.5 SHIFT CFJ", "invalid input", nullptr},
      {"5 CFJ 6 CFJ 1 +/- SHIFT CFJ", "invalid input", nullptr},
      {"5 CFJ 6 CFJ 99 SHIFT CFJ", "n(1)=99.00", nullptr},
      {"5 CFJ 2 SHIFT CFJ", "invalid input", nullptr},  // not on CF0
      {"2 SHIFT CFJ", "invalid input", nullptr},        // not on an empty list
  });
}

TEST(CashFlows, ReviewAndCorrection) {
  ExpectKeyRows({
      {"5 CFJ 6 CFJ RCL CFJ 3 7 CFJ RCL CFJ 4", "cf(4)=7.00", nullptr},
      {"5 CFJ 6 CFJ RCL CFJ 3 7 CFJ RCL SHIFT CFJ", "n(4)=1.00", nullptr},
      {"RCL CFJ . 5", "cf(15)=0.00", nullptr},
      {"9 SHIFT RCL CFJ . 9 RCL CFJ . 9", "cf(19)=9.00", nullptr},
      {"9 SHIFT RCL CFJ . 9 RCL CFJ 9", "cf(9)=0.00", nullptr},  // "." lasts one digit
      {"RCL CFJ 000", "cf(0)=0.00", nullptr},
      {"5 CFJ RCL CFJ -", "cf(19)=0.00", nullptr},
      {"RCL CFJ +", "cf(0)=0.00", nullptr},
      {"RCL CFJ -", "cf(19)=0.00", nullptr},
      {"RCL CFJ . 9 RCL CFJ +", "cf(0)=0.00", nullptr},
      {"RCL CFJ CFJ", "cf(0)=0.00", nullptr},
      {"RCL CFJ CFJ 4 CFJ", "cf(1)=4.00", nullptr},
      {"8 SHIFT RCL CFJ 3 SHIFT RCL CFJ 5 RCL CFJ 3 RCL CFJ - RCL CFJ +", "cf(3)=8.00", nullptr},
      {"8 SHIFT RCL CFJ CFJ RCL CFJ 0", "cf(0)=8.00", nullptr},
      {"4 CFJ 8 SHIFT RCL CFJ + RCL SHIFT CFJ", "n(1)=1.00", nullptr},
      {"RCL SHIFT CFJ", "n(0)=1.00", nullptr},
      {"RCL SHIFT CFJ 7", "7", nullptr},  // a digit after a recall starts a new number
      {"5 CFJ 6 CFJ 5 + RCL CFJ 1", "5.00+6.00", "x=6"},
      {"5 CFJ 6 CFJ 5 + RCL CFJ 1 =", "11.00", nullptr},
  });
}

// The display font is narrow enough that even the longest cash-flow texts fit whole (the
// small screen is checked with its own font among the rendering tests).
TEST(CashFlows, LongestLabelsFitTheDisplay) {
  EXPECT_EQ(RunKeys("123456789012 +/- SHIFT RCL CFJ . 2").Line, "cf(12)=−123,456,789,012.");
  EXPECT_EQ(RunKeys("SHIFT = 9 1.123456789 SHIFT +/- - 100 +/- SHIFT RCL CFJ . 2").Line, "cf(12)=−1.123456789E−100");
}

}  // namespace
