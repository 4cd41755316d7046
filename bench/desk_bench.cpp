// The desk: a 999-period schedule computed with the AMORT key's rounding, and the panel's
// schedule page drawn from it at the default scale, as each key press on a time-value
// register asks for both; the same schedule, dated and closed, made into a PDF (Ctrl+P).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "desk/tables.h"
#include "tools/key_driver.h"
#include "ui/panel.h"
#include "ui/print_pdf.h"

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

// The 999-period schedule with dates and the balance closed (1,084 rows, 19 A4 pages) made
// into a PDF in memory, as Ctrl+P and kalvex-keys --pdf make it before writing the file.
// cairo is loaded by the first run, outside the timing. The PDF's size is a counter; the
// memory it takes is measured on the whole of kalvex-keys --pdf (its peak RSS with and
// without --pdf).
void BM_SchedulePdf999(benchmark::State& state) {
  KeyDriver driver;
  if (!Prepared(driver, state)) return;
  ScheduleOptions options;
  options.CloseBalance = true;
  options.FirstDate = ParseIsoDate("2025-01-31");
  std::vector<uint8_t> pdf;
  std::string why;
  if (!PagePdf(driver.State(), DeskPage::Schedule, options, pdf, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) {
    pdf.clear();
    PagePdf(driver.State(), DeskPage::Schedule, options, pdf, &why);
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_SchedulePdf999)->Unit(benchmark::kMillisecond);

}  // namespace
