// Rounding of results, the rounded sums and number formatting, checked value by value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calculator/calc_state.h"
#include "calculator/number_format.h"
#include "calculator/result.h"
#include "numeric/rounded_sum.h"
#include "calculator/text.h"

namespace {

// The results are compared exactly, so the rounding may not leave even a last-bit difference. NaN
// has no sign to clamp by and becomes the positive limit.
TEST(NormalizeResult, RoundsToTwelveDigitsAndClamps) {
  struct Case {
    double In;
    double Out;
  } cases[] = {
      {2.0 / 3, 0.666666666667},
      {-2.0 / 3, -0.666666666667},
      {1.234567890125e11, 1.23456789013e11},  // half away from zero
      {1.234567890123456e15, 1.23456789012e15},
      {1e300, 1e300},
      {1.5e300, 1e300},
      {-1.5e300, -1e300},
      {5e-301, 0},
      {5e-300, 0},  // floor(log10) is -300
      {2e-290, 2e-290},  // returned unrounded
      {std::numeric_limits<double>::infinity(), 1e300},
      {-std::numeric_limits<double>::infinity(), -1e300},
      {std::nan(""), 1e300},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeResult(c.In), c.Out) << c.In;
  // EXPECT_EQ treats −0.0 and 0.0 as equal, so the sign of zero needs its own check.
  EXPECT_FALSE(std::signbit(NormalizeResult(-0.0)));
}

// What counts as noise depends on the larger operand, not on the size of the result.
TEST(RoundedSums, RemoveNoiseBelowTheTwelfthDigit) {
  // The difference 1 lies twelve powers of ten below the operands and is kept; in the next check
  // it lies thirteen below and is dropped as noise.
  EXPECT_EQ(SubtractRounded(1000000000001, 1000000000000), 1);
  EXPECT_EQ(SubtractRounded(10000000000001, 10000000000000), 0);
  EXPECT_EQ(AddRounded(0.1, 0.2), 0.3);
  // The plain double difference is about 1.00009e-12; the rounding removes that binary residue.
  EXPECT_EQ(SubtractRounded(1.000000000001, 1), 1e-12);
  EXPECT_EQ(AddRounded(5, -5), 0);
  EXPECT_EQ(SubtractRounded(7, 7), 0);
  // Overflowed sums pass through for the caller to clamp.
  EXPECT_EQ(NormalizeResult(SubtractRounded(1e300, INFINITY)), -1e300);
  // Both operands are finite here; it is their sum that overflows to infinity.
  EXPECT_EQ(NormalizeResult(AddRounded(1.7e308, 1.7e308)), 1e300);
}

// Digits and Comma go into the display mode before formatting. A nonzero Comma swaps the two
// separators, giving 1.234.567,89.
struct FormatCase {
  double Value;
  int Digits;
  int Comma;
  const char* Text;
};

// A small value that would show as zero gets more decimals until a digit appears: at two places
// 0.0007 would be 0.00, so it shows 0.001, while 0.006 already rounds to 0.01. Large values lose
// decimals to stay within twelve digits, so 1234567890.12 shows two places even at DISP 4. From
// 1e12 up, and for tiny values such as 4e-12, the form is scientific, and a mantissa that rounds
// up to 10 carries into the exponent: 9.999e15 gives 1.00E16.
TEST(FormatNumber, FixedSmallAndScientificForms) {
  const FormatCase cases[] = {
      {0, 2, 0, "0.00"},
      {-0.0, 2, 0, "0.00"},
      {0, 0, 0, "0."},
      {2.0 / 3, 2, 0, "0.67"},
      {1.0 / 3, 9, 0, "0.333333333"},
      {0.125, 2, 0, "0.13"},
      {999.999, 2, 0, "1,000.00"},
      {1e12, 2, 0, "1.00E12"},
      {123456789012, 2, 0, "123,456,789,012."},
      {1234567890.12, 4, 0, "1,234,567,890.12"},
      {1234567.891, 2, 0, "1,234,567.89"},
      {1234567.891, 2, 1, "1.234.567,89"},
      {1234.5, 2, 1, "1.234,50"},
      {0.0001, 2, 0, "0.0001"},
      {0.006, 2, 0, "0.01"},
      {0.004, 2, 0, "0.004"},
      {0.0007, 2, 0, "0.001"},
      {0.0049, 2, 0, "0.005"},
      {4e-12, 2, 0, "4.00E\u221212"},
      {1e300, 2, 0, "1.00E300"},
      {-1.5e-20, 2, 0, "\u22121.50E\u221220"},
      {1.5e12, 2, 0, "1.50E12"},
      {2.5e-13, 2, 0, "2.50E\u221213"},
      {2.5e-13, 0, 0, "3.E\u221213"},
      {9.999e15, 2, 0, "1.00E16"},
      {-1234.5, 2, 0, "\u22121,234.50"},
      {-0.004, 2, 0, "\u22120.004"},
  };
  for (const FormatCase& c : cases) {
    CalcState s;
    s.Mode.DisplayDigits = c.Digits;
    s.Mode.RadixComma = c.Comma;
    EXPECT_EQ(ToUtf8(FormatNumber(s, c.Value)), c.Text) << c.Value << " DISP " << c.Digits;
  }
}

// Values too small for the range show as plain zero without a minus sign, even when negative.
TEST(FormatNumber, ValuesOutsideTheRangeFormatAsTheirClampedValue) {
  CalcState s;
  s.Mode.DisplayDigits = 2;
  const struct {
    double Value;
    const char* Text;
  } cases[] = {
      {std::nan(""), "1.00E300"},
      {-std::numeric_limits<double>::infinity(), "\u22121.00E300"},
      {std::numeric_limits<double>::max(), "1.00E300"},  // its rounding once overflowed
      {-1.7e308, "\u22121.00E300"},
      {4.9e-324, "0.00"},
      {-2e-310, "0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(FormatNumber(s, c.Value)), c.Text) << c.Value;
}

// A font where every character is 10 pixels wide and the display is 100 pixels wide.
int TenPixels(void*, const std::u16string& t) { return static_cast<int>(t.size()) * 10; }
int HundredPixels(void*) { return 100; }

// The two limits differ: the full text must be narrower than the display, while the short form may
// fill it exactly. When neither fits, the label is given up and the value stays whole.
TEST(LabeledValues, FallBackToShortFormThenToTheValue) {
  CalcState s;
  s.host.View.DisplayTextWidth = TenPixels;
  s.host.View.DisplayWidth = HundredPixels;
  struct Case {
    const char* Full;
    const char* Value;
    const char* Shown;
  } cases[] = {
      {"pv=1.00", "1.00", "pv=1.00"},                  // 70 px
      {"irr/yr=12", "12", "irr/yr=12"},                // 90 px <= W - 1
      {"irr/yr=123", "123", "i...=123"},               // exactly W is too wide
      {"irr/yr=12345", "12345", "i...=12345"},         // short form 100 px <= W
      {"irr/yr=123456", "123456", "123456"},           // short form 110 px > W
      {"n=12345678", "12345678", "12345678"},          // one letter: short is always wider
  };
  for (const Case& c : cases) {
    std::u16string full = FromUtf8(c.Full);
    // The first letter of the label is passed separately because the short form keeps only that:
    // irr/yr= becomes i...=.
    EXPECT_EQ(ToUtf8(FitLabeledValue(s, full, full[0], FromUtf8(c.Value))), c.Shown) << c.Full;
  }
}

// The return value tells whether the label was shown: 1 with it, 0 without.
TEST(LabeledValues, PendingExpressionShowsTheValueWithoutLabel) {
  CalcState s;
  InitCalculator(s);
  EXPECT_EQ(ShowLabeledValue(s, LabelPV, 1000), 1);
  EXPECT_EQ(ToUtf8(s.MessageText), "pv=1,000.00");
  // The value, the operator and the text together stand for a keyed "2 +", so they must describe
  // the same expression.
  s.ValueStack.push_back(2);
  s.OperatorStack.push_back(u'+');
  s.ExpressionText = u"2.00+";
  EXPECT_EQ(ShowLabeledValue(s, LabelPV, 1000), 0);
  EXPECT_EQ(ToUtf8(s.MessageText), "2.00+1,000.00");
}

TEST(Messages, ShowErrorFinishesTheKeyedNumberFirst) {
  CalcState s;
  InitCalculator(s);
  // The entry state is set by hand as if 1234.5 were half keyed, with FractionDigits counting the
  // one digit after the radix, and a recall prefix is left waiting.
  s.Mode.EntryStatus = EntryKeying;
  s.NumberText = u"1234.5";
  s.FractionDigits = 1;
  s.Mode.PrefixState = PrefixRecall;
  ShowError(s, MsgInvalidInput);
  EXPECT_EQ(ToUtf8(s.MessageText), "invalid input");
  EXPECT_EQ(s.Mode.PrefixState, PrefixNone);
  EXPECT_EQ(s.XValue, 1234.5);
  // The restored line shows the finished value in display format, 1,234.50, and not the raw keyed
  // text 1234.5.
  RestoreDisplay(s);
  EXPECT_EQ(ToUtf8(s.MessageText), "1,234.50");
}

}  // namespace
