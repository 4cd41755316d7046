// The desk: a 999-period schedule computed with the AMORT key's rounding, and the panel's
// schedule page drawn from it at the default scale, as each key press on a time-value
// register asks for both.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "desk/tables.h"
#include "tools/key_driver.h"
#include "ui/panel.h"

namespace {

constexpr const char* kLongLoan = "999 N 6 I/YR 100000 PV 0 FV PMT";

bool Prepared(KeyDriver& driver, benchmark::State& state) {
  std::string error;
  if (!driver.Start(error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  std::vector<KeyToken> tokens;
  ParseTokens(kLongLoan, tokens, error);
  for (const KeyToken& t : tokens) driver.Run(t);
  return true;
}

void BM_Schedule999(benchmark::State& state) {
  KeyDriver driver;
  if (!Prepared(driver, state)) return;
  for (auto _ : state) {
    Table t = ScheduleTable(driver.State());
    benchmark::DoNotOptimize(t.Rows.data());
  }
}
BENCHMARK(BM_Schedule999)->Unit(benchmark::kMillisecond);

// The page as the window shows it after a key: the table computed afresh and drawn, at the
// end of the schedule (the last rows in sight).
void BM_SchedulePage999(benchmark::State& state) {
  KeyDriver driver;
  if (!Prepared(driver, state)) return;
  PanelState panel;
  panel.Open = true;
  panel.Page = DeskPage::Schedule;
  panel.Scroll = -1;
  for (auto _ : state) {
    SurfaceHandle picture = DrawPanel(panel, driver.State(), kPanelBaseWidth * 2, 588, 2);
    benchmark::DoNotOptimize(picture.get());
  }
}
BENCHMARK(BM_SchedulePage999)->Unit(benchmark::kMillisecond);

}  // namespace
