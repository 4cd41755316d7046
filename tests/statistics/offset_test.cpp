// Statistics of data with a common offset, against references evaluated exactly outside
// this code: offset_references.py beside this file prints the table below from the keyed
// points. The results come from the sums shifted by the first point and hold twelve
// digits; from the registers' sums alone (a state file without the shifted sums) they hold
// the digits shown, or say "error: statistics".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calculator/number_format.h"
#include "calculator/text.h"
#include "support/key_tables.h"

namespace {

struct OffsetCase {
  int Data;          // index into kData: the keys that enter the points
  const char* Keys;  // the keys of the result
  double Value;      // the result to twelve significant digits
};

// clang-format off
const char* const kData[] = {
    "1000 S+ 1001 S+ 1003 S+ ",
    "100000 S+ 100001 S+ 100003 S+ ",
    "1000000001 S+ 1000000002 S+ 1000000003 S+ ",
    "10000000 S+ 10000001 S+ 10000002 S+ ",
    "1000000 S+ 1000001 S+ 1000002 S+ ",
    "123456789012 S+ 123456789013 S+ 123456789015 S+ ",
    "1.00001 SHIFT +/- - 4 S+ 1.00002 SHIFT +/- - 4 S+ 1.00004 SHIFT +/- - 4 S+ ",
    "5000000.5 +/- S+ 5000000.25 +/- S+ 5000001 +/- S+ ",
    "1 S+ 2 S+ 4 S+ ",
    "1000001 INPUT 1 S+ 1000002 INPUT 2 S+ 1000003 INPUT 4 S+ ",
    "1000000001 INPUT 2000000001 S+ 1000000002 INPUT 2000000003 S+ 1000000004 INPUT 2000000004 S+ 1000000005 INPUT 2000000009 S+ ",
    "1 INPUT 2 S+ 2 INPUT 4.5 S+ 4 INPUT 5 S+ ",
    "1000007 INPUT 9 S+ 1000007 INPUT 9 SHIFT S+ 1000001 INPUT 1 S+ 1000002 INPUT 2 S+ 1000003 INPUT 4 S+ ",
};
const OffsetCase kCases[] = {
    {0, "SHIFT 7", 1.00133333333333333333e+3},  // xbar of 1000, 1001, 1003
    {0, "SHIFT 8", 1.52752523165194666886e+0},  // sx of 1000, 1001, 1003
    {0, "SHIFT 9", 1.24721912892464712853e+0},  // population x of 1000, 1001, 1003
    {1, "SHIFT 7", 1.00001333333333333333e+5},  // xbar of 100000, 100001, 100003
    {1, "SHIFT 8", 1.52752523165194666886e+0},  // sx of 100000, 100001, 100003
    {1, "SHIFT 9", 1.24721912892464712853e+0},  // population x of 100000, 100001, 100003
    {2, "SHIFT 7", 1.00000000200000000000e+9},  // xbar of 1000000001, 1000000002, 1000000003
    {2, "SHIFT 8", 1.00000000000000000000e+0},  // sx of 1000000001, 1000000002, 1000000003
    {2, "SHIFT 9", 8.16496580927726032732e-1},  // population x of 1000000001, 1000000002, 1000000003
    {3, "SHIFT 7", 1.00000010000000000000e+7},  // xbar of 10000000, 10000001, 10000002
    {3, "SHIFT 8", 1.00000000000000000000e+0},  // sx of 10000000, 10000001, 10000002
    {3, "SHIFT 9", 8.16496580927726032732e-1},  // population x of 10000000, 10000001, 10000002
    {4, "SHIFT 7", 1.00000100000000000000e+6},  // xbar of 1000000, 1000001, 1000002
    {4, "SHIFT 8", 1.00000000000000000000e+0},  // sx of 1000000, 1000001, 1000002
    {4, "SHIFT 9", 8.16496580927726032732e-1},  // population x of 1000000, 1000001, 1000002
    {5, "SHIFT 7", 1.23456789013333333333e+11},  // xbar of 123456789012, 123456789013, 123456789015
    {5, "SHIFT 8", 1.52752523165194666886e+0},  // sx of 123456789012, 123456789013, 123456789015
    {5, "SHIFT 9", 1.24721912892464712853e+0},  // population x of 123456789012, 123456789013, 123456789015
    {6, "SHIFT 7", 1.00002333333333333333e-4},  // xbar of 0.000100001, 0.000100002, 0.000100004
    {6, "SHIFT 8", 1.52752523165194666886e-9},  // sx of 0.000100001, 0.000100002, 0.000100004
    {6, "SHIFT 9", 1.24721912892464712853e-9},  // population x of 0.000100001, 0.000100002, 0.000100004
    {7, "SHIFT 7", -5.00000058333333333333e+6},  // xbar of -5000000.5, -5000000.25, -5000001
    {7, "SHIFT 8", 3.81881307912986667216e-1},  // sx of -5000000.5, -5000000.25, -5000001
    {7, "SHIFT 9", 3.11804782231161782132e-1},  // population x of -5000000.5, -5000000.25, -5000001
    {8, "SHIFT 7", 2.33333333333333333333e+0},  // xbar of 1, 2, 4
    {8, "SHIFT 8", 1.52752523165194666886e+0},  // sx of 1, 2, 4
    {8, "SHIFT 9", 1.24721912892464712853e+0},  // population x of 1, 2, 4
    {9, "SHIFT 7 SHIFT K", 2.33333333333333333333e+0},  // ybar, (1000001, 1) (1000002, 2) (1000003, 4)
    {9, "SHIFT 8", 1.00000000000000000000e+0},  // sx, (1000001, 1) (1000002, 2) (1000003, 4)
    {9, "SHIFT 8 SHIFT K", 1.52752523165194666886e+0},  // sy, (1000001, 1) (1000002, 2) (1000003, 4)
    {9, "1000000 SHIFT 5", -6.66666666666666666667e-1},  // yest at 1000000, (1000001, 1) (1000002, 2) (1000003, 4)
    {9, "1000000 SHIFT 5 SHIFT K", 1.50000000000000000000e+0},  // m, (1000001, 1) (1000002, 2) (1000003, 4)
    {9, "3 SHIFT 4", 1.00000244444444444444e+6},  // xest at 3, (1000001, 1) (1000002, 2) (1000003, 4)
    {9, "3 SHIFT 4 SHIFT K", 9.81980506061965715697e-1},  // r, (1000001, 1) (1000002, 2) (1000003, 4)
    {9, "SHIFT 6", 1.00000242857142857143e+6},  // xw, (1000001, 1) (1000002, 2) (1000003, 4)
    {10, "SHIFT 7 SHIFT K", 2.00000000425000000000e+9},  // ybar, (1000000001, 2000000001) (1000000002, 2000000003) (1000000004, 2000000004) (1000000005, 2000000009)
    {10, "SHIFT 8", 1.82574185835055371152e+0},  // sx, (1000000001, 2000000001) (1000000002, 2000000003) (1000000004, 2000000004) (1000000005, 2000000009)
    {10, "SHIFT 8 SHIFT K", 3.40342964277702284535e+0},  // sy, (1000000001, 2000000001) (1000000002, 2000000003) (1000000004, 2000000004) (1000000005, 2000000009)
    {10, "1000000003 SHIFT 5", 2.00000000425000000000e+9},  // yest at 1000000003, (1000000001, 2000000001) (1000000002, 2000000003) (1000000004, 2000000004) (1000000005, 2000000009)
    {10, "1000000003 SHIFT 5 SHIFT K", 1.70000000000000000000e+0},  // m, (1000000001, 2000000001) (1000000002, 2000000003) (1000000004, 2000000004) (1000000005, 2000000009)
    {10, "2000000005 SHIFT 4", 1.00000000344117647059e+9},  // xest at 2000000005, (1000000001, 2000000001) (1000000002, 2000000003) (1000000004, 2000000004) (1000000005, 2000000009)
    {10, "2000000005 SHIFT 4 SHIFT K", 9.11951027335894175512e-1},  // r, (1000000001, 2000000001) (1000000002, 2000000003) (1000000004, 2000000004) (1000000005, 2000000009)
    {10, "SHIFT 6", 1.00000000300000000212e+9},  // xw, (1000000001, 2000000001) (1000000002, 2000000003) (1000000004, 2000000004) (1000000005, 2000000009)
    {11, "SHIFT 7 SHIFT K", 3.83333333333333333333e+0},  // ybar, (1, 2) (2, 4.5) (4, 5)
    {11, "SHIFT 8", 1.52752523165194666886e+0},  // sx, (1, 2) (2, 4.5) (4, 5)
    {11, "SHIFT 8 SHIFT K", 1.60727512683215916596e+0},  // sy, (1, 2) (2, 4.5) (4, 5)
    {11, "3 SHIFT 5", 4.42857142857142857143e+0},  // yest at 3, (1, 2) (2, 4.5) (4, 5)
    {11, "3 SHIFT 5 SHIFT K", 8.92857142857142857143e-1},  // m, (1, 2) (2, 4.5) (4, 5)
    {11, "4 SHIFT 4", 2.52000000000000000000e+0},  // xest at 4, (1, 2) (2, 4.5) (4, 5)
    {11, "4 SHIFT 4 SHIFT K", 8.48555291627663327107e-1},  // r, (1, 2) (2, 4.5) (4, 5)
    {11, "SHIFT 6", 2.69565217391304347826e+0},  // xw, (1, 2) (2, 4.5) (4, 5)
    {12, "SHIFT 7 SHIFT K", 2.33333333333333333333e+0},  // ybar, (1000001, 1) (1000002, 2) (1000003, 4)
    {12, "SHIFT 8", 1.00000000000000000000e+0},  // sx, (1000001, 1) (1000002, 2) (1000003, 4)
    {12, "SHIFT 8 SHIFT K", 1.52752523165194666886e+0},  // sy, (1000001, 1) (1000002, 2) (1000003, 4)
    {12, "1000000 SHIFT 5", -6.66666666666666666667e-1},  // yest at 1000000, (1000001, 1) (1000002, 2) (1000003, 4)
    {12, "1000000 SHIFT 5 SHIFT K", 1.50000000000000000000e+0},  // m, (1000001, 1) (1000002, 2) (1000003, 4)
    {12, "3 SHIFT 4", 1.00000244444444444444e+6},  // xest at 3, (1000001, 1) (1000002, 2) (1000003, 4)
    {12, "3 SHIFT 4 SHIFT K", 9.81980506061965715697e-1},  // r, (1000001, 1) (1000002, 2) (1000003, 4)
    {12, "SHIFT 6", 1.00000242857142857143e+6},  // xw, (1000001, 1) (1000002, 2) (1000003, 4)
};
// clang-format on

TEST(StatisticsOffsets, TwelveDigitsFromTheShiftedSums) {
  for (const OffsetCase& c : kCases) ExpectTwelveDigits(std::string(kData[c.Data]) + c.Keys, c.Value);
}

// The reported pairs: slope and estimate had the wrong sign, with no error.
TEST(StatisticsOffsets, TheReportedSlopeAndEstimate) {
  const std::string points = "1000001 INPUT 1 S+ 1000002 INPUT 2 S+ 1000003 INPUT 4 S+ ";
  EXPECT_EQ(RunKeys(points + "1000000 SHIFT 5").Line, "yest=\u22120.67");
  EXPECT_EQ(RunKeys(points + "1000000 SHIFT 5 SHIFT K").Line, "m=1.50");
  EXPECT_EQ(RunKeys(points + "SHIFT 8").Line, "sx=1.00");
}

// Without shifted sums that match the registers (a state file from elsewhere, a sum changed
// another way), the registers' sums answer: the digits the display shows are the
// reference's, or the result is the statistics error, never a wrong number.
TEST(StatisticsOffsets, FromTheRegistersTheDigitsShownOrTheError) {
  int errors = 0;
  int values = 0;
  for (const char* display : {"", "SHIFT = 9 "}) {
    for (const OffsetCase& c : kCases) {
      DrivenCalculator calc;
      calc.Keys(std::string(display) + kData[c.Data]);
      calc.State().Shift.Registers[0] += 1;  // no longer the registers' n
      calc.Keys(c.Keys);
      const SessionReport r = calc.Report();
      const std::string keys = std::string(display) + kData[c.Data] + c.Keys;
      // SWAP after an error exchanges x and y instead of showing a partner.
      const std::string swap = " SHIFT K";
      const std::string key = c.Keys;
      if (key.size() > swap.size() && key.compare(key.size() - swap.size(), swap.size(), swap) == 0 &&
          r.Line.find('=') == std::string::npos) {
        DrivenCalculator first;
        first.Keys(std::string(display) + kData[c.Data]);
        first.State().Shift.Registers[0] += 1;
        first.Keys(key.substr(0, key.size() - swap.size()));
        EXPECT_EQ(first.Report().Line, "error: statistics") << keys;
        ++errors;
        continue;
      }
      if (r.Line == "error: statistics") {
        ++errors;
        continue;
      }
      ++values;
      const size_t equals = r.Line.find('=');
      ASSERT_NE(equals, std::string::npos) << keys << "\n  shows " << r.Line;
      EXPECT_EQ(r.Line.substr(equals + 1), ToUtf8(FormatNumber(calc.State(), c.Value))) << keys;
    }
  }
  // Both ways are taken: ordinary data keep their digits, offset data say they cannot.
  EXPECT_GT(errors, 10);
  EXPECT_GT(values, 10);
}

// Undo puts the shifted sums back with the registers' sums, redo forward again.
TEST(StatisticsOffsets, UndoTakesBothSumsBack) {
  DrivenCalculator calc;
  calc.Keys("1000000001 S+ 1000000002 S+ 1000000003 S+");
  const StatShift before = calc.State().Shift;
  calc.Keys("1000000010 S+");
  calc.Keys("undo");
  EXPECT_EQ(std::memcmp(&calc.State().Shift, &before, sizeof before), 0);
  calc.Keys("SHIFT 8");
  EXPECT_EQ(calc.Report().Line, "sx=1.00");
  calc.Keys("redo SHIFT 9");
  EXPECT_EQ(ReportedValue(calc.Report()), 3.53553390593);  // of the four points: sqrt(12.5)
}

// CLEAR Σ starts the shifted sums anew with the registers', and the first point after it
// is the new shift.
TEST(StatisticsOffsets, ClearingStartsAnew) {
  DrivenCalculator calc;
  calc.Keys("5 S+ 9 S+ SHIFT >M 1000000001 S+ 1000000002 S+ 1000000004 S+ SHIFT 8");
  EXPECT_EQ(ReportedValue(calc.Report()), 1.52752523165);
  EXPECT_EQ(calc.State().Shift.X0, 1000000001);
}

}  // namespace
