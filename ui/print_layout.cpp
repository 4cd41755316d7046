// Printed pages of a table.
#include "ui/print_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kInk = 0x202020;
constexpr uint32_t kFaint = 0x606060;
constexpr uint32_t kHeadPaper = 0xDDDDDD;
constexpr uint32_t kSubtotalPaper = 0xF3E7DA;  // pale blue, as the panel
constexpr uint32_t kTotalPaper = 0xDCEEDC;     // pale green
constexpr uint32_t kClosingPaper = 0xC8E8FF;   // pale orange: the payment that closes the balance

constexpr double kTitleBand = 18;   // the title's line
constexpr double kHeaderLine = 11;  // each header line under it
constexpr double kGap = 6;          // between the header and the column heads
constexpr double kHeadBand = 14;    // the column heads
constexpr double kFootBand = 40;    // the page number, and the margin under it
constexpr double kCellPad = 4;      // each side of a cell's text

double RowsTop(size_t headerLines) {
  return kPrintMargin + kTitleBand + static_cast<double>(headerLines) * kHeaderLine + kGap + kHeadBand;
}

// The note in lines no wider than `width`, broken at spaces.
std::vector<std::string> Wrapped(const std::string& text, double width, double size, const PrintMeasure& measure) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && measure(longer, size, false) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

uint32_t PaperOf(RowKind kind) {
  switch (kind) {
    case RowKind::Subtotal: return kSubtotalPaper;
    case RowKind::Total: return kTotalPaper;
    case RowKind::Closing: return kClosingPaper;
    case RowKind::Current:
    case RowKind::Plain: break;
  }
  return 0xFFFFFF;
}

}  // namespace

int PrintRowsPerPage(double paperHeight, size_t headerLines) {
  return std::max(1, static_cast<int>(std::floor((paperHeight - kFootBand - RowsTop(headerLines)) / kPrintRowHeight)));
}

namespace {

// The columns across the paper: each as wide as its widest text, the whole set smaller
// where it is wider than the paper.
struct ColumnSet {
  double Size = kPrintTextSize;
  std::vector<double> Left;
  std::vector<double> Width;
  double Total = 0;
};

ColumnSet SetColumns(const PrintInput& in, const PrintMeasure& measure, double room) {
  const size_t columns = in.Columns.size();
  auto widths = [&](double size) {
    std::vector<double> w(columns, 0.0);
    for (size_t c = 0; c < columns; ++c) w[c] = measure(in.Columns[c].Text, size, true);
    for (const std::vector<PrintCell>& row : in.Rows) {
      for (size_t c = 0; c < row.size() && c < columns; ++c) w[c] = std::max(w[c], measure(row[c].Text, size, false));
    }
    for (double& x : w) x += 2 * kCellPad;
    return w;
  };
  auto sum = [](const std::vector<double>& w) {
    double total = 0;
    for (double x : w) total += x;
    return total;
  };
  ColumnSet set;
  set.Width = widths(set.Size);
  set.Total = sum(set.Width);
  // The padding keeps its size: the texts shrink by the room they have.
  const double pads = 2 * kCellPad * static_cast<double>(columns);
  if (set.Total > room && set.Total > pads && room > pads) {
    set.Size = std::max(kPrintLeastTextSize, set.Size * (room - pads) / (set.Total - pads));
    set.Width = widths(set.Size);
    set.Total = sum(set.Width);
  }
  // Room to spare goes to the columns alike, up to a point: figures stay near their heads.
  if (set.Total < room && columns > 0) {
    const double extra = std::min(36.0, (room - set.Total) / static_cast<double>(columns));
    for (double& w : set.Width) w += extra;
    set.Total += extra * static_cast<double>(columns);
  }
  set.Left.assign(columns, kPrintMargin);
  for (size_t c = 1; c < columns; ++c) set.Left[c] = set.Left[c - 1] + set.Width[c - 1];
  return set;
}

// Draws one page's texts and bands.
class PageWriter {
 public:
  PageWriter(const PrintInput& in, const ColumnSet& columns, const PrintMeasure& measure)
      : in_(in), columns_(columns), measure_(measure) {}

  // The title and the header lines; returns where the column heads go.
  double Header(PrintedPage& page) const {
    double y = kPrintMargin;
    Line(page, kPrintMargin, y + kPrintTitleSize, in_.Title, kPrintTitleSize, true, kInk);
    y += kTitleBand;
    for (const std::string& line : in_.HeaderLines) {
      Line(page, kPrintMargin, y + 9, line, kPrintTextSize, false, kFaint);
      y += kHeaderLine;
    }
    return y + kGap;
  }

  void Footer(PrintedPage& page, size_t number, size_t pages) const {
    const std::string text = "page " + std::to_string(number) + " of " + std::to_string(pages);
    Line(page, in_.Width / 2 - measure_(text, kPrintTextSize, false) / 2, in_.Height - kFootBand + 20, text,
         kPrintTextSize, false, kFaint);
  }

  // The column heads at `y`, then rows [first, last) under them; returns the end of the last.
  double Rows(PrintedPage& page, double y, size_t first, size_t last) const {
    page.Bands.push_back({.X = kPrintMargin, .Y = y, .Width = columns_.Total, .Height = kHeadBand, .Paper = kHeadPaper});
    for (size_t c = 0; c < in_.Columns.size(); ++c) Cell(page, c, y + 10, in_.Columns[c], true);
    y += kHeadBand;
    for (size_t r = first; r < last; ++r) {
      const RowKind kind = r < in_.Kinds.size() ? in_.Kinds[r] : RowKind::Plain;
      if (kind != RowKind::Plain) {
        page.Bands.push_back(
            {.X = kPrintMargin, .Y = y, .Width = columns_.Total, .Height = kPrintRowHeight, .Paper = PaperOf(kind)});
      }
      for (size_t c = 0; c < in_.Rows[r].size() && c < in_.Columns.size(); ++c) {
        Cell(page, c, y + 9, in_.Rows[r][c], kind == RowKind::Total || kind == RowKind::Closing);
      }
      y += kPrintRowHeight;
    }
    return y;
  }

  void Note(PrintedPage& page, double y, const std::vector<std::string>& lines) const {
    y += kGap;
    for (const std::string& line : lines) {
      Line(page, kPrintMargin, y + 9, line, kPrintTextSize, false, kFaint);
      y += kHeaderLine;
    }
  }

 private:
  static void Line(PrintedPage& page, double x, double baseline, const std::string& text, double size, bool bold,
                   uint32_t ink) {
    page.Texts.push_back(
        {.X = x, .Baseline = baseline, .Text = text, .Size = size, .Bold = bold, .RightAligned = false, .Ink = ink});
  }

  void Cell(PrintedPage& page, size_t c, double baseline, const PrintCell& cell, bool bold) const {
    const double x = cell.Right ? columns_.Left[c] + columns_.Width[c] - kCellPad : columns_.Left[c] + kCellPad;
    page.Texts.push_back({.X = x, .Baseline = baseline, .Text = cell.Text, .Size = columns_.Size, .Bold = bold,
                          .RightAligned = cell.Right, .Ink = kInk});
  }

  const PrintInput& in_;
  const ColumnSet& columns_;
  const PrintMeasure& measure_;
};

}  // namespace

std::vector<PrintedPage> LayOutPrint(const PrintInput& in, const PrintMeasure& measure) {
  const double room = in.Width - 2 * kPrintMargin;
  const ColumnSet columns = SetColumns(in, measure, room);
  const PageWriter writer(in, columns, measure);
  const double rowsTop = RowsTop(in.HeaderLines.size());
  const size_t perPage = static_cast<size_t>(PrintRowsPerPage(in.Height, in.HeaderLines.size()));
  const std::vector<std::string> note =
      in.Note.empty() ? std::vector<std::string>{} : Wrapped(in.Note, room, kPrintTextSize, measure);
  // The note follows the last row, on a page of its own where the last has no room.
  const size_t rows = in.Rows.size();
  size_t pages = std::max<size_t>(1, (rows + perPage - 1) / perPage);
  const size_t onLast = rows - (pages - 1) * perPage;
  const double noteHeight = note.empty() ? 0 : kGap + static_cast<double>(note.size()) * kHeaderLine;
  if (rows > 0 && rowsTop + static_cast<double>(onLast) * kPrintRowHeight + noteHeight > in.Height - kFootBand) ++pages;

  std::vector<PrintedPage> out(pages);
  for (size_t p = 0; p < pages; ++p) {
    PrintedPage& page = out[p];
    double y = writer.Header(page);
    writer.Footer(page, p + 1, pages);
    const size_t first = p * perPage;
    if (first < rows || rows == 0) y = writer.Rows(page, y, first, std::min(rows, first + perPage));
    if (p == pages - 1 && !note.empty()) writer.Note(page, y, note);
  }
  return out;
}
