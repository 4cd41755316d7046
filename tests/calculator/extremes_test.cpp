// Extreme inputs to the formulas that are not normalized: the current value must stay a
// finite number within ±1e300 whatever overflows inside.
#include <gtest/gtest.h>

#include "support/key_tables.h"

namespace {

TEST(Extremes, OverflowsBecomeTheLargestValue) {
  ExpectKeyRows({
      {"0 I/YR 1 SHIFT +/- 300 PMT 1 SHIFT +/- 300 N 0 FV PV", "pv=−1.00E300", "x=-1e+300"},
      {"0 I/YR 1 SHIFT +/- 300 PV 0 FV 1 SHIFT +/- - 299 +/- PMT N", "n=1.00E300", "x=1e+300"},
      {"1 SHIFT +/- 300 PV 1 SHIFT +/- 300 I/YR 1 SHIFT +/- 300 +/- PMT SHIFT FV = = =", "bal=1.00E300",
       "x=1e+300"},
  });
}

}  // namespace
