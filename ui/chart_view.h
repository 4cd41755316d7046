// A chart of the desk (desk/charts.h) placed on a rectangle of pixels, apart from painting:
// the plot's frame, each tick's place and text, the series and marks in pixels, so that a
// chart's geometry can be checked without drawing it; and its painting with our own
// anti-aliased strokes (platform/drawing.h) in the panel's font.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/calc_state.h"
#include "desk/charts.h"
#include "layout/screen_layout.h"
#include "platform/drawing.h"
#include "platform/fonts.h"

struct ChartTickPlace {
  int Pixel = 0;  // x for the x axis, y for the y axis: whole pixels, so grid lines stay crisp
  std::u16string Text;
};

struct ChartMarkPlace {
  double X = 0.0, Y = 0.0;  // pixels
  std::u16string Label;
  bool Across = false;
};

struct ChartLayout {
  LayoutRect Area{};   // all of the chart
  LayoutRect Plot{};   // inside the axes
  int LegendTop = 0;   // the line naming the series in their inks
  int LineHeight = 1;
  std::vector<ChartTickPlace> XTicks, YTicks;
  int XLabelsTop = 0;
  std::vector<std::vector<double>> SeriesX, SeriesY;  // pixels, one list per series
  std::vector<ChartMarkPlace> Marks;
  std::u16string XName;
  std::u16string Empty;  // the text shown instead of a plot
};

// Lays the chart out in `area` at `scale`: measure gives a text's width in the chart's
// font and lineHeight its line height. Values map linearly: XMin to the plot's left edge
// and XMax to its right, YMin to its bottom and YMax to its top.
ChartLayout LayOutChart(const Chart& chart, const CalcState& s, const LayoutRect& area, int scale,
                        const std::function<int(std::u16string_view)>& measure, int lineHeight);

// The inks of the chart, 0x00BBGGRR.
uint32_t ChartInkColour(ChartInk ink);

// Paints a laid-out chart on the picture, on the panel's paper.
void PaintChart(Surface& g, const Chart& chart, const ChartLayout& l, const Font& font, int scale);

class PdfDocument;
// The same chart on a PDF page, laid out in points (scale 1) with the document's font at
// `size` points: lines as the PDF's own strokes, sharp at any zoom and on paper.
void PaintChartPdf(PdfDocument& d, const Chart& chart, const ChartLayout& l, double size);
