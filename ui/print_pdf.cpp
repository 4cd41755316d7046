// The page in view, printed into a PDF.
#include "ui/print_pdf.h"

#include <cmath>

#include "calculator/text.h"
#include "platform/locale_text.h"
#include "platform/pdf_document.h"
#include "ui/chart_view.h"
#include "ui/panel_layout.h"

namespace {

// The inputs a printed page names, as the registers' page holds them.
std::string InputsLine(const CalcState& s) {
  const Table registers = RegistersTable(s);
  std::string line;
  // The name list, not the table, sets the order on the line. A name with no matching row, or one
  // whose row has fewer than two cells, is left out without leaving a gap, as the separator is
  // added only before a further entry.
  for (const char* name : {"N", "I/YR", "P/YR", "PV", "PMT", "FV", "BEGIN/END"}) {
    for (const TableRow& row : registers.Rows) {
      if (row.Cells.size() < 2 || row.Cells[0].Text != name) continue;
      if (!line.empty()) line += "   ";
      const std::string value = ShownCellText(s, row.Cells[1]);
      // BEGIN/END prints its value alone; the others print as name and value.
      line += std::string(name) == "BEGIN/END" ? value : std::string(name) + " " + value;
    }
  }
  return line;
}

// The schedule's options in words, and the date made.
std::string MadeLine(DeskPage page, const ScheduleOptions& o) {
  std::string line;
  if (page == DeskPage::Schedule) {
    if (o.FirstDate) line += "first payment " + LocalDateText(o.FirstDate->Year, o.FirstDate->Month, o.FirstDate->Day) + "   ";
    // Calendar years are named only beside a first payment date; without one the option is left
    // out of the line.
    if (o.FirstDate && o.Years == ScheduleYears::Calendar) line += "calendar years   ";
    if (o.YearView) line += "one row per year   ";
    if (o.CloseBalance) line += "last payment closes the balance   ";
  }
  // Each option above ends in three spaces, so "made" follows directly, and on pages other than
  // the schedule it starts the line.
  return line + "made " + TodayText();
}

}  // namespace

std::string PrintTitle(DeskPage page) {
  switch (page) {
    case DeskPage::Tape: return "Kalvex SE \u2014 tape";
    case DeskPage::Schedule: return "Kalvex SE \u2014 amortization schedule";
    case DeskPage::Flows: return "Kalvex SE \u2014 cash flows";
    case DeskPage::Registers: return "Kalvex SE \u2014 registers";
    case DeskPage::Statistics: return "Kalvex SE \u2014 statistics";
    case DeskPage::Jobs: return "Kalvex SE \u2014 jobs";
  }
  return "Kalvex SE";
}

std::string ShownCellText(const CalcState& s, const TableCell& cell) {
  // A date cell carries a day number in Number; the cast drops any fraction before it becomes a
  // calendar date.
  if (cell.Kind == CellKind::Date) {
    const CalendarDate d = DateOfDayNumber(static_cast<long>(cell.Number));
    return LocalDateText(d.Year, d.Month, d.Day);
  }
  return ToUtf8(ShownCell(s, cell));
}

PrintInput PrintInputFor(const CalcState& s, DeskPage page, const ScheduleOptions& schedule, double width,
                         double height, const std::string& job) {
  const Table t = PageTable(s, page, schedule);
  PrintInput in;
  in.Width = width;
  in.Height = height;
  in.Title = PrintTitle(page);
  in.HeaderLines = {InputsLine(s), MadeLine(page, schedule)};
  // The count of header lines sets how many rows fit. At the default height of 841.89 points, two
  // lines leave 58 rows a page and a third for the job leaves 57.
  if (!job.empty()) in.HeaderLines.insert(in.HeaderLines.begin(), "Job: " + job);
  // Aligned as the panel aligns them: figures right, words among figures too.
  const bool wordsAmongFigures = PageSpec(page).WordsAmongFigures;
  for (size_t c = 0; c < t.Columns.size(); ++c) {
    in.Columns.push_back({.Text = ToUtf8(ColumnTitle(t.Columns[c])), .Right = c > 0 && wordsAmongFigures});
  }
  for (const TableRow& row : t.Rows) {
    // Kinds and Rows grow together, one entry each per table row, because the layout looks up a
    // row's shading by the same index.
    in.Kinds.push_back(row.Kind);
    std::vector<PrintCell>& cells = in.Rows.emplace_back();
    for (size_t c = 0; c < row.Cells.size(); ++c) {
      const bool right = row.Cells[c].Kind != CellKind::Text || (c > 0 && wordsAmongFigures);
      // An empty cell is not Text, so `right` comes out true for it; the second test sets it back
      // to left.
      cells.push_back({.Text = ShownCellText(s, row.Cells[c]), .Right = right && row.Cells[c].Kind != CellKind::Empty});
    }
  }
  in.Note = t.Note;
  return in;
}

bool PagePdf(const CalcState& s, DeskPage page, const ScheduleOptions& schedule, std::vector<uint8_t>& pdf,
             std::string* why, bool chart, const std::string& job) {
  double width = 0;
  double height = 0;
  PaperPoints(LocalPaperSize(), width, height);
  const PrintInput in = PrintInputFor(s, page, schedule, width, height, job);
  // The document has to exist before the table is laid out, since its own text widths decide the
  // columns and page breaks. On failure `pdf` is still untouched.
  std::unique_ptr<PdfDocument> document = PdfDocument::Create(width, height, in.Title, why);
  if (!document) return false;
  PdfDocument& d = *document;
  if (chart && PageHasChart(page)) {
    // The chart's sheet: the title and inputs as the table's pages have them, the chart the
    // width of the text below.
    constexpr double kMargin = 50;
    constexpr double kSize = 8;
    d.Text(kMargin, kMargin + 14, in.Title, 14, true, 0x202020);
    double baseline = kMargin + 32;
    for (const std::string& line : in.HeaderLines) {
      d.Text(kMargin, baseline, line, 9, false, 0x505050);
      baseline += 13;
    }
    // On paper 595.28 points wide with two header lines, the baseline ends at 108, so the chart
    // runs from 114 down to 421: 0.62 of the 495.28 points between the margins, cut to whole
    // points.
    const int top = static_cast<int>(baseline + 6);
    const LayoutRect area{static_cast<int>(kMargin), top, static_cast<int>(width - kMargin),
                          top + static_cast<int>((width - 2 * kMargin) * 0.62)};
    // Built from the page's table again, as the cells in `in` are already text.
    const Chart c = PageChart(s, page, schedule, PageTable(s, page, schedule), -1);
    // Widths are rounded up so that a label is never counted narrower than it is drawn. The
    // measuring here and the painting below must use the same kSize.
    const ChartLayout l = LayOutChart(
        c, s, area, 1, [&d](std::u16string_view t) { return static_cast<int>(std::ceil(d.TextWidth(ToUtf8(t), kSize, false))); },
        static_cast<int>(kSize * 1.4));
    PaintChartPdf(d, c, l, kSize);
    // Ends the chart's sheet so the table starts on a fresh one. The layout below numbers only its
    // own pages, so "page 1" is the first table sheet.
    d.EndPage();
  }
  const std::vector<PrintedPage> pages =
      LayOutPrint(in, [&d](std::string_view text, double size, bool bold) { return d.TextWidth(text, size, bold); });
  for (const PrintedPage& p : pages) {
    // Bands go down before the texts, or their fill would cover the figures.
    for (const PrintedBand& b : p.Bands) d.FillRect(b.X, b.Y, b.Width, b.Height, b.Paper);
    for (const PrintedText& t : p.Texts) {
      // X is the right end of a right-aligned text, so its width is taken off to get the left end:
      // 200 with a text 30 wide starts at 170. Size and weight must match those drawn.
      const double x = t.RightAligned ? t.X - d.TextWidth(t.Text, t.Size, t.Bold) : t.X;
      d.Text(x, t.Baseline, t.Text, t.Size, t.Bold, t.Ink);
    }
    d.EndPage();
  }
  return d.Finish(pdf, why);
}
