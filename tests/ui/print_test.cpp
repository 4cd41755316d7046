// Printed pages: the layout apart from drawing (column heads on every page, figures
// right-aligned, a table too wide set smaller, the note after the last row), the paper by
// the locale, and the PDF itself read back with pdftotext and pdfinfo: every row's text on
// its page, the header on each page, and as many pages as the rows need.
#include <gtest/gtest.h>

#include "platform/drawing.h"

#include <cstdio>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/locale_text.h"
#include "support/key_tables.h"
#include "ui/print_layout.h"
#include "ui/print_pdf.h"

namespace {

double FiveEach(std::string_view text, double size, bool) { return static_cast<double>(text.size()) * size * 0.5; }

PrintInput Rows(int count, size_t columns) {
  PrintInput in;
  in.Title = "title";
  in.HeaderLines = {"inputs", "made"};
  for (size_t c = 0; c < columns; ++c) in.Columns.push_back({.Text = "head" + std::to_string(c), .Right = c > 0});
  for (int r = 0; r < count; ++r) {
    in.Kinds.push_back(RowKind::Plain);
    std::vector<PrintCell>& cells = in.Rows.emplace_back();
    for (size_t c = 0; c < columns; ++c) cells.push_back({.Text = std::to_string(r) + "." + std::to_string(c), .Right = c > 0});
  }
  return in;
}

std::vector<std::string> TextsOf(const PrintedPage& page) {
  std::vector<std::string> texts;
  for (const PrintedText& t : page.Texts) texts.push_back(t.Text);
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(PrintLayout, EveryPageHasTheHeaderTheColumnHeadsAndItsNumber) {
  const int perPage = PrintRowsPerPage(841.8898, 2);
  // The page's height less the margins, the title, two header lines and the column heads,
  // in rows of 12 points: (841.89 - 40 - 96) / 12.
  EXPECT_EQ(perPage, 58);
  EXPECT_EQ(PrintRowsPerPage(792, 2), 54);
  const PrintInput in = Rows(2 * perPage + 1, 3);
  const std::vector<PrintedPage> pages = LayOutPrint(in, FiveEach);
  ASSERT_EQ(pages.size(), 3u);
  int row = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> texts = TextsOf(pages[p]);
    for (const char* text : {"title", "inputs", "made", "head0", "head1", "head2"}) EXPECT_TRUE(Has(texts, text)) << p;
    EXPECT_TRUE(Has(texts, "page " + std::to_string(p + 1) + " of 3"));
    // Its rows, in order, each cell in its column: figures right-aligned at the column's end.
    double right = 0;
    for (const PrintedText& t : pages[p].Texts) {
      if (t.Text == std::to_string(row) + ".2") {
        EXPECT_TRUE(t.RightAligned);
        if (right == 0) right = t.X;
        EXPECT_EQ(t.X, right);
        ++row;
      }
    }
  }
  EXPECT_EQ(row, 2 * perPage + 1);
}

TEST(PrintLayout, ATableTooWideIsSetSmallerAndTheNoteFollows) {
  PrintInput wide = Rows(3, 12);
  for (std::vector<PrintCell>& cells : wide.Rows) cells[5].Text = std::string(70, '8');
  const std::vector<PrintedPage> pages = LayOutPrint(wide, FiveEach);
  double rightmost = 0;
  for (const PrintedText& t : pages[0].Texts) {
    if (t.Text.rfind("head", 0) == 0 || t.Text.find('.') != std::string::npos || t.Text[0] == '8') {
      EXPECT_LT(t.Size, kPrintTextSize);
      EXPECT_GE(t.Size, kPrintLeastTextSize);
      rightmost = std::max(rightmost, t.RightAligned ? t.X : t.X + FiveEach(t.Text, t.Size, false));
    }
  }
  EXPECT_LE(rightmost, wide.Width - kPrintMargin + 0.001);
  // A note on a full last page goes on a page of its own.
  PrintInput full = Rows(PrintRowsPerPage(841.8898, 2), 2);
  full.Note = "why the table is as it is";
  const std::vector<PrintedPage> withNote = LayOutPrint(full, FiveEach);
  ASSERT_EQ(withNote.size(), 2u);
  EXPECT_TRUE(Has(TextsOf(withNote[1]), "why the table is as it is"));
  EXPECT_FALSE(Has(TextsOf(withNote[0]), "why the table is as it is"));
}

TEST(Paper, LetterWhereTheLocaleSaysSo) {
  const struct {
    const char* Name;
    PaperSize Paper;
  } cases[] = {{"en_US.UTF-8", PaperSize::Letter}, {"fr_CA.UTF-8", PaperSize::Letter}, {"es_MX", PaperSize::Letter},
               {"en_PH.UTF-8@x", PaperSize::Letter}, {"en_GB.UTF-8", PaperSize::A4},  {"de_DE@euro", PaperSize::A4},
               {"C", PaperSize::A4},                {"POSIX", PaperSize::A4},        {"", PaperSize::A4},
               {"en_AU.UTF-8", PaperSize::A4}};
  for (const auto& c : cases) EXPECT_EQ(PaperForLocaleName(c.Name), c.Paper) << c.Name;
}

// ---- The PDF read back. ----

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

class PrintedPdf : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"LC_ALL", "LANG", "LC_PAPER", "LC_TIME"}) unsetenv(v);
    // Each test runs as a process of its own, side by side with the others.
    path_ = testing::TempDir() + "kalvex-print-test-" + std::to_string(getpid()) + ".pdf";
  }
  void TearDown() override { std::remove(path_.c_str()); }
  // The PDF of the page for these keys, written out; false if it could not be made.
  bool Make(const std::string& keys, DeskPage page, const ScheduleOptions& options, bool chart = false,
            const std::string& job = {}) {
    calculator_.Keys(keys);
    std::vector<uint8_t> pdf;
    std::string why;
    if (!PagePdf(calculator_.State(), page, options, pdf, &why, chart, job)) {
      ADD_FAILURE() << why;
      return false;
    }
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()),
                                                  static_cast<std::streamsize>(pdf.size()));
    return true;
  }
  int Pages() {
    const std::string info = Output("pdfinfo '" + path_ + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }
  // The text of each page, as pdftotext lays it out.
  std::vector<std::string> PageTexts() {
    const std::string text = Output("pdftotext -layout '" + path_ + "' -");
    std::vector<std::string> pages;
    size_t at = 0;
    for (size_t end = text.find('\f'); end != std::string::npos; at = end + 1, end = text.find('\f', at)) {
      pages.push_back(text.substr(at, end - at));
    }
    return pages;
  }
  // Every row's cells, in order on one line, the rows in order through the pages.
  void ExpectEveryRow(DeskPage page, const ScheduleOptions& options) {
    const Table t = PageTable(calculator_.State(), page, options);
    std::string all;
    for (const std::string& p : PageTexts()) all += p;
    size_t at = 0;
    for (const TableRow& row : t.Rows) {
      const size_t lineEnd = all.find('\n', at);
      ASSERT_NE(lineEnd, std::string::npos) << "rows left over from " << ToTsv({.Columns = {}, .Rows = {row}, .Note = {}});
      size_t found = std::string::npos;
      // The row's first cell, then the others after it on the same line.
      for (size_t line = at; line < all.size(); line = all.find('\n', line) + 1) {
        const std::string text = all.substr(line, all.find('\n', line) - line);
        size_t pos = 0;
        bool whole = true;
        for (const TableCell& cell : row.Cells) {
          const std::string shown = ShownCellText(calculator_.State(), cell);
          if (shown.empty()) continue;
          pos = text.find(shown, pos);
          if (pos == std::string::npos) {
            whole = false;
            break;
          }
          pos += shown.size();
        }
        if (whole) {
          found = all.find('\n', line) + 1;
          break;
        }
        if (all.find('\n', line) == std::string::npos) break;
      }
      ASSERT_NE(found, std::string::npos) << "not in the PDF: " << ToTsv({.Columns = {}, .Rows = {row}, .Note = {}});
      at = found;
    }
  }

  DrivenCalculator calculator_;
  std::string path_;
};

ScheduleOptions ClosedAndDated() {
  ScheduleOptions o;
  o.CloseBalance = true;
  o.FirstDate = ParseIsoDate("2024-01-31");
  return o;
}

TEST_F(PrintedPdf, A360RowScheduleWithDatesAndTheBalanceClosed) {
  const ScheduleOptions options = ClosedAndDated();
  ASSERT_TRUE(Make("360 N 6.5 I/YR 300000 PV 0 FV PMT", DeskPage::Schedule, options));
  // 360 periods, 30 year rows and the total: 391 rows at 58 a page on A4.
  EXPECT_EQ(Pages(), 7);
  ExpectEveryRow(DeskPage::Schedule, options);
  const std::vector<std::string> pages = PageTexts();
  ASSERT_EQ(pages.size(), 7u);
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_NE(pages[p].find("Kalvex SE \u2014 amortization schedule"), std::string::npos) << p;
    for (const char* input : {"N 360.00", "I/YR 6.50", "P/YR 12", "PV 300,000.00", "PMT \u22121,896.20", "FV 0.00", "END"}) {
      EXPECT_NE(pages[p].find(input), std::string::npos) << input << " on page " << p + 1;
    }
    EXPECT_NE(pages[p].find("first payment 2024-01-31"), std::string::npos) << p;
    EXPECT_NE(pages[p].find("made "), std::string::npos) << p;
    for (const char* head : {"Period", "Date", "Payment", "Interest", "Principal", "Balance"}) {
      EXPECT_NE(pages[p].find(head), std::string::npos) << head << " on page " << p + 1;
    }
    EXPECT_NE(pages[p].find("page " + std::to_string(p + 1) + " of 7"), std::string::npos);
  }
  // The closing payment, and the note that says so after the last row.
  EXPECT_NE(pages.back().find("2053-12-31"), std::string::npos);
  EXPECT_NE(pages.back().find("\u22121,900.91"), std::string::npos);
  EXPECT_NE(pages.back().find("period 360 closes the balance"), std::string::npos);
}

TEST_F(PrintedPdf, EveryPageNamesTheJob) {
  ASSERT_TRUE(Make("360 N 6.5 I/YR 300000 PV 0 FV PMT", DeskPage::Schedule, {}, false, "Smith mortgage — 2027"));
  const std::vector<std::string> pages = PageTexts();
  ASSERT_GT(pages.size(), 1u);
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_NE(pages[p].find("Job: Smith mortgage — 2027"), std::string::npos) << p;
  }
  // Without a job (one job only, never renamed) the header says nothing of jobs.
  ASSERT_TRUE(Make("", DeskPage::Schedule, {}));
  for (const std::string& page : PageTexts()) EXPECT_EQ(page.find("Job:"), std::string::npos);
}

TEST_F(PrintedPdf, PageCountsFor360And999RowsOnA4AndLetter) {
  const struct {
    const char* Keys;
    const char* Paper;  // LC_PAPER, read from the environment where no such locale is installed
    int Pages;
  } cases[] = {
      // 391 rows: 58 a page on A4, 54 on Letter.
      {"360 N 6.5 I/YR 300000 PV 0 FV PMT", "de_DE.UTF-8", 7},
      {"360 N 6.5 I/YR 300000 PV 0 FV PMT", "en_US.UTF-8", 8},
      // 999 periods, 84 year rows (the last of 3 periods) and the total: 1,084 rows.
      {"999 N 6.5 I/YR 300000 PV 0 FV PMT", "de_DE.UTF-8", 19},
      {"999 N 6.5 I/YR 300000 PV 0 FV PMT", "en_US.UTF-8", 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Keys) + " " + c.Paper);
    setenv("LC_PAPER", c.Paper, 1);
    ASSERT_TRUE(Make(c.Keys, DeskPage::Schedule, {}));
    EXPECT_EQ(Pages(), c.Pages);
    const std::string info = Output("pdfinfo '" + path_ + "'");
    EXPECT_NE(info.find(std::string(c.Paper) == "en_US.UTF-8" ? "612 x 792 pts (letter)" : "595.276 x 841.89 pts (A4)"),
              std::string::npos)
        << info;
    if (c.Pages > 20) ExpectEveryRow(DeskPage::Schedule, {});
  }
}

// Every page prints: the cash flows, the tape and the registers too.
TEST_F(PrintedPdf, TheOtherPages) {
  ASSERT_TRUE(Make("10 I/YR 1000 +/- CFJ 300 CFJ 3 SHIFT CFJ 500 CFJ", DeskPage::Flows, {}));
  ExpectEveryRow(DeskPage::Flows, {});
  EXPECT_NE(PageTexts()[0].find("Kalvex SE \u2014 cash flows"), std::string::npos);
  ASSERT_TRUE(Make("2 + 3 =", DeskPage::Tape, {}));
  ExpectEveryRow(DeskPage::Tape, {});
  ASSERT_TRUE(Make("42 SHIFT RCL 3", DeskPage::Registers, {}));
  ExpectEveryRow(DeskPage::Registers, {});
  ASSERT_TRUE(Make("SHIFT >M 3 INPUT 4 S+ 5 INPUT 7 S+", DeskPage::Statistics, {}));
  ExpectEveryRow(DeskPage::Statistics, {});
  EXPECT_NE(PageTexts()[0].find("Kalvex SE \u2014 statistics"), std::string::npos);
}

// With the chart on, a first sheet holds it: its legend, its round ticks and its marks as
// text, and then the table's pages as before; drawn, it is no blank page.
TEST_F(PrintedPdf, TheChartComesFirst) {
  ASSERT_TRUE(Make("1 SHIFT PMT 1000 +/- CFJ 2300 CFJ 1320 +/- CFJ 5 I/YR", DeskPage::Flows, {}, true));
  EXPECT_EQ(Pages(), 2);
  const std::vector<std::string> pages = PageTexts();
  ASSERT_EQ(pages.size(), 2u);
  const std::string& chart = pages[0];
  for (const char* text : {"Kalvex SE \u2014 cash flows", "NPV", "I/YR %", "\u221250", "25"}) {
    EXPECT_NE(chart.find(text), std::string::npos) << text << " in\n" << chart;
  }
  size_t marks = 0;
  for (size_t at = chart.find("IRR/YR"); at != std::string::npos; at = chart.find("IRR/YR", at + 1)) ++marks;
  EXPECT_EQ(marks, 2u) << chart;
  EXPECT_NE(pages[1].find("CF2"), std::string::npos);
  // The curve is drawn: the sheet rendered has pixels of the curve's blue.
  const std::string png = path_ + "-sheet";
  Output("pdftoppm -f 1 -l 1 -r 50 -png '" + path_ + "' '" + png + "'");
  SurfaceHandle sheet = LoadPng(png + "-1.png");
  std::remove((png + "-1.png").c_str());
  ASSERT_TRUE(sheet);
  int blue = 0;
  for (int y = 0; y < SurfaceHeight(*sheet); ++y) {
    for (int x = 0; x < SurfaceWidth(*sheet); ++x) {
      const uint32_t v = PixelAt(*sheet, x, y);
      blue += ((v >> 16) & 0xFF) > 0x70 && (v & 0xFF) < 0x50 ? 1 : 0;
    }
  }
  EXPECT_GT(blue, 100);
  // Without the chart, the table alone.
  ASSERT_TRUE(Make("", DeskPage::Flows, {}, false));
  EXPECT_EQ(Pages(), 1);
}

}  // namespace
