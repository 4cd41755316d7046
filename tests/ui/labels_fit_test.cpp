// Labelled values measured with the real display font: the fixed widths the core uses
// without a picture (and kalvex-keys on every screen) are the font's own, and the longest
// texts fit on both screen sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "calculator/display_metrics.h"
#include "calculator/host.h"
#include "calculator/messages.h"
#include "tools/display_widths.h"
#include "tools/key_driver.h"
#include "ui/calculator_view.h"

namespace {

std::string LineAfter(const std::string& keys, int screenWidth) {
  DriverOptions options;
  options.ScreenWidth = screenWidth;
  options.ScreenHeight = screenWidth * 4 / 3;
  return RunDriverKeys(keys, options).Line;
}

TEST(LabelsFit, LongestCashFlowLabelsOnBothScreens) {
  for (int width : {240, 480}) {
    EXPECT_EQ(LineAfter("123456789012 +/- SHIFT RCL CFJ . 2", width), "cf(12)=−123,456,789,012.") << width;
    EXPECT_EQ(LineAfter("SHIFT = 9 1.123456789 SHIFT +/- - 100 +/- SHIFT RCL CFJ . 2", width),
              "cf(12)=−1.123456789E−100")
        << width;
  }
}

// A font package that changed the display font's widths would make the window fit labels
// differently from the core's tests; this is where that shows, not in an arithmetic test.
TEST(LabelsFit, FixedWidthsAreTheDisplayFontsAtTheDefaultScreen) {
  KeyDriver driver;
  std::string error;
  ASSERT_TRUE(driver.Start(error)) << error;
  const CalcState& s = driver.State();
  EXPECT_EQ(HostDisplayWidth(s), kDefaultDisplayWidth);
  for (const CharacterWidth& w : DefaultCharacterWidths()) {
    EXPECT_EQ(HostTextWidth(s, std::u16string(1, w.Character)), w.Width) << static_cast<int>(w.Character);
  }
}

// kalvex-keys measures with fixed widths unless it draws: on every screen they must be the
// font's, character for character, and the display as wide as the picture's, so that a
// labelled value fits, or does not, exactly as in the window.
TEST(LabelsFit, FixedWidthsAreTheDisplayFontsOnEveryScreen) {
  const std::pair<int, int> screens[] = {{240, 320}, {320, 240}, {240, 240}, {480, 640}, {640, 480}, {480, 480}};
  for (const auto& [width, height] : screens) {
    DriverOptions options;
    options.ScreenWidth = width;
    options.ScreenHeight = height;
    KeyDriver driver(options);
    std::string error;
    ASSERT_TRUE(driver.Start(error)) << error;
    const CalcState& s = driver.State();
    FixedDisplay fixed;
    ASSERT_TRUE(FixedDisplayFor(width, height, fixed));
    EXPECT_EQ(fixed.Width, HostDisplayWidth(s)) << width << "x" << height;
    const auto table = fixed.Scale == 1 ? SmallScreenCharacterWidths() : DefaultCharacterWidths();
    for (const CharacterWidth& w : table) {
      const std::u16string text(1, w.Character);
      EXPECT_EQ(FixedTextWidth(fixed.Scale, text), HostTextWidth(s, text)) << width << "x" << height << " "
                                                                            << static_cast<int>(w.Character);
    }
  }
}

// A character outside the tables would be counted as wide as a digit, which the font need
// not agree with: every character a labelled value can hold is in them. Labels, and numbers
// in every form (grouping, radix, minus, exponent), are what FitLabeledValue measures.
TEST(LabelsFit, EveryCharacterOfALabelledValueIsInTheTables) {
  std::u16string measured = u"0123456789.,\u2212E=";
  measured += u"...";
  for (int label = 0; label < kLabelCount; ++label) measured += RegisterLabel(label);
  for (const auto& table : {SmallScreenCharacterWidths(), DefaultCharacterWidths()}) {
    for (char16_t c : measured) {
      const bool listed = std::any_of(table.begin(), table.end(), [c](const CharacterWidth& w) { return w.Character == c; });
      EXPECT_TRUE(listed) << static_cast<int>(c);
    }
  }
}

}  // namespace
