// One key press end to end as kalvex-keys runs it (touch, lift and the display drawn on
// the off-screen 480x640 picture), a full repaint and a layout rebuild.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/key_driver.h"
#include "ui/calculator_view.h"

namespace {

KeyToken Tap(const char* name) { return {KeyToken::Tap, KeyIndexFromName(name), name}; }

void Run(KeyDriver& driver, const std::string& keys) {
  std::vector<KeyToken> tokens;
  std::string error;
  ParseTokens(keys, tokens, error);
  for (const KeyToken& t : tokens) driver.Run(t);
}

// Measures `key`, with `before` keyed untimed ahead of every press to set the scene.
void MeasureKey(benchmark::State& state, const char* before, const char* key) {
  KeyDriver driver;
  std::string error;
  if (!driver.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  KeyToken measured = Tap(key);
  for (auto _ : state) {
    state.PauseTiming();
    Run(driver, before);
    state.ResumeTiming();
    driver.Run(measured);
  }
}

void BM_KeyDigit(benchmark::State& state) { MeasureKey(state, "CLR 1 2 3", "4"); }
BENCHMARK(BM_KeyDigit)->Unit(benchmark::kMicrosecond);

void BM_KeyOperator(benchmark::State& state) { MeasureKey(state, "CLR 2 + 3", "+"); }
BENCHMARK(BM_KeyOperator)->Unit(benchmark::kMicrosecond);

void BM_KeyEqualsPending(benchmark::State& state) { MeasureKey(state, "CLR 2 + 3 * 4", "="); }
BENCHMARK(BM_KeyEqualsPending)->Unit(benchmark::kMicrosecond);

void BM_KeyLabelledRecall(benchmark::State& state) { MeasureKey(state, "CLR 1000 PV CLR RCL", "PV"); }
BENCHMARK(BM_KeyLabelledRecall)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
  KeyDriver driver;
  std::string error;
  if (!driver.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Run(driver, "1234.5 + 6");
  for (auto _ : state) PaintWindow(driver.View());
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_RebuildLayout(benchmark::State& state) {
  KeyDriver driver;
  std::string error;
  if (!driver.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) RebuildLayout(driver.View());
}
BENCHMARK(BM_RebuildLayout)->Unit(benchmark::kMillisecond);

}  // namespace
