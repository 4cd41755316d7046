// The panel's layout: nothing is cut. Columns are as wide as their widest figure and scroll
// sideways where the panel is too narrow for all of them; the status wraps onto lines.
#include <gtest/gtest.h>

#include <string>

#include "calculator/text.h"
#include "tools/key_driver.h"
#include "ui/calculator_view.h"
#include "ui/panel.h"

namespace {

// A font where every character is 5 pixels wide.
int FiveEach(std::u16string_view text) { return static_cast<int>(text.size()) * 5; }

std::u16string Joined(const std::vector<std::u16string>& lines) {
  std::u16string all;
  for (const std::u16string& l : lines) all += (all.empty() ? u"" : u" ") + l;
  return all;
}

TEST(PanelLayout, StatusWrapsWholeNeverCut) {
  const struct {
    std::u16string Text;
    int Width;
    size_t Lines;
  } cases[] = {
      {u"saved", 100, 1},
      {u"saved the schedule (361 rows) as ~/Documents/kalvex-schedule.csv", 100, 4},
      // A path longer than a line breaks where it must.
      {u"not saved: /a/very/long/folder/name/that/goes/on/and/on.csv", 60, 5},
      {u"", 100, 1},
  };
  for (const auto& c : cases) {
    const std::vector<std::u16string> lines = WrapText(c.Text, c.Width, FiveEach);
    EXPECT_EQ(lines.size(), c.Lines) << ToUtf8(c.Text);
    for (const std::u16string& l : lines) EXPECT_LE(FiveEach(l), c.Width) << ToUtf8(l);
    // Every character is there, in order; only the blanks where lines break are gone.
    std::u16string all;
    for (const std::u16string& l : lines) all += l;
    std::u16string expected;
    for (char16_t ch : c.Text) {
      if (ch != u' ') expected.push_back(ch);
    }
    std::u16string got;
    for (char16_t ch : all) {
      if (ch != u' ') got.push_back(ch);
    }
    EXPECT_EQ(got, expected) << ToUtf8(c.Text);
  }
  EXPECT_EQ(Joined(WrapText(u"one two three four", 50, FiveEach)), u"one two three four");
}

TEST(PanelLayout, ColumnsTakeTheirWidestCellAndScrollSideways) {
  Table t;
  t.Columns = {"a", "b"};
  t.Rows.resize(2);
  const ShownRows narrow = {{u"1", u"22"}, {u"333", u"4"}};
  PanelView view;
  view.Page = DeskPage::Registers;
  // Room to spare: spread over the panel, every cell fits.
  PanelLayout l = LayOutPanel(view, t, narrow, 200, 300, 1, FiveEach, 9);
  ASSERT_EQ(l.ColumnWidth.size(), 2u);
  EXPECT_GE(l.ColumnWidth[0], 15 + 2);
  EXPECT_EQ(l.TableWidth, l.TableRight - l.TableLeft);
  EXPECT_EQ(l.ScrollX, 0);
  // Too wide for the panel: the columns keep their widths and scroll, as far as the last.
  const ShownRows wide = {{std::u16string(30, u'8'), std::u16string(30, u'9')}};
  view.ScrollX = 10000;
  l = LayOutPanel(view, t, wide, 200, 300, 1, FiveEach, 9);
  EXPECT_EQ(l.ColumnWidth[0], 152);
  EXPECT_EQ(l.ColumnWidth[1], 152);
  EXPECT_EQ(l.ScrollX, l.TableWidth - (l.TableRight - l.TableLeft));
  EXPECT_EQ(l.ColumnLeft[1] + l.ColumnWidth[1], l.TableRight);
}

// With the real font at the default size: the 300,000 mortgage's schedule (totals of
// 682,632.70) fits the panel without scrolling, and every figure fits its column.
TEST(PanelLayout, TheDefaultMortgageFitsAtTheDefaultSize) {
  KeyDriver driver;
  std::string error;
  ASSERT_TRUE(driver.Start(error)) << error;
  std::vector<KeyToken> tokens;
  ASSERT_TRUE(ParseTokens("360 N 6.5 I/YR 300000 PV 0 FV PMT", tokens, error));
  for (const KeyToken& t : tokens) driver.Run(t);
  for (DeskPage page : {DeskPage::Schedule, DeskPage::Flows, DeskPage::Registers, DeskPage::Tape}) {
    PanelState p;
    p.Open = true;
    p.Page = page;
    ASSERT_TRUE(DrawPanel(p, driver.State(), kPanelBaseWidth * 2, 588, 2));
    const PanelLayout& l = p.Layout;
    EXPECT_EQ(l.TableWidth, l.TableRight - l.TableLeft) << DeskPageName(page);
    const Table t = PageTable(driver.State(), page);
    for (const TableRow& row : t.Rows) {
      for (size_t c = 0; c < row.Cells.size(); ++c) {
        const std::u16string shown = ShownCell(driver.State(), row.Cells[c]);
        EXPECT_LE(TextWidth(*p.TextFont, shown), l.ColumnWidth[c] - 2 * 2) << ToUtf8(shown);
      }
    }
  }
  // Nine decimal places are wider than the panel: the columns scroll sideways instead.
  tokens.clear();
  ASSERT_TRUE(ParseTokens("SHIFT = 9", tokens, error));
  for (const KeyToken& t : tokens) driver.Run(t);
  PanelState p;
  p.Open = true;
  p.Page = DeskPage::Schedule;
  ASSERT_TRUE(DrawPanel(p, driver.State(), kPanelBaseWidth * 2, 588, 2));
  EXPECT_GT(p.Layout.TableWidth, p.Layout.TableRight - p.Layout.TableLeft);
  ScrollPanelSideways(p, 100);
  ASSERT_TRUE(DrawPanel(p, driver.State(), kPanelBaseWidth * 2, 588, 2));
  EXPECT_EQ(p.Layout.ColumnLeft.back() + p.Layout.ColumnWidth.back(), p.Layout.TableRight);
}

}  // namespace

namespace {

// Every tab holds its whole title (the short ones where the full ones cannot all fit),
// the tabs side by side across the whole width.
TEST(PanelLayout, TabsHoldTheirTitlesWhole) {
  const PanelView view;
  for (int width : {180, 256, 400, 512, 1000}) {
    const PanelLayout l = LayOutPanel(view, Table{}, ShownRows{}, width, 300, 1, FiveEach, 9);
    EXPECT_EQ(l.Tabs[0].Left, 1) << width;
    EXPECT_EQ(l.Tabs[kDeskPageCount - 1].Right, width) << width;
    for (int i = 0; i < kDeskPageCount; ++i) {
      if (i > 0) {
        EXPECT_EQ(l.Tabs[i].Left, l.Tabs[i - 1].Right) << width;
      }
      const std::u16string_view title = TabTitle(l, static_cast<DeskPage>(i));
      if (width >= 256) {
        EXPECT_GE(l.Tabs[i].Right - l.Tabs[i].Left, FiveEach(title)) << width << " " << i;
      }
    }
    // Short titles only where the full ones do not fit.
    EXPECT_EQ(l.ShortTabTitles, width < 400) << width;
  }
}

}  // namespace
