// The schedule page's buttons and prompts as the window's handlers run them, without a
// window: a click on a button of the page as last laid out, typed keys while the panel asks
// for a date or a file name. The settings they change are the ones the desk's table and the
// PDF use; a date that is no date is refused and nothing changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/window_events.h"
#include "platform/private_folders.h"
#include "support/key_tables.h"

namespace {

namespace fs = std::filesystem;

class PanelSchedule : public PrivateFolders {
 protected:
  void SetUp() override {
    PrivateFolders::SetUp();
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    fs::create_directory(Root / "bin");
    setenv("PATH", (Root.string() + "/bin:/usr/bin:/bin").c_str(), 1);
    app_.Panel.Open = true;
    app_.Panel.Page = DeskPage::Schedule;
    RunTokens(app_.Session, "360 N 6.5 I/YR 300000 PV 0 FV PMT");
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    PrivateFolders::TearDown();
  }
  // Clicks the button as the panel last drew it; false when the page has none.
  bool Click(PanelButton button) {
    EXPECT_TRUE(DrawPanel(app_.Panel, app_.State, kPanelBaseWidth * 2, 588, 2));
    for (const PanelButtonPlace& b : app_.Panel.Layout.Buttons) {
      if (b.Button != button) continue;
      OnPanelClick(app_, (b.Rect.Left + b.Rect.Right) / 2, (b.Rect.Top + b.Rect.Bottom) / 2);
      return true;
    }
    return false;
  }
  void Type(const std::string& text) {
    for (char c : text) PanelTakesKey(app_, {.Kind = WindowEventKind::KeyTyped, .Character = static_cast<char32_t>(c)});
  }
  void Press(WindowKey key) { PanelTakesKey(app_, {.Kind = WindowEventKind::KeyTyped, .Key = key}); }
  // lp's answer, as the window takes it once the sender posts it.
  void Printed() {
    app_.Printer.Wait();
    OnPrinted(app_, {.Kind = WindowEventKind::Printed});
  }
  void Erase() {
    while (!app_.Panel.Prompt.empty()) Press(WindowKey::Backspace);
  }

  Application app_;
  std::string savedPath_;
};

TEST_F(PanelSchedule, EveryButtonIsOnThePage) {
  EXPECT_TRUE(DrawPanel(app_.Panel, app_.State, kPanelBaseWidth * 2, 588, 2));
  // None is left out for want of room: they wrap onto a second row.
  EXPECT_EQ(app_.Panel.Layout.Buttons.size(), PageSpec(DeskPage::Schedule).Buttons.size());
  for (const PanelButtonPlace& b : app_.Panel.Layout.Buttons) {
    EXPECT_GE(b.Rect.Top, app_.Panel.Layout.ButtonsTop);
    EXPECT_LE(b.Rect.Bottom, 588);
    EXPECT_LE(b.Rect.Right, kPanelBaseWidth * 2);
  }
}

TEST_F(PanelSchedule, TheButtonsSetTheScheduleAndTheDateIsTyped) {
  ASSERT_TRUE(Click(PanelButton::FirstDate));
  EXPECT_TRUE(app_.Panel.Prompting);
  Type("2023-02-29");
  Press(WindowKey::Enter);
  EXPECT_TRUE(app_.Panel.Prompting);  // still asking
  EXPECT_TRUE(app_.Panel.StatusIsError);
  EXPECT_EQ(app_.Panel.Status, "not a date: 2023-02-29 (year-month-day, as 2025-01-31, from 1900 to 8999)");
  EXPECT_FALSE(app_.Panel.Schedule.FirstDate);
  Erase();
  Type("2024-01-31");
  Press(WindowKey::Enter);
  EXPECT_FALSE(app_.Panel.Prompting);
  ASSERT_TRUE(app_.Panel.Schedule.FirstDate);
  EXPECT_EQ(IsoDateText(*app_.Panel.Schedule.FirstDate), "2024-01-31");
  EXPECT_EQ(app_.Panel.Status, "first payment on 2024-01-31: each row has its date");

  ASSERT_TRUE(Click(PanelButton::CloseBalance));
  ASSERT_TRUE(Click(PanelButton::CalendarYears));
  ASSERT_TRUE(Click(PanelButton::YearView));
  EXPECT_TRUE(app_.Panel.Schedule.CloseBalance);
  EXPECT_EQ(app_.Panel.Schedule.Years, ScheduleYears::Calendar);
  EXPECT_TRUE(app_.Panel.Schedule.YearView);
  // The page is the year view of the dated, closed schedule: 2024 to 2053 and the total.
  const Table t = PageTable(app_.State, DeskPage::Schedule, app_.Panel.Schedule);
  ASSERT_EQ(t.Rows.size(), 31u);
  EXPECT_EQ(t.Rows[0].Cells[0].Text, "2024");
  EXPECT_EQ(t.Rows[29].Cells[7].Number, 0.0);
  // The toggles look pressed.
  EXPECT_TRUE(DrawPanel(app_.Panel, app_.State, kPanelBaseWidth * 2, 588, 2));
  for (const PanelButtonPlace& b : app_.Panel.Layout.Buttons) {
    const bool toggle = b.Button == PanelButton::CloseBalance || b.Button == PanelButton::CalendarYears ||
                        b.Button == PanelButton::YearView || b.Button == PanelButton::FirstDate;
    EXPECT_EQ(b.On, toggle);
  }
  // Enter on nothing takes the dates away; Esc leaves them as they were.
  ASSERT_TRUE(Click(PanelButton::FirstDate));
  EXPECT_EQ(app_.Panel.Prompt, u"2024-01-31");
  Type("x");
  Press(WindowKey::Escape);
  EXPECT_EQ(IsoDateText(*app_.Panel.Schedule.FirstDate), "2024-01-31");
  ASSERT_TRUE(Click(PanelButton::FirstDate));
  Erase();
  Press(WindowKey::Enter);
  EXPECT_FALSE(app_.Panel.Schedule.FirstDate);
  EXPECT_EQ(app_.Panel.Status, "the schedule has no dates now");
}

TEST_F(PanelSchedule, ThePdfButtonNamesTheFileAndPrintSaysWhatLpAnswered) {
  ASSERT_TRUE(Click(PanelButton::CloseBalance));
  ASSERT_TRUE(Click(PanelButton::Pdf));
  EXPECT_TRUE(app_.Panel.Prompting);
  EXPECT_EQ(app_.Panel.Asks, PanelState::Asking::PdfFile);
  Erase();
  const std::string file = (Root / "loan").string();  // ".pdf" is added
  Type(file);
  Press(WindowKey::Enter);
  EXPECT_FALSE(app_.Panel.Prompting) << app_.Panel.Status;
  std::ifstream pdf(file + ".pdf", std::ios::binary);
  std::string head(5, '\0');
  pdf.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  EXPECT_EQ(app_.Panel.Status, "saved the schedule as PDF: " + file + ".pdf");

  // No printer set up: said, as an error.
  const fs::path lp = Root / "bin" / "lp";
  std::ofstream(lp) << "#!/bin/sh\ncat >/dev/null\necho 'lp: Error - No default destination.' >&2\nexit 1\n";
  fs::permissions(lp, fs::perms::owner_all);
  ASSERT_TRUE(Click(PanelButton::Print));
  EXPECT_EQ(app_.Panel.Status, "sending to the printer\u2026");
  Printed();
  EXPECT_TRUE(app_.Panel.StatusIsError);
  EXPECT_EQ(app_.Panel.Status, "not printed: no printer is set up (lp: Error - No default destination.)");
  std::ofstream(lp) << "#!/bin/sh\ncat > '" << (Root / "printed").string() << "'\necho 'request id is P-2 (1 file(s))'\n";
  ASSERT_TRUE(Click(PanelButton::Print));
  Printed();
  EXPECT_FALSE(app_.Panel.StatusIsError);
  EXPECT_EQ(app_.Panel.Status, "sent to the printer: request id is P-2 (1 file(s))");
  EXPECT_GT(fs::file_size(Root / "printed"), 1000u);
}

}  // namespace
