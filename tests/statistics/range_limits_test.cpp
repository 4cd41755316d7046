// Statistics of data near the ends of the calculator's range: every result is either right
// to twelve significant digits or the statistics error, never a wrong number. The squares
// and products in the sums are kept within 1E-300 to 1E300, and the distances from the first
// point are squared in doubles, so data whose squares leave both ranges can no longer be
// read from them (only their means can); data whose squares stay inside but whose sums
// multiplied together do not are still computed. The references are
// exact, from the keyed points: limit_references.py beside this file prints the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/key_tables.h"

namespace {

struct LimitCase {
  int Data;            // index into kData: the keys that enter the points
  const char* Keys;    // the keys of the result
  const char* Line;    // the message expected, or nullptr for a value
  double Value;        // the value expected when Line is nullptr
};

// clang-format off
const char* const kData[] = {
    "1 SHIFT +/- 140 INPUT 3 SHIFT +/- 100 S+ 2 SHIFT +/- 140 INPUT 5 SHIFT +/- 100 S+ 4 SHIFT +/- 140 INPUT 6 SHIFT +/- 100 S+ ",
    "1 SHIFT +/- 149 INPUT 2 SHIFT +/- 149 S+ 2 SHIFT +/- 149 INPUT 3 SHIFT +/- 149 S+ 3 SHIFT +/- 149 INPUT 7 SHIFT +/- 149 S+ ",
    "1 SHIFT +/- - 140 INPUT 3 SHIFT +/- - 141 S+ 2 SHIFT +/- - 140 INPUT 5 SHIFT +/- - 141 S+ 4 SHIFT +/- - 140 INPUT 6 SHIFT +/- - 141 S+ ",
    "1 SHIFT +/- 140 INPUT 3 SHIFT +/- - 140 S+ 2 SHIFT +/- 140 INPUT 5 SHIFT +/- - 140 S+ 4 SHIFT +/- 140 INPUT 6 SHIFT +/- - 140 S+ ",
    "1 SHIFT +/- - 140 INPUT 3 SHIFT +/- 140 S+ 2 SHIFT +/- - 140 INPUT 5 SHIFT +/- 140 S+ 4 SHIFT +/- - 140 INPUT 6 SHIFT +/- 140 S+ ",
    "1 INPUT 2 S+ 2 INPUT 4.5 S+ 4 INPUT 5 S+ ",
    "1 SHIFT +/- 300 INPUT 1 SHIFT +/- 300 S+ 1 INPUT 2 S+ ",
    "1 SHIFT +/- 200 S+ 3 S+ ",
    "1 SHIFT +/- 151 S+ 1 SHIFT +/- 151 +/- S+ ",
    "1 SHIFT +/- - 160 S+ 2 SHIFT +/- - 160 S+ ",
    "1 SHIFT +/- - 160 INPUT 1 SHIFT +/- - 160 S+ 2 SHIFT +/- - 160 INPUT 3 SHIFT +/- - 160 S+ ",
    "1 SHIFT +/- 200 INPUT 1 SHIFT +/- 200 S+ 1 SHIFT +/- 200 INPUT 1 SHIFT +/- 200 SHIFT S+ 1 INPUT 2 S+ 2 INPUT 4.5 S+ 4 INPUT 5 S+ ",
    "1 SHIFT +/- 200 INPUT 1 SHIFT +/- 200 S+ 1 SHIFT +/- 200 INPUT 1 SHIFT +/- 200 S+ 1 SHIFT +/- 200 INPUT 1 SHIFT +/- 200 SHIFT S+ 1 INPUT 2 S+ 2 INPUT 4.5 S+ 4 INPUT 5 S+ ",
};
const LimitCase kCases[] = {
    {0, "SHIFT 7", nullptr, 2.33333333333333333333e+140},  // xbar, x near 1E140, y near 1E100
    {0, "SHIFT 7 SHIFT K", nullptr, 4.66666666666666666667e+100},  // ybar, x near 1E140, y near 1E100
    {0, "SHIFT 8", nullptr, 1.52752523165194666886e+140},  // sx, x near 1E140, y near 1E100
    {0, "SHIFT 8 SHIFT K", nullptr, 1.52752523165194666886e+100},  // sy, x near 1E140, y near 1E100
    {0, "SHIFT 9", nullptr, 1.24721912892464712853e+140},  // population x, x near 1E140, y near 1E100
    {0, "3 SHIFT +/- 140 SHIFT 5", nullptr, 5.28571428571428571429e+100},  // yest, x near 1E140, y near 1E100
    {0, "3 SHIFT +/- 140 SHIFT 5 SHIFT K", nullptr, 9.28571428571428571429e-41},  // m, x near 1E140, y near 1E100
    {0, "4 SHIFT +/- 100 SHIFT 4", nullptr, 1.61538461538461538462e+140},  // xest, x near 1E140, y near 1E100
    {0, "4 SHIFT +/- 100 SHIFT 4 SHIFT K", nullptr, 9.28571428571428571429e-1},  // r, x near 1E140, y near 1E100
    {0, "SHIFT 6", nullptr, 2.64285714285714285714e+140},  // xw, x near 1E140, y near 1E100
    {1, "SHIFT 7", nullptr, 2.00000000000000000000e+149},  // xbar, x and y just below 1E150
    {1, "SHIFT 7 SHIFT K", nullptr, 4.00000000000000000000e+149},  // ybar, x and y just below 1E150
    {1, "SHIFT 8", nullptr, 1.00000000000000000000e+149},  // sx, x and y just below 1E150
    {1, "SHIFT 8 SHIFT K", nullptr, 2.64575131106459059050e+149},  // sy, x and y just below 1E150
    {1, "SHIFT 9", nullptr, 8.16496580927726032732e+148},  // population x, x and y just below 1E150
    {1, "2.5 SHIFT +/- 149 SHIFT 5", nullptr, 5.25000000000000000000e+149},  // yest, x and y just below 1E150
    {1, "2.5 SHIFT +/- 149 SHIFT 5 SHIFT K", nullptr, 2.50000000000000000000e+0},  // m, x and y just below 1E150
    {1, "4 SHIFT +/- 149 SHIFT 4", nullptr, 2.00000000000000000000e+149},  // xest, x and y just below 1E150
    {1, "4 SHIFT +/- 149 SHIFT 4 SHIFT K", nullptr, 9.44911182523068068036e-1},  // r, x and y just below 1E150
    {1, "SHIFT 6", nullptr, 2.41666666666666666667e+149},  // xw, x and y just below 1E150
    {2, "SHIFT 7", nullptr, 2.33333333333333333333e-140},  // xbar, x near 1E-140, y near 1E-141
    {2, "SHIFT 7 SHIFT K", nullptr, 4.66666666666666666667e-141},  // ybar, x near 1E-140, y near 1E-141
    {2, "SHIFT 8", nullptr, 1.52752523165194666886e-140},  // sx, x near 1E-140, y near 1E-141
    {2, "SHIFT 8 SHIFT K", nullptr, 1.52752523165194666886e-141},  // sy, x near 1E-140, y near 1E-141
    {2, "SHIFT 9", nullptr, 1.24721912892464712853e-140},  // population x, x near 1E-140, y near 1E-141
    {2, "3 SHIFT +/- - 140 SHIFT 5", nullptr, 5.28571428571428571429e-141},  // yest, x near 1E-140, y near 1E-141
    {2, "3 SHIFT +/- - 140 SHIFT 5 SHIFT K", nullptr, 9.28571428571428571429e-2},  // m, x near 1E-140, y near 1E-141
    {2, "4 SHIFT +/- - 141 SHIFT 4", nullptr, 1.61538461538461538462e-140},  // xest, x near 1E-140, y near 1E-141
    {2, "4 SHIFT +/- - 141 SHIFT 4 SHIFT K", nullptr, 9.28571428571428571429e-1},  // r, x near 1E-140, y near 1E-141
    {2, "SHIFT 6", nullptr, 2.64285714285714285714e-140},  // xw, x near 1E-140, y near 1E-141
    {3, "SHIFT 7", nullptr, 2.33333333333333333333e+140},  // xbar, x near 1E140, y near 1E-140
    {3, "SHIFT 7 SHIFT K", nullptr, 4.66666666666666666667e-140},  // ybar, x near 1E140, y near 1E-140
    {3, "SHIFT 8", nullptr, 1.52752523165194666886e+140},  // sx, x near 1E140, y near 1E-140
    {3, "SHIFT 8 SHIFT K", nullptr, 1.52752523165194666886e-140},  // sy, x near 1E140, y near 1E-140
    {3, "SHIFT 9", nullptr, 1.24721912892464712853e+140},  // population x, x near 1E140, y near 1E-140
    {3, "3 SHIFT +/- 140 SHIFT 5", nullptr, 5.28571428571428571429e-140},  // yest, x near 1E140, y near 1E-140
    {3, "3 SHIFT +/- 140 SHIFT 5 SHIFT K", nullptr, 9.28571428571428571429e-281},  // m, x near 1E140, y near 1E-140
    {3, "4 SHIFT +/- - 140 SHIFT 4", nullptr, 1.61538461538461538462e+140},  // xest, x near 1E140, y near 1E-140
    {3, "4 SHIFT +/- - 140 SHIFT 4 SHIFT K", nullptr, 9.28571428571428571429e-1},  // r, x near 1E140, y near 1E-140
    {3, "SHIFT 6", nullptr, 2.64285714285714285714e+140},  // xw, x near 1E140, y near 1E-140
    {4, "SHIFT 7", nullptr, 2.33333333333333333333e-140},  // xbar, x near 1E-140, y near 1E140
    {4, "SHIFT 7 SHIFT K", nullptr, 4.66666666666666666667e+140},  // ybar, x near 1E-140, y near 1E140
    {4, "SHIFT 8", nullptr, 1.52752523165194666886e-140},  // sx, x near 1E-140, y near 1E140
    {4, "SHIFT 8 SHIFT K", nullptr, 1.52752523165194666886e+140},  // sy, x near 1E-140, y near 1E140
    {4, "SHIFT 9", nullptr, 1.24721912892464712853e-140},  // population x, x near 1E-140, y near 1E140
    {4, "3 SHIFT +/- - 140 SHIFT 5", nullptr, 5.28571428571428571429e+140},  // yest, x near 1E-140, y near 1E140
    {4, "3 SHIFT +/- - 140 SHIFT 5 SHIFT K", nullptr, 9.28571428571428571429e+279},  // m, x near 1E-140, y near 1E140
    {4, "4 SHIFT +/- 140 SHIFT 4", nullptr, 1.61538461538461538462e-140},  // xest, x near 1E-140, y near 1E140
    {4, "4 SHIFT +/- 140 SHIFT 4 SHIFT K", nullptr, 9.28571428571428571429e-1},  // r, x near 1E-140, y near 1E140
    {4, "SHIFT 6", nullptr, 2.64285714285714285714e-140},  // xw, x near 1E-140, y near 1E140
    {5, "1 SHIFT +/- 300 SHIFT 5", nullptr, 8.92857142857142857143e+299},  // yest at 1E300, ordinary data
    {5, "5 SHIFT +/- 299 SHIFT 4", nullptr, 5.60000000000000000000e+299},  // xest at 5E299, ordinary data
    {6, "5 SHIFT 5", "error: statistics", 0.0},  // yest (and m with it), (1E300, 1E300) and (1, 2)
    {6, "5 SHIFT 4", "error: statistics", 0.0},  // xest (and r), (1E300, 1E300) and (1, 2)
    {6, "SHIFT 8", "error: statistics", 0.0},  // sx, (1E300, 1E300) and (1, 2)
    {6, "SHIFT 9", "error: statistics", 0.0},  // population x, (1E300, 1E300) and (1, 2)
    {6, "SHIFT 6", "error: statistics", 0.0},  // xw, (1E300, 1E300) and (1, 2)
    {6, "SHIFT 7", nullptr, 5.00000000000000000000e+299},  // xbar, (1E300, 1E300) and (1, 2)
    {6, "SHIFT 7 SHIFT K", nullptr, 5.00000000000000000000e+299},  // ybar, (1E300, 1E300) and (1, 2)
    {7, "SHIFT 7", nullptr, 5.00000000000000000000e+199},  // xbar, 1E200 and 3
    {7, "SHIFT 8", "error: statistics", 0.0},  // sx, 1E200 and 3
    {7, "SHIFT 9", "error: statistics", 0.0},  // population x, 1E200 and 3
    {8, "SHIFT 7", nullptr, 0.0},  // xbar, 1E151 and -1E151
    {8, "SHIFT 8", nullptr, 1.41421356237309504880e+151},  // sx, 1E151 and -1E151
    {8, "SHIFT 9", nullptr, 1.00000000000000000000e+151},  // population x, 1E151 and -1E151
    {9, "SHIFT 7", nullptr, 1.50000000000000000000e-160},  // xbar, 1E-160 and 2E-160
    {9, "SHIFT 8", "error: statistics", 0.0},  // sx, 1E-160 and 2E-160
    {9, "SHIFT 9", "error: statistics", 0.0},  // population x, 1E-160 and 2E-160
    {10, "SHIFT 6", "error: statistics", 0.0},  // xw, products below 1E-300
    {10, "5 SHIFT 5", "error: statistics", 0.0},  // yest, products below 1E-300
    {11, "3 SHIFT 5", nullptr, 4.42857142857142857143e+0},  // yest after a point of 1E200 added and taken out
    {12, "3 SHIFT 5", "error: statistics", 0.0},  // yest with one of two points of 1E200 still in
};
// clang-format on

TEST(StatisticsLimits, RightValueOrTheStatisticsError) {
  for (const LimitCase& c : kCases) {
    std::string keys = std::string(kData[c.Data]) + c.Keys;
    if (c.Line) {
      EXPECT_EQ(RunKeys(keys).Line, c.Line) << keys;
    } else {
      ExpectTwelveDigits(keys, c.Value);
    }
  }
}

}  // namespace
