// What a user keys and what the display then shows, run through the same path as kalvex-keys.
#include <gtest/gtest.h>

#include <string>

#include "support/key_tables.h"

namespace {

TEST(KeySequences, ChainArithmeticAndParentheses) {
  ExpectKeyRows({
      {"2 + 3 * 4 =", "20.00", nullptr, "[]"},
      {"2 + SHIFT RM 3 * 4 SHIFT M+ =", "14.00", nullptr, nullptr},
      {"2 * SHIFT RM 3 + 4 SHIFT M+ =", "14.00", nullptr, nullptr},
      {"SHIFT RM SHIFT RM 1 + 2 SHIFT M+ SHIFT M+ =", "3.00", nullptr, nullptr},
      {"10 - 4 SHIFT M+", "6.00", nullptr, nullptr},
      {"1 * 2 + 3", "2.00+3", nullptr, nullptr},
      {"2 * 3 SHIFT RM", "2.00×3", nullptr, nullptr},  // "(" only where an operand starts
      {"2 * SHIFT RM 3 +", "2.00×(3.00+", nullptr, nullptr},
      {"0.1 + 0.2 =", "0.30", nullptr, nullptr},
      {"2 +/- SHIFT * 3 =", "−8.00", nullptr, nullptr},
      {"2 SHIFT * 0.5 =", "1.41", nullptr, nullptr},
      {"1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 +", "45.00+", nullptr, nullptr},
      {"1 + SHIFT RM 2 + SHIFT RM 3 + SHIFT RM 4 + SHIFT RM 5 +", "...3.00+(4.00+(5.00+", nullptr, nullptr},
  });
}

TEST(KeySequences, ArithmeticErrorsKeepTheExpression) {
  ExpectKeyRows({
      {"1 / 0 =", "error: ÷0", nullptr, "[]"},
      {"0 / 0 =", "error: 0÷0", nullptr, nullptr},
      {"0 SHIFT * 0 =", "error: 0^0", nullptr, nullptr},
      {"0 * SHIFT * 0 =", "0.00", nullptr, nullptr},  // y^x right after × has no operand
      {"0 SHIFT * 2 +/- =", "error: 0^neg", nullptr, nullptr},
      {"2 +/- SHIFT * 0.5 =", "error: neg^noninteger", nullptr, nullptr},
      {"2 + =", "invalid input", nullptr, nullptr},
      {"2 + = CLR", "2.00+", nullptr, nullptr},       // the message ends, 2+ is still pending
      {"2 + = 3 =", "5.00", nullptr, nullptr},
      {"1 / 0 = CLR CLR", "0.00", nullptr, nullptr},  // a second CLR clears the calculation
      {"1 / 0 = 4 =", "0.25", nullptr, nullptr},
  });
}

TEST(KeySequences, ConstantAndPercent) {
  ExpectKeyRows({
      {"5 * 3 K = 4 =", "12.00", nullptr, "[K]"},
      {"5 * 3 K = 4 = 10 =", "30.00", nullptr, "[K]"},
      {"5 * 3 K = 4 = *", "12.00×", nullptr, "[]"},  // an operator clears the constant
      {"200 + 10 % =", "220.00", nullptr, nullptr},
      {"200 + 10 %", "200.00+20.00", nullptr, nullptr},
      {"200 - 10 % =", "180.00", nullptr, nullptr},
      {"200 * 10 % =", "20.00", nullptr, nullptr},
      {"25 %", "0.25", nullptr, nullptr},
      {"200 + 10 % K = 300 =", "330.00", nullptr, "[K]"},
      {"K =", "0.00", nullptr, "[]"},  // nothing pending: no constant is set
  });
}

TEST(KeySequences, NumberEntry) {
  ExpectKeyRows({
      {"1 2 3 BS BS", "1", nullptr, nullptr},
      {"1 . BS", "1", nullptr, nullptr},
      {"1 . BS . 5", "1.5", nullptr, nullptr},
      {"1 . 5 BS BS", "1", nullptr, nullptr},
      {". 5", ".5", nullptr, nullptr},
      {". +", "0.00+", nullptr, nullptr},
      {"1 2 SHIFT +/- 5 +/-", "−12E5", nullptr, "[]"},
      {"1 2 SHIFT +/- 5 +/- =", "−1,200,000.00", nullptr, nullptr},
      {"1 2 SHIFT +/- - 5", "12E−5", nullptr, nullptr},
      {"1 2 SHIFT +/- - 5 SHIFT = 5 =", "0.00012", nullptr, nullptr},
      {"1 SHIFT +/- BS", "1", nullptr, "[]"},
      {"1 SHIFT +/- BS 2", "12", nullptr, nullptr},
      {"1 000", "1,000", nullptr, nullptr},
      {"00 00", "0,000", nullptr, nullptr},
      {"1234.5", "1,234.5", nullptr, nullptr},
      {"12345 SHIFT +/- 6", "12,345E6", nullptr, nullptr},
      {"1234.5 =", "1,234.50", nullptr, nullptr},
      {"5 + +/-", "5.00+", nullptr, nullptr},  // +/- without a number does nothing
      {"2 + 3 = +/-", "−5.00", nullptr, nullptr},
      {"2 + 3 = BS", "0.00", nullptr, nullptr},
      {"2 + 3 * BS", "5.00", nullptr, nullptr},  // the × applied 2 + 3 first
      {"2 * 3 + BS", "6.00", nullptr, nullptr},
      {"2 * SHIFT RM BS", "2.00×", nullptr, nullptr},
      {"3 +/- BS BS", "0.00", nullptr, nullptr},
  });
}

TEST(KeySequences, ConstantAndInputEndWithBackspaceOverAValue) {
  ExpectKeyRows({
      {"5 * 3 K = BS", "0.00", nullptr, "[]"},
      {"3 INPUT", "3.00", nullptr, "[INPUT]"},
      {"3 INPUT BS", "0.00", nullptr, "[]"},
      {"3 INPUT CLR", "0.00", nullptr, "[]"},
  });
}

TEST(KeySequences, DisplayModes) {
  ExpectKeyRows({
      {"SHIFT = 4 2 / 3 =", "0.6667", nullptr, "[]"},
      {"SHIFT =", "0.00", nullptr, "[DISP]"},
      {"SHIFT = 0", "0.", nullptr, nullptr},
      {"SHIFT = 000 1 / 8 =", "0.1", nullptr, nullptr},
      {"SHIFT = 9 1 / 3 =", "0.333333333", nullptr, nullptr},
      {"1 / 8 =", "0.13", nullptr, nullptr},
      {"999.999 =", "1,000.00", nullptr, nullptr},
      {"999999999999 =", "999,999,999,999.", nullptr, nullptr},
      {"1234567890.12 SHIFT = 4 =", "1,234,567,890.12", nullptr, nullptr},
      {"0.0001 =", "0.0001", nullptr, nullptr},
      {"0.006 =", "0.01", nullptr, nullptr},
      {"0.004 =", "0.004", nullptr, nullptr},
      {"4 SHIFT +/- 12 +/- =", "−4.00E12", nullptr, nullptr},
      {"1 SHIFT +/- 12 =", "1.00E12", nullptr, nullptr},
      {"4 SHIFT +/- - 12 =", "4.00E−12", nullptr, nullptr},
      {"1 SHIFT +/- 300 =", "1.00E300", nullptr, nullptr},
      {"1.5 SHIFT +/- - 20 +/- =", "−1.50E−20", nullptr, nullptr},
      {"SHIFT = 0 2.5 SHIFT +/- - 13 =", "3.E−13", nullptr, nullptr},
      {"1234.5 SHIFT . =", "1.234,50", nullptr, nullptr},
      {"SHIFT . . 5", ",5", nullptr, nullptr},
      {"2 + 1.5 SHIFT = 0", "2.+2.", nullptr, nullptr},
      {"2 / 3 = SHIFT = down:=", "666666666667", nullptr, "[]"},
      {"10 / 3 = SHIFT = =", "3.33", nullptr, "[]"},
      {"2 +/- = SHIFT = down:=", "−200000000000", nullptr, nullptr},
      {"1234.5 +/- = SHIFT = down:=", "−123450000000", nullptr, nullptr},
      {"SHIFT = down:=", "000000000000", nullptr, nullptr},
  });
}

TEST(KeySequences, PrefixStates) {
  ExpectKeyRows({
      {"SHIFT", "0.00", nullptr, "[SHIFT]"},
      {"SHIFT SHIFT", "0.00", nullptr, "[]"},
      {"SHIFT RCL", "0.00", nullptr, "[STO]"},
      {"SHIFT RCL SHIFT", "0.00", nullptr, "[SHIFT,STO]"},
      {"RCL SHIFT", "0.00", nullptr, "[SHIFT,RCL]"},
      {"RCL RCL", "0.00", nullptr, "[]"},
      {"SHIFT RCL +", "0.00", nullptr, "[STO +]"},
      {"SHIFT RCL -", "0.00", nullptr, "[STO −]"},
      {"SHIFT RCL *", "0.00", nullptr, "[STO ×]"},
      {"SHIFT RCL /", "0.00", nullptr, "[STO ÷]"},
      {"STATS", "0.00", nullptr, "[STATS]"},
      {"STATS STATS", "0.00", nullptr, "[]"},
      {"RCL CFJ", "0.00", nullptr, "[RCL CF]"},
      {"SHIFT RCL CFJ", "0.00", nullptr, "[STO CF]"},
      {"SHIFT = 5 SHIFT =", "0.00000", nullptr, "[DISP]"},
      {"SHIFT = down:= up 7", "7", nullptr, "[]"},
  });
}

std::string Repeated(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key + " ";
  return keys;
}

// A number is read by its value: past the largest value it is the largest value, below the
// smallest it is 0, and digits past the twelfth count only for the size. The entry keeps 400
// characters (zeros that carry no value are dropped first); a key past them says
// "insufficient memory", the number keyed so far becomes the current value, and the
// pending calculation stays.
TEST(KeySequences, NumbersOfAnyLength) {
  ExpectKeyRows({
      {"5 + 123456789012345 =", "1.23E14", nullptr, nullptr},
      {("5 + " + Repeated("1", 301) + "=").c_str(), "1.00E300", nullptr, "[]"},
      {("5 + " + Repeated("1", 400) + "=").c_str(), "1.00E300", nullptr, nullptr},
      {("5 + " + Repeated("1", 401)).c_str(), "insufficient memory", nullptr, "[]"},
      {("5 + " + Repeated("1", 401) + "=").c_str(), "1.00E300", nullptr, nullptr},
      {("5 + " + Repeated("1", 401) + "BS").c_str(), "5.00+1.00E300", nullptr, nullptr},
      {("2 * " + Repeated("1", 401) + "3 =").c_str(), "6.00", nullptr, nullptr},  // the next digit starts anew
      {(Repeated("9", 401) + "+/- =").c_str(), "−1.00E300", nullptr, nullptr},
      {(Repeated("000", 400) + "7 =").c_str(), "7.00", nullptr, nullptr},    // leading zeros carry no value
      {("0 . " + Repeated("0", 397) + "1 =").c_str(), "0.00", nullptr, nullptr},
      {("0 . " + Repeated("0", 398) + "1").c_str(), "insufficient memory", nullptr, nullptr},
      {("1 SHIFT +/- " + Repeated("9", 397) + "=").c_str(), "1.00E300", nullptr, nullptr},
      {("1 SHIFT +/- - " + Repeated("9", 397) + "=").c_str(), "0.00", nullptr, nullptr},
      {("1 SHIFT +/- " + Repeated("0", 600) + "5 =").c_str(), "100,000.00", nullptr, nullptr},
      {("1 SHIFT +/- " + Repeated("9", 399)).c_str(), "insufficient memory", nullptr, nullptr},
      {("2 * " + Repeated("1", 400) + "BS BS =").c_str(), "1.00E300", nullptr, nullptr},
  });
  // The value of a very long entry is its first digits' and its size's.
  EXPECT_EQ(RunKeys(Repeated("1", 250) + "=").Value, "x=1.11111111111e+249");
  // The refusal is a message like any other: the tape says it, and CLR brings the number back.
  EXPECT_EQ(RunKeys(Repeated("1", 401) + "CLR").Line, "1.00E300");
}

TEST(KeySequences, ExpressionLimit) {
  std::string nested = "1 +";
  for (int i = 0; i < 294; ++i) nested += " SHIFT RM";
  EXPECT_EQ(RunKeys(nested).Line, "insufficient memory");  // "1.00+" and 293 "(" fit
  EXPECT_EQ(RunKeys(nested + " SHIFT RM").Line, "(");      // the expression is gone
  EXPECT_EQ(RunKeys(nested + " CLR 2 =").Line, "2.00");
}

}  // namespace
