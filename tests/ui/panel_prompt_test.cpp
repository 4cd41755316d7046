// The panel's prompt (a file name, a date, a job's name) takes typed and pasted text alike:
// the first line, a tab as a space, no control characters, never past its limit, and
// bytes that are not UTF-8 refused whole.
#include <gtest/gtest.h>

#include <string>

#include "ui/panel.h"

namespace {

TEST(PanelPrompt, PastedTextIsTheFirstLineOfPrintableCharacters) {
  const struct {
    const char* Name;
    std::u16string Before;
    std::string Pasted;
    bool Taken;
    std::u16string After;
  } cases[] = {
      {"plain", u"Smith ", "mortgage", true, u"Smith mortgage"},
      {"first line only", u"", "Plant B\nsecond line\n", true, u"Plant B"},
      {"a CR LF ends it too", u"", "Plant B\r\nmore", true, u"Plant B"},
      {"a tab is a space", u"", "a\tb", true, u"a b"},
      {"controls left out", u"", std::string("a\x01" "b\x7F" "c\xC2\x9B" "d"), true, u"abcd"},
      {"outside the BMP", u"", "\xF0\x9F\x93\x88 chart", true, u"\U0001F4C8 chart"},
      {"an overlong 1 is no text", u"x", "\xC0\xB1", false, u"x"},
      {"a stray byte is no text", u"x", "ab\xFF", false, u"x"},
  };
  for (const auto& c : cases) {
    std::u16string prompt = c.Before;
    EXPECT_EQ(AddToPrompt(prompt, c.Pasted), c.Taken) << c.Name;
    EXPECT_EQ(prompt, c.After) << c.Name;
  }
}

TEST(PanelPrompt, NeverPastItsLimitNorHalfACharacter) {
  std::u16string prompt(kPromptLimit - 1, u'a');
  // A character of two UTF-16 units does not fit in the one left; the next one does.
  EXPECT_TRUE(AddToPrompt(prompt, "\xF0\x9F\x93\x88" "b"));
  EXPECT_EQ(prompt.size(), kPromptLimit - 1);
  EXPECT_TRUE(AddToPrompt(prompt, "b"));
  EXPECT_EQ(prompt.size(), kPromptLimit);
  EXPECT_EQ(prompt.back(), u'b');
}

TEST(PanelPrompt, BackspaceTakesAWholeCharacter) {
  std::u16string prompt;
  ASSERT_TRUE(AddToPrompt(prompt, "a\xF0\x9F\x93\x88"));
  EraseFromPrompt(prompt);
  EXPECT_EQ(prompt, u"a");
  EraseFromPrompt(prompt);
  EraseFromPrompt(prompt);
  EXPECT_EQ(prompt, u"");
}

}  // namespace
