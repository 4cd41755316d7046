// The words the window shows for each key: the tooltip and the key map's letters come from
// the same tables the keyboard uses.
#include <gtest/gtest.h>

#include "calculator/text.h"
#include "keypad/key_table.h"
#include "ui/key_guide.h"

namespace {

// What the tooltip says and the key map draws come from the same tables the keys use.
TEST(KeyGuide, TooltipsAndKeyMapLetters) {
  EXPECT_EQ(ToUtf8(TooltipText(KeyPV)), "Present value (PV) \u2014 v \u00B7 SHIFT: effective rate (EFF%) \u2014 Space, then v");
  EXPECT_EQ(ToUtf8(TooltipText(KeyRM)), "Recall memory (RM) \u2014 o \u00B7 SHIFT: open parenthesis \u2014 (");
  EXPECT_EQ(ToUtf8(TooltipText(KeyEquals)), "Equals (=) \u2014 Enter or = \u00B7 SHIFT: decimal places (DISP) \u2014 Space, then =");
  EXPECT_EQ(ToUtf8(TooltipText(KeyOFF)), "Off");  // Ctrl+Q, a window command, not a key of the keypad
  for (int key = 0; key < kKeyCount; ++key) {
    EXPECT_FALSE(GuideFor(key).Function.empty()) << key;
    if (key != KeyOFF) {
      EXPECT_FALSE(KeyMapLetter(key).empty()) << key;
    }
  }
  EXPECT_EQ(ToUtf8(KeyMapLetter(KeyMultiply)), "*");
  EXPECT_EQ(ToUtf8(KeyMapShiftedLetter(KeyMultiply)), "^");
  EXPECT_EQ(ToUtf8(KeyMapLetter(KeyShift)), "Spc");
  EXPECT_EQ(ToUtf8(KeyMapShiftedLetter(KeyPV)), "");
}

}  // namespace
