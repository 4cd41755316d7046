// The pictures of the panel's pages as data: what a chart would draw (its series, marks and
// round ticks, in the figures' own units), apart from any pixels, so that what a chart shows
// can be checked without drawing it. ui/chart_view maps them onto a picture or a page.
#pragma once

#include <string>
#include <vector>

#include "calculator/calc_state.h"
#include "desk/tables.h"

struct ChartPoint {
  double X = 0.0;
  double Y = 0.0;
};

// What a series is drawn as; its ink is the painter's, by `Ink`.
enum class SeriesKind { Line, Dots };
enum class ChartInk { Main, Second, Third, Fit };

struct ChartSeries {
  std::string Name;  // UTF-8, for the legend
  SeriesKind Kind = SeriesKind::Line;
  ChartInk Ink = ChartInk::Main;
  std::vector<ChartPoint> Points;
};

// A place the chart points out: a dot at (X, Y) with its label, or (Across) a vertical line
// through the plot at X.
struct ChartMark {
  double X = 0.0;
  double Y = 0.0;
  std::string Label;
  bool Across = false;
};

struct Chart {
  std::string Title;   // what the chart shows, UTF-8
  std::string XName;   // under the x axis
  std::string Empty;   // why there is nothing to draw; empty when there is
  double XMin = 0.0, XMax = 1.0, YMin = 0.0, YMax = 1.0;
  std::vector<double> XTicks, YTicks;  // round values within the ranges
  double XStep = 1.0, YStep = 1.0;     // the ticks' step (their texts show its decimals)
  bool YTicksShown = true;             // a strip plot has no y scale
  std::vector<ChartSeries> Series;
  std::vector<ChartMark> Marks;
  // The chart drawn in words, for whoever cannot see it (a screen reader): what it shows
  // and the figures it points out, in the display's format.
  std::string Summary;
  // What a screen reader says of it: the summary, or why there is nothing to draw.
  const std::string& Words() const { return Empty.empty() ? Summary : Empty; }
};

// Round ticks for [low, high]: a step of 1, 2 or 5 times a power of ten giving at most
// `most` intervals; low and high are widened to multiples of the step. Every tick is k ×
// step for a whole k, computed so that it prints as the round number it is.
struct TickScale {
  double Low = 0.0, High = 1.0, Step = 1.0;
  std::vector<double> Ticks;
};
TickScale RoundTicks(double low, double high, int most);
// A tick's text: the calculator's radix and grouping, as many decimals as the step has.
std::u16string TickText(const CalcState& s, double value, double step);

// The balance over time with the interest and principal paid so far, in years (calendar
// years with payment dates), as the schedule page lays it out (its options: the balance
// closed, dates). `shown` is the page's table and `row` the row marked (its period), or -1.
Chart ScheduleChart(const CalcState& s, const ScheduleOptions& options, const Table& shown, int row);

// NPV against I/YR over a range holding every sign change the sampling finds, with I/YR
// marked and each rate where NPV is 0 (IRR/YR) marked. The profile is sampled in ln(1 + i)
// over the whole range IRR/YR searches (-100 % < i < 2,000 % a period), refined where the
// curve bends or comes near 0, and each sign change narrowed to its rate by bisection.
struct NpvProfile {
  std::vector<ChartPoint> Samples;  // (I/YR, NPV), in increasing I/YR
  std::vector<double> Roots;        // I/YR where NPV changes sign, increasing
  int SignChanges = 0;              // of the flows: the most rates there can be
};
NpvProfile SampleNpvProfile(const CalcState& s);
Chart NpvProfileChart(const CalcState& s);

// Two-variable points as a scatter plot with the regression line the keys' m and means
// give; one-variable points as a strip along x with x̄ marked.
Chart StatisticsChart(const CalcState& s);

// The chart of a page (schedule, flows, statistics); an empty chart with Empty set for others.
Chart PageChart(const CalcState& s, DeskPage page, const ScheduleOptions& options, const Table& shown, int row);
