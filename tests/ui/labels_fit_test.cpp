// Labelled values measured with the real display font: the fixed widths the core uses
// without a picture are the font's own, and the longest texts fit on both screen sizes.
#include <gtest/gtest.h>

#include <string>

#include "calculator/display_metrics.h"
#include "calculator/host.h"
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

}  // namespace
