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
    case RowKind::Plain: break;
  }
  return 0xFFFFFF;
}

}  // namespace

int PrintRowsPerPage(double paperHeight, size_t headerLines) {
  return std::max(1, static_cast<int>(std::floor((paperHeight - kFootBand - RowsTop(headerLines)) / kPrintRowHeight)));
}

std::vector<PrintedPage> LayOutPrint(const PrintInput& in, const PrintMeasure& measure) {
  const double left = kPrintMargin;
  const double room = in.Width - 2 * kPrintMargin;

  // Each column as wide as its widest text; a table wider than the paper is set smaller.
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
  double size = kPrintTextSize;
  std::vector<double> width = widths(size);
  double total = 0;
  for (double w : width) total += w;
  const double pads = 2 * kCellPad * static_cast<double>(columns);
  if (total > room && total > pads && room > pads) {
    size = std::max(kPrintLeastTextSize, size * (room - pads) / (total - pads));
    width = widths(size);
    total = 0;
    for (double w : width) total += w;
  }
  // Room to spare goes to the columns alike, up to a point: figures stay near their heads.
  if (total < room && columns > 0) {
    const double extra = std::min(36.0, (room - total) / static_cast<double>(columns));
    for (double& w : width) w += extra;
    total += extra * static_cast<double>(columns);
  }
  std::vector<double> columnLeft(columns, left);
  for (size_t c = 1; c < columns; ++c) columnLeft[c] = columnLeft[c - 1] + width[c - 1];

  auto cellText = [&](PrintedPage& page, size_t c, double baseline, const PrintCell& cell, bool bold) {
    const double x = cell.Right ? columnLeft[c] + width[c] - kCellPad : columnLeft[c] + kCellPad;
    page.Texts.push_back({.X = x, .Baseline = baseline, .Text = cell.Text, .Size = size, .Bold = bold,
                          .RightAligned = cell.Right, .Ink = kInk});
  };

  const double rowsTop = RowsTop(in.HeaderLines.size());
  const int perPage = PrintRowsPerPage(in.Height, in.HeaderLines.size());
  const std::vector<std::string> note =
      in.Note.empty() ? std::vector<std::string>{} : Wrapped(in.Note, room, kPrintTextSize, measure);
  // The note follows the last row, on a page of its own where the last has no room.
  const size_t rows = in.Rows.size();
  size_t pages = std::max<size_t>(1, (rows + perPage - 1) / perPage);
  const size_t onLast = rows - (pages - 1) * perPage;
  const double noteHeight = note.empty() ? 0 : kGap + static_cast<double>(note.size()) * kHeaderLine;
  const bool notePage = rows > 0 && rowsTop + static_cast<double>(onLast) * kPrintRowHeight + noteHeight >
                                         in.Height - kFootBand;
  if (notePage) ++pages;

  std::vector<PrintedPage> out(pages);
  for (size_t p = 0; p < pages; ++p) {
    PrintedPage& page = out[p];
    double y = kPrintMargin;
    page.Texts.push_back({.X = left, .Baseline = y + kPrintTitleSize, .Text = in.Title, .Size = kPrintTitleSize,
                          .Bold = true, .RightAligned = false, .Ink = kInk});
    y += kTitleBand;
    for (const std::string& line : in.HeaderLines) {
      page.Texts.push_back({.X = left, .Baseline = y + 9, .Text = line, .Size = kPrintTextSize, .Bold = false,
                            .RightAligned = false, .Ink = kFaint});
      y += kHeaderLine;
    }
    y += kGap;
    page.Texts.push_back({.X = in.Width / 2 - measure("page " + std::to_string(p + 1) + " of " + std::to_string(pages),
                                                       kPrintTextSize, false) / 2,
                          .Baseline = in.Height - kFootBand + 20,
                          .Text = "page " + std::to_string(p + 1) + " of " + std::to_string(pages),
                          .Size = kPrintTextSize, .Bold = false, .RightAligned = false, .Ink = kFaint});
    const size_t first = p * static_cast<size_t>(perPage);
    const size_t last = std::min(rows, first + static_cast<size_t>(perPage));
    double rowY = rowsTop;
    if (first < rows || rows == 0) {
      page.Bands.push_back({.X = left, .Y = y, .Width = total, .Height = kHeadBand, .Paper = kHeadPaper});
      for (size_t c = 0; c < columns; ++c) cellText(page, c, y + 10, in.Columns[c], true);
      for (size_t r = first; r < last; ++r) {
        const RowKind kind = r < in.Kinds.size() ? in.Kinds[r] : RowKind::Plain;
        if (kind != RowKind::Plain) {
          page.Bands.push_back({.X = left, .Y = rowY, .Width = total, .Height = kPrintRowHeight, .Paper = PaperOf(kind)});
        }
        for (size_t c = 0; c < in.Rows[r].size() && c < columns; ++c) {
          cellText(page, c, rowY + 9, in.Rows[r][c], kind == RowKind::Total || kind == RowKind::Closing);
        }
        rowY += kPrintRowHeight;
      }
    } else {
      rowY = y;
    }
    if (p == pages - 1 && !note.empty()) {
      rowY += kGap;
      for (const std::string& line : note) {
        page.Texts.push_back({.X = left, .Baseline = rowY + 9, .Text = line, .Size = kPrintTextSize, .Bold = false,
                              .RightAligned = false, .Ink = kFaint});
        rowY += kHeaderLine;
      }
    }
  }
  return out;
}
