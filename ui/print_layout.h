// A table laid out on printed pages, apart from drawing it: the same header on every page
// (the title, the calculator's inputs, the date it was made), the column heads repeated on
// each page, figures right-aligned, the page number at the foot, the table's note after
// its last row. Measured with the document's font, so page breaks can be checked without
// a PDF.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "desk/tables.h"

struct PrintCell {
  std::string Text;  // UTF-8, as the panel shows it
  bool Right = false;
};

struct PrintInput {
  double Width = 595.2756;  // the paper, in points
  double Height = 841.8898;
  std::string Title;                      // "Kalvex SE — amortization schedule"
  std::vector<std::string> HeaderLines;   // under the title on every page
  std::vector<PrintCell> Columns;         // the column heads and their alignment
  std::vector<RowKind> Kinds;             // each row's kind, for its shading
  std::vector<std::vector<PrintCell>> Rows;
  std::string Note;                       // after the last row, wrapped
};

struct PrintedText {
  double X = 0;  // the left end, or the right end where RightAligned
  double Baseline = 0;
  std::string Text;
  double Size = 0;
  bool Bold = false;
  bool RightAligned = false;
  uint32_t Ink = 0;  // 0x00BBGGRR
};
struct PrintedBand {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  uint32_t Paper = 0;
};
struct PrintedPage {
  std::vector<PrintedBand> Bands;  // drawn first
  std::vector<PrintedText> Texts;
};

// The geometry every page shares, in points.
constexpr double kPrintMargin = 36;
constexpr double kPrintTitleSize = 13;
constexpr double kPrintTextSize = 8.5;
constexpr double kPrintLeastTextSize = 5;  // a table too wide for the paper shrinks to this at most
constexpr double kPrintRowHeight = 12;

// measure(text, size, bold) gives a text's width in points.
using PrintMeasure = std::function<double(std::string_view, double, bool)>;
std::vector<PrintedPage> LayOutPrint(const PrintInput& in, const PrintMeasure& measure);

// How many table rows a page holds under a header of `headerLines` lines.
int PrintRowsPerPage(double paperHeight, size_t headerLines);
