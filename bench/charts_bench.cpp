// The charts drawn as the panel draws them after a key: the chart's data made (the schedule
// of 999 periods, the NPV profile of 20 flows with counts to 99, 100,000 statistics points),
// laid out and painted at 2x. Also what the points list costs the undo history: a snapshot
// of the values with 100,000 points, and Σ+ with them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "desk/charts.h"
#include "keypad/key_session.h"
#include "tools/key_driver.h"
#include "ui/chart_view.h"
#include "ui/panel.h"

namespace {

// Twenty flows, counts to 99, changing sign twice: the list the IRR benchmark searches.
constexpr const char* kTwentyFlows =
    "12 SHIFT PMT 250000 +/- CFJ 1500 CFJ 12 SHIFT CFJ 1800 CFJ 24 SHIFT CFJ 2100 CFJ 36 SHIFT CFJ 2400 CFJ 48 SHIFT CFJ "
    "2600 CFJ 60 SHIFT CFJ 2800 CFJ 72 SHIFT CFJ 3000 CFJ 84 SHIFT CFJ 3100 CFJ 96 SHIFT CFJ 3200 CFJ 99 SHIFT CFJ "
    "3300 CFJ 99 SHIFT CFJ 3400 CFJ 99 SHIFT CFJ 3500 CFJ 99 SHIFT CFJ 3600 CFJ 99 SHIFT CFJ 3700 CFJ 99 SHIFT CFJ "
    "3800 CFJ 99 SHIFT CFJ 3900 CFJ 99 SHIFT CFJ 4000 CFJ 60 SHIFT CFJ 4100 CFJ 36 SHIFT CFJ 60000 +/- CFJ 11 I/YR";

bool Prepared(KeyDriver& driver, benchmark::State& state, const char* keys) {
  std::string error;
  if (!driver.Start(error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  std::vector<KeyToken> tokens;
  ParseTokens(keys, tokens, error);
  for (const KeyToken& t : tokens) driver.Run(t);
  return true;
}

void FillPoints(CalcState& s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    s.Points.Append({.X = static_cast<double>(i % 997), .Y = static_cast<double>(i % 991) * 0.5, .Removal = false, .Pair = true});
  }
  s.Mode.TwoVariableData = 1;
}

// The chart as the panel draws it: data, layout, paint on a surface of the panel's chart.
void DrawChart(benchmark::State& state, KeyDriver& driver, DeskPage page) {
  constexpr int kScale = 2;
  const LayoutRect area{0, 0, (kPanelBaseWidth - 6) * kScale, 150 * kScale};
  SurfaceHandle g = CreateSurface(area.Right, area.Bottom);
  PanelState panel;
  DrawPanel(panel, driver.State(), kPanelBaseWidth * kScale, 588, kScale);  // opens the font
  if (!g || !panel.TextFont) {
    state.SkipWithError("no surface or font");
    return;
  }
  const Font& font = *panel.TextFont;
  const Table shown = PageTable(driver.State(), page);
  for (auto _ : state) {
    const Chart chart = PageChart(driver.State(), page, {}, shown, 0);
    const ChartLayout l = LayOutChart(chart, driver.State(), area, kScale,
                                      [&font](std::u16string_view t) { return TextWidth(font, t); }, FontCellHeight(font));
    PaintChart(*g, chart, l, font, kScale);
    benchmark::DoNotOptimize(g.get());
  }
}

// The charts need the panel's font, not the calculator's picture.
DriverOptions NoPicture() {
  DriverOptions options;
  options.Picture = false;
  return options;
}

void BM_ScheduleChart999(benchmark::State& state) {
  KeyDriver driver(NoPicture());
  if (Prepared(driver, state, "999 N 6 I/YR 100000 PV 0 FV PMT")) DrawChart(state, driver, DeskPage::Schedule);
}
BENCHMARK(BM_ScheduleChart999)->Unit(benchmark::kMillisecond);

void BM_NpvProfile20Flows(benchmark::State& state) {
  KeyDriver driver(NoPicture());
  if (Prepared(driver, state, kTwentyFlows)) DrawChart(state, driver, DeskPage::Flows);
}
BENCHMARK(BM_NpvProfile20Flows)->Unit(benchmark::kMillisecond);

void BM_ScatterChart100k(benchmark::State& state) {
  KeyDriver driver(NoPicture());
  if (!Prepared(driver, state, "1 INPUT 2 S+")) return;
  FillPoints(driver.State(), kStatPointLimit - 1);
  DrawChart(state, driver, DeskPage::Statistics);
}
BENCHMARK(BM_ScatterChart100k)->Unit(benchmark::kMillisecond);

// The statistics page's table of 100,000 entries with its results, as each event draws it.
void BM_StatisticsTable100k(benchmark::State& state) {
  CalcState s;
  InitCalculator(s);
  FillPoints(s, kStatPointLimit);
  for (auto _ : state) {
    Table t = StatisticsTable(s);
    benchmark::DoNotOptimize(t.Rows.data());
  }
}
BENCHMARK(BM_StatisticsTable100k)->Unit(benchmark::kMillisecond);

// The statistics page with 100,000 entries drawn as the window draws it after each event.
void BM_StatisticsPage100k(benchmark::State& state) {
  KeyDriver driver(NoPicture());
  if (!Prepared(driver, state, "1 INPUT 2 S+")) return;
  FillPoints(driver.State(), kStatPointLimit - 1);
  PanelState panel;
  panel.Open = true;
  panel.Page = DeskPage::Statistics;
  for (auto _ : state) {
    SurfaceHandle picture = DrawPanel(panel, driver.State(), kPanelBaseWidth * 2, 588, 2);
    benchmark::DoNotOptimize(picture.get());
  }
}
BENCHMARK(BM_StatisticsPage100k)->Unit(benchmark::kMillisecond);

// What one undo step copies with a full points list: the values, the list's blocks shared.
void BM_UndoSnapshot100kPoints(benchmark::State& state) {
  CalcState s;
  InitCalculator(s);
  FillPoints(s, kStatPointLimit);
  for (auto _ : state) {
    CalcValues copy = s;
    benchmark::DoNotOptimize(copy.Points.Size());
  }
}
BENCHMARK(BM_UndoSnapshot100kPoints);

// Σ+ keyed with 100,000 points listed and the undo history kept, as in the window.
void BM_SigmaPlusWith100kPoints(benchmark::State& state) {
  KeySession session;
  FillPoints(session.State(), kStatPointLimit);
  std::vector<KeyToken> tokens;
  std::string error;
  ParseTokens("7 S+", tokens, error);
  for (auto _ : state) {
    for (const KeyToken& t : tokens) session.Run(t);
  }
}
BENCHMARK(BM_SigmaPlusWith100kPoints)->Unit(benchmark::kMicrosecond);

}  // namespace
