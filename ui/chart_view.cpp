// Charts placed on pixels, and painted.
#include "ui/chart_view.h"

#include <algorithm>
#include <cmath>

#include "calculator/text.h"
#include "platform/pdf_document.h"

namespace {

// In all six greys the three bytes are equal, so they read the same whichever end holds red.
constexpr uint32_t kInk = 0x202020;
constexpr uint32_t kFaint = 0x707070;
constexpr uint32_t kGrid = 0xE2E2E2;
constexpr uint32_t kAxis = 0x9A9A9A;
constexpr uint32_t kMarkLine = 0xB0B0B0;
constexpr uint32_t kPaper = 0xFFFFFF;

// Linear from XMin at the left edge to XMax at the right, in fractions of a pixel. With a range of
// 0 to 10 on a plot from 100 to 300, 2.5 lands at 150. A range without width puts everything in
// the middle instead of dividing by zero. Values outside the range are not held back and fall
// outside the plot.
double MapX(const Chart& c, const LayoutRect& plot, double x) {
  const double span = c.XMax - c.XMin;
  return plot.Left + (span > 0 ? (x - c.XMin) / span : 0.5) * (plot.Right - plot.Left);
}

// As MapX, but measured up from the bottom, because pixel rows count downwards: with 0 to 100 on
// rows 20 to 220, the value 25 lands at 220 - 50 = 170.
double MapY(const Chart& c, const LayoutRect& plot, double y) {
  const double span = c.YMax - c.YMin;
  return plot.Bottom - (span > 0 ? (y - c.YMin) / span : 0.5) * (plot.Bottom - plot.Top);
}

}  // namespace

// Blue is in the high byte and red in the low one: 0xA04818 is blue A0, green 48, red 18.
uint32_t ChartInkColour(ChartInk ink) {
  switch (ink) {
    case ChartInk::Main: return 0xA04818;    // blue
    case ChartInk::Second: return 0x1C5CD8;  // orange
    case ChartInk::Third: return 0x30882C;   // green
    case ChartInk::Fit: return 0x2828C0;     // red
  }
  return kInk;
}

// Works out every position once, for PaintChart and PaintChartPdf alike. The area, the widths from
// measure and lineHeight must share one unit. The order matters: the y labels' texts come first,
// since the widest sets the plot's left edge, and only a finished plot rectangle can place ticks,
// points and marks.
ChartLayout LayOutChart(const Chart& chart, const CalcState& s, const LayoutRect& area, int scale,
                        const std::function<int(std::u16string_view)>& measure, int lineHeight) {
  ChartLayout l;
  const int u = std::max(1, scale);
  l.Area = area;
  l.LineHeight = std::max(1, lineHeight);
  l.XName = FromUtf8(chart.XName);
  // A chart with nothing to draw carries its message here. The plot, ticks and series stay unset,
  // which is why both painters test Empty before anything else.
  if (!chart.Empty.empty()) {
    l.Empty = FromUtf8(chart.Empty);
    return l;
  }
  // Pixel is 0 for now; it is filled in below, once the plot's height is known.
  for (double v : chart.YTicks) l.YTicks.push_back({0, TickText(s, v, chart.YStep)});
  int labelWidth = 0;
  for (const ChartTickPlace& t : l.YTicks) labelWidth = std::max(labelWidth, measure(t.Text));
  l.LegendTop = area.Top + u;
  l.Plot.Left = area.Left + labelWidth + 4 * u;
  l.Plot.Right = area.Right - 2 * u - measure(u"0") / 2;
  l.Plot.Top = l.LegendTop + l.LineHeight + 3 * u;
  l.XLabelsTop = area.Bottom - l.LineHeight - u;
  l.Plot.Bottom = l.XLabelsTop - 2 * u;
  // The plot needs at least 20 units each way, 40 pixels at scale 2. Below that the layout becomes
  // an empty one with a message, and the y ticks already collected are dropped.
  if (l.Plot.Right - l.Plot.Left < 20 * u || l.Plot.Bottom - l.Plot.Top < 20 * u) {
    l.Empty = u"too little room for the chart";
    l.YTicks.clear();
    return l;
  }
  for (size_t i = 0; i < chart.YTicks.size(); ++i) {
    // YTicks was filled from chart.YTicks in the same order, so one index serves both. Ticks are
    // rounded to whole pixels; the series further down keep their fractions for smooth drawing.
    l.YTicks[i].Pixel = static_cast<int>(std::lround(MapY(chart, l.Plot, chart.YTicks[i])));
  }
  for (double v : chart.XTicks) {
    l.XTicks.push_back({static_cast<int>(std::lround(MapX(chart, l.Plot, v))), TickText(s, v, chart.XStep)});
  }
  for (const ChartSeries& series : chart.Series) {
    // Each series gets an entry, even one without points, so that index i in SeriesX and SeriesY
    // stays series i of the chart.
    std::vector<double>& xs = l.SeriesX.emplace_back();
    std::vector<double>& ys = l.SeriesY.emplace_back();
    xs.reserve(series.Points.size());
    ys.reserve(series.Points.size());
    for (const ChartPoint& p : series.Points) {
      xs.push_back(MapX(chart, l.Plot, p.X));
      ys.push_back(MapY(chart, l.Plot, p.Y));
    }
  }
  for (const ChartMark& m : chart.Marks) {
    l.Marks.push_back({MapX(chart, l.Plot, m.X), MapY(chart, l.Plot, m.Y), FromUtf8(m.Label), m.Across});
  }
  return l;
}

// The layout must come from this same chart: positions are taken from l, while kinds, inks, names
// and the y range are taken from chart. Later steps paint over earlier ones, so grid, axes, mark
// lines, series and labels have to keep this order.
void PaintChart(Surface& g, const Chart& chart, const ChartLayout& l, const Font& font, int scale) {
  const int u = std::max(1, scale);
  const LayoutRect& a = l.Area;
  FillRect(g, a.Left, a.Top, a.Right, a.Bottom, kPaper);
  if (!l.Empty.empty()) {
    // A message wider than the area starts at its left edge instead of before it.
    const int x = a.Left + std::max(0, (a.Right - a.Left - TextWidth(font, l.Empty)) / 2);
    DrawTextOpaque(g, font, x, a.Top + (a.Bottom - a.Top - FontCellHeight(font)) / 2, l.Empty, kFaint, kPaper);
    return;
  }
  const LayoutRect& p = l.Plot;
  // A value at XMax or YMin lands exactly on p.Right or p.Bottom, so the clip box reaches one
  // pixel further on those two sides.
  const ClipBox plot{p.Left, p.Top, p.Right + 1, p.Bottom + 1};
  const int textTop = (l.LineHeight - FontCellHeight(font)) / 2;
  // The grid at the ticks, then the axes: whole pixels, a pixel wide per scale.
  for (const ChartTickPlace& t : l.YTicks) {
    FillRect(g, p.Left, t.Pixel, p.Right, t.Pixel + u, kGrid);
    const int w = TextWidth(font, t.Text);
    // Right-aligned, ending 3 units before the plot. The layout left 4 units plus the widest
    // label, so the widest one starts 1 unit inside the area.
    DrawTextOpaque(g, font, p.Left - 3 * u - w, t.Pixel - FontCellHeight(font) / 2, t.Text, kFaint, kPaper);
  }
  for (const ChartTickPlace& t : l.XTicks) {
    FillRect(g, t.Pixel, p.Top, t.Pixel + u, p.Bottom, kGrid);
    const int w = TextWidth(font, t.Text);
    // Centred under its tick, but shifted inwards at either end so that the label stays within the
    // area.
    const int x = std::clamp(t.Pixel - w / 2, a.Left, a.Right - w);
    DrawTextOpaque(g, font, x, l.XLabelsTop + textTop, t.Text, kFaint, kPaper);
  }
  // Where 0 lies inside the values, its line is the axis the figures are read from.
  const int zero = chart.YMin < 0 && chart.YMax > 0 ? static_cast<int>(std::lround(MapY(chart, p, 0.0))) : p.Bottom;
  // With values from -50 to 150 on rows 20 to 220, the axis lies at row 170; when 0 is not
  // strictly inside the range it lies on the plot's bottom edge.
  FillRect(g, p.Left, zero, p.Right + u, zero + u, kAxis);
  FillRect(g, p.Left, p.Top, p.Left + u, p.Bottom + u, kAxis);
  for (const ChartMarkPlace& m : l.Marks) {
    // Only the lines of the marks that go across are drawn here, beneath the series; their labels
    // and the round marks follow on top.
    if (!m.Across) continue;
    const int x = static_cast<int>(std::lround(m.X));
    // FillRect is given no clip box, so a line outside the plot has to be left out by this test.
    if (x >= p.Left && x <= p.Right) FillRect(g, x, p.Top, x + u, p.Bottom, kMarkLine);
  }
  // The series: lines 1.5 pixels wide a scale step, dots of 2 pixels' radius.
  for (size_t i = 0; i < chart.Series.size() && i < l.SeriesX.size(); ++i) {
    const ChartSeries& series = chart.Series[i];
    const uint32_t ink = ChartInkColour(series.Ink);
    const std::vector<double>& xs = l.SeriesX[i];
    const std::vector<double>& ys = l.SeriesY[i];
    if (series.Kind == SeriesKind::Line) {
      DrawPolylineAA(g, xs.data(), ys.data(), xs.size(), 1.5 * u, ink, plot);
    } else {
      // Series that are not lines are drawn as separate dots, one per point.
      FillDiscsAA(g, xs.data(), ys.data(), xs.size(), 1.8 * u, ink, plot);
    }
  }
  for (const ChartMarkPlace& m : l.Marks) {
    if (m.Across) {
      const int w = TextWidth(font, m.Label);
      // The inner max keeps the upper bound from falling below the lower one when the label is
      // wider than the plot, which std::clamp does not allow.
      const int x = std::clamp(static_cast<int>(std::lround(m.X)) + 2 * u, p.Left, std::max(p.Left, p.Right - w));
      DrawText(g, font, x, p.Top + u, m.Label, kInk);
      continue;
    }
    // A dark disc with a smaller paper-coloured one over it leaves a ring 1.4 units thick.
    FillDiscAA(g, m.X, m.Y, 3.0 * u, kInk, plot);
    FillDiscAA(g, m.X, m.Y, 1.6 * u, kPaper, plot);
    const int w = TextWidth(font, m.Label);
    const int x = std::clamp(static_cast<int>(std::lround(m.X)) - w / 2, p.Left, std::max(p.Left, p.Right - w));
    // The label's cell ends 4 units above the mark's centre: a mark at row 100 with a cell 12 high
    // gives 84 at scale 1. Near the top the label is held at the plot's edge.
    const int y = static_cast<int>(std::lround(m.Y)) - 4 * u - FontCellHeight(font);
    DrawText(g, font, x, std::max(p.Top, y), m.Label, kInk);
  }
  // The legend: each series' name after a short stroke in its ink; the x axis' name.
  int x = a.Left + u;
  for (const ChartSeries& series : chart.Series) {
    const std::u16string name = FromUtf8(series.Name);
    const uint32_t ink = ChartInkColour(series.Ink);
    const double mid = l.LegendTop + l.LineHeight / 2.0;
    // The legend lies above the plot, so its samples are clipped to the whole area.
    const ClipBox all{a.Left, a.Top, a.Right, a.Bottom};
    if (series.Kind == SeriesKind::Line) {
      DrawLineAA(g, x + u, mid, x + 9 * u, mid, 1.5 * u, ink, all);
    } else {
      FillDiscAA(g, x + 5 * u, mid, 1.8 * u, ink, all);
    }
    x += 11 * u;
    DrawTextOpaque(g, font, x, l.LegendTop + textTop, name, kInk, kPaper);
    // Each entry takes 11 units for the sample, then its name and a gap of 6: at scale 1 a name 40
    // wide puts the next entry 57 further on.
    x += TextWidth(font, name) + 6 * u;
  }
  if (!l.XName.empty()) {
    const int w = TextWidth(font, l.XName);
    DrawTextOpaque(g, font, a.Right - w - u, l.LegendTop + textTop, l.XName, kFaint, kPaper);
  }
}

// Paints the same layout into a document with fixed line widths and no scale. Positions may be
// fractions here, and size is the text size for every label.
void PaintChartPdf(PdfDocument& d, const Chart& chart, const ChartLayout& l, double size) {
  const LayoutRect& a = l.Area;
  const double lift = size * 0.35;  // from a text's middle to its baseline
  if (!l.Empty.empty()) {
    const std::string empty = ToUtf8(l.Empty);
    d.Text(a.Left + ((a.Right - a.Left) - d.TextWidth(empty, size, false)) / 2, (a.Top + a.Bottom) / 2.0 + lift, empty, size,
           false, kFaint);
    return;
  }
  const LayoutRect& p = l.Plot;
  constexpr double kHair = 0.5;
  for (const ChartTickPlace& t : l.YTicks) {
    // This FillRect takes a left, a top, a width and a height, not four edges as the one for
    // surfaces does. Half the line's thickness is taken off so that it is centred on the tick.
    d.FillRect(p.Left, t.Pixel - kHair / 2, p.Right - p.Left, kHair, kGrid);
    const std::string text = ToUtf8(t.Text);
    d.Text(p.Left - 3 - d.TextWidth(text, size, false), t.Pixel + lift, text, size, false, kFaint);
  }
  for (const ChartTickPlace& t : l.XTicks) {
    d.FillRect(t.Pixel - kHair / 2, p.Top, kHair, p.Bottom - p.Top, kGrid);
    const std::string text = ToUtf8(t.Text);
    const double w = d.TextWidth(text, size, false);
    d.Text(std::clamp(t.Pixel - w / 2, static_cast<double>(a.Left), a.Right - w), l.XLabelsTop + l.LineHeight / 2.0 + lift,
           text, size, false, kFaint);
  }
  // Not rounded, unlike in PaintChart, since the document takes fractions.
  const double zero = chart.YMin < 0 && chart.YMax > 0 ? MapY(chart, p, 0.0) : p.Bottom;
  d.FillRect(p.Left, zero - kHair / 2, p.Right - p.Left, kHair * 1.5, kAxis);
  d.FillRect(p.Left - kHair / 2, p.Top, kHair * 1.5, p.Bottom - p.Top, kAxis);
  for (const ChartMarkPlace& m : l.Marks) {
    if (m.Across && m.X >= p.Left && m.X <= p.Right) d.FillRect(m.X - kHair / 2, p.Top, kHair, p.Bottom - p.Top, kMarkLine);
  }
  for (size_t i = 0; i < chart.Series.size() && i < l.SeriesX.size(); ++i) {
    const ChartSeries& series = chart.Series[i];
    const uint32_t ink = ChartInkColour(series.Ink);
    // Kept to the plot as the picture clips them: values beyond the range are drawn at its edge.
    std::vector<double> xs = l.SeriesX[i], ys = l.SeriesY[i];
    // Only y is limited, on a copy; x is used as laid out. A value above YMax is drawn at p.Top.
    for (double& y : ys) y = std::clamp(y, static_cast<double>(p.Top), static_cast<double>(p.Bottom));
    if (series.Kind == SeriesKind::Line) {
      d.Polyline(xs.data(), ys.data(), xs.size(), 1.2, ink);
    } else {
      for (size_t k = 0; k < xs.size(); ++k) d.Disc(xs[k], ys[k], 1.6, ink);
    }
  }
  for (const ChartMarkPlace& m : l.Marks) {
    const std::string label = ToUtf8(m.Label);
    const double w = d.TextWidth(label, size, false);
    if (m.Across) {
      d.Text(std::clamp(m.X + 2, static_cast<double>(p.Left), p.Right - w), p.Top + size, label, size, false, kInk);
      continue;
    }
    d.Disc(m.X, m.Y, 2.6, kInk);
    d.Disc(m.X, m.Y, 1.4, kPaper);
    // Text is placed by its baseline, so the highest one allowed is a full text size below the
    // plot's top; otherwise the letters would rise out of it.
    d.Text(std::clamp(m.X - w / 2, static_cast<double>(p.Left), p.Right - w), std::max<double>(p.Top + size, m.Y - 4), label,
           size, false, kInk);
  }
  double x = a.Left;
  const double mid = l.LegendTop + l.LineHeight / 2.0;
  for (const ChartSeries& series : chart.Series) {
    const std::string name = ToUtf8(FromUtf8(series.Name));
    const uint32_t ink = ChartInkColour(series.Ink);
    if (series.Kind == SeriesKind::Line) {
      const double xs[2] = {x + 1, x + 10};
      const double ys[2] = {mid, mid};
      d.Polyline(xs, ys, 2, 1.2, ink);
    } else {
      d.Disc(x + 5, mid, 1.6, ink);
    }
    // The sample takes 13, then come the name and a gap of 8: a name 40 wide moves the next entry
    // on by 61.
    x += 13;
    d.Text(x, mid + lift, name, size, false, kInk);
    x += d.TextWidth(name, size, false) + 8;
  }
  if (!l.XName.empty()) {
    const std::string name = ToUtf8(l.XName);
    d.Text(a.Right - d.TextWidth(name, size, false), mid + lift, name, size, false, kFaint);
  }
}
