// Statistics keyed as a user would: sums, means, deviations, estimates and the SWAP pair.
#include <gtest/gtest.h>

#include <string>

#include "support/key_tables.h"

namespace {

const std::string kOneVariable = "2 S+ 4 S+ 4 S+ 4 S+ 5 S+ 5 S+ 7 S+ 9 S+ ";
const std::string kPairs = "1 INPUT 2 S+ 2 INPUT 4 S+ 3 INPUT 6 S+ 4 INPUT 8 S+ ";

TEST(Statistics, OneVariableData) {
  ExpectKeyRows({
      {"2 S+", "1.00", "x=1", "[]"},
      {kOneVariable, "8.00", "x=8", "[]"},
      {kOneVariable + "SHIFT 7", "xbar=5.00", "x=5", "[]"},
      {kOneVariable + "SHIFT 8", "sx=2.14", "x=2.1380899353", "[]"},
      {kOneVariable + "SHIFT 9", "σx=2.00", "x=2", "[]"},
      {kOneVariable + "10 SHIFT 4", "error: statistics", nullptr, "[]"},
      {kOneVariable + "SHIFT 6", "error: statistics", nullptr, "[]"},
      {kOneVariable + "STATS 5", "40.00", "x=40", "[]"},
      {"5 S+ SHIFT 8", "error: statistics", nullptr, "[]"},
      {"5 S+ SHIFT 9", "σx=0.00", "x=0", "[]"},
  });
}

TEST(Statistics, TwoVariableDataWithPartners) {
  ExpectKeyRows({
      {kPairs + "SHIFT 7", "xbar=2.50", "x=2.5", "[STAT]"},
      {kPairs + "SHIFT 7 SHIFT K", "ybar=5.00", "x=5", "[STAT]"},
      {kPairs + "SHIFT 7 SHIFT K SHIFT K", "xbar=2.50", "x=2.5", "[STAT]"},
      {kPairs + "SHIFT 7 SHIFT", "xbar=2.50", nullptr, "[SHIFT,STAT]"},
      {kPairs + "SHIFT 7 5", "5", nullptr, "[]"},  // any other key ends the pair
      {kPairs + "SHIFT 7 RCL RCL SHIFT K", "2.50", "x=2.5", "[]"},
      {kPairs + "5 SHIFT 5", "yest=10.00", "x=10", "[STAT]"},
      {kPairs + "5 SHIFT 5 SHIFT K", "m=2.00", "x=2", "[STAT]"},
      {kPairs + "10 SHIFT 4", "xest=5.00", "x=5", "[STAT]"},
      {kPairs + "10 SHIFT 4 SHIFT K", "r=1.00", "x=1", "[STAT]"},
      {kPairs + "SHIFT 8 SHIFT K", "sy=2.58", nullptr, "[STAT]"},
      {kPairs + "STATS 4", "4.00", "x=4", "[]"},
      {kPairs + "STATS 9", "60.00", "x=60", "[]"},
      {"10 INPUT 1 S+ 20 INPUT 3 S+ SHIFT 6", "xw=17.50", "x=17.5", "[]"},
  });
}

// The registers' squares are rounded to twelve digits, and their differences would leave
// data like 10000000, 10000001, 10000002 no spread (or a negative one); the deviations come
// from the sums shifted by the first point instead.
TEST(Statistics, RoundedSquaresAndRemovedPoints) {
  ExpectKeyRows({
      {"10000000 S+ 10000001 S+ 10000002 S+ SHIFT 8", "sx=1.00", "x=1", "[]"},
      {"10000000 S+ 10000001 S+ 10000002 S+ SHIFT 9", "σx=0.82", "x=0.816496580928", "[]"},
      {"1000000 S+ 1000001 S+ 1000002 S+ SHIFT 8", "sx=1.00", "x=1", "[]"},
      {"1000000 S+ 1000001 S+ 1000002 S+ SHIFT 9", "σx=0.82", "x=0.816496580928", "[]"},
      {"SHIFT S+", "0.00", "x=0", "[]"},
      {"3 INPUT SHIFT S+", "0.00", "x=0", "[]"},  // the INPUT value is dropped
      {"5 S+ 5 SHIFT S+ STATS 4", "0.00", "x=0", "[]"},
      {"5 S+ 7 S+ 7 SHIFT S+ STATS 6", "0.00", "x=0", "[]"},
      {kPairs + "SHIFT >M STATS 4", "0.00", "x=0", "[]"},
      {"SHIFT 7", "empty list", nullptr, "[]"},
      {"SHIFT 9", "empty list", nullptr, "[]"},
      {"5 + S+", "invalid input", nullptr, "[]"},
      // The squares overflow the registers' sums, but the points lie at no distance from the
      // first one.
      {"1 SHIFT +/- 300 S+ SHIFT 9", "σx=0.00", "x=0", "[]"},
      {"1 SHIFT +/- 300 S+ 1 SHIFT +/- 300 S+ SHIFT 8", "sx=0.00", "x=0", "[]"},
      // ... and where the distances square beyond the doubles too, a clear error instead of a
      // wrong deviation.
      {"1 SHIFT +/- 300 S+ 1 S+ SHIFT 8", "error: statistics", nullptr, "[]"},
  });
}

}  // namespace
