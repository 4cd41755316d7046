// Costs of NPV and IRR/YR on a full list: one NPV evaluation, the whole IRR search, and the
// same rate found period by period with Newton's method, the way spreadsheets do it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "calculator/calc_state.h"
#include "cash_flows/npv_irr.h"
#include "numeric/root_finder.h"

namespace {

// A project over 1321 months after its outlay: 18 groups of rising income (counts up to 99) and
// a closing cost, so the signs change twice. Its IRR is about 0.9107% a month.
constexpr double kAmounts[kFlowCount] = {-250000, 1500, 1800, 2100, 2400, 2600, 2800,
                                         3000,    3100, 3200, 3300, 3400, 3500, 3600,
                                         3700,    3800, 3900, 4000, 4100, -60000};
constexpr double kCounts[kFlowCount] = {1,  12, 24, 36, 48, 60, 72, 84, 96, 99,
                                        99, 99, 99, 99, 99, 99, 99, 60, 36, 1};

NpvInputs TwentyFlows() {
  CalcState s;
  InitCalculator(s);
  for (int j = 0; j < kFlowCount; ++j) {
    s.Finance.FlowAmounts[j] = kAmounts[j];
    s.Finance.FlowCounts[j] = kCounts[j];
  }
  s.Finance.FlowIndex = kFlowCount - 1;
  FillPeriodOffsets(s);
  return ReadNpvInputs(s);
}

void BM_Npv20Flows(benchmark::State& state) {
  const NpvInputs f = TwentyFlows();
  double r = 0.75;
  for (auto _ : state) {
    benchmark::DoNotOptimize(r);
    double v = NetPresentValue(f, r);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_Npv20Flows);

// The whole IRR/YR job from the default guess: one NPV evaluation per group of flows.
void BM_Irr20Flows(benchmark::State& state) {
  const NpvInputs f = TwentyFlows();
  std::atomic<int> interrupt{0};
  RateSearch r{};
  for (auto _ : state) {
    r = SearchIrr(f, 0.0, interrupt);
    benchmark::DoNotOptimize(r);
  }
  state.counters["rate_pct"] = r.Rate;
}
BENCHMARK(BM_Irr20Flows)->Unit(benchmark::kMicrosecond);

// The baseline: the list spelled out as one amount per period, and Newton's method on
// sum v[t] (1 + i)^-t with its derivative, one power per period and step, from the same
// start and to the same tolerance as the search above.
struct NewtonResult {
  double Rate;  // percent per period
  int Steps;
};

NewtonResult SpreadsheetIrr(const std::vector<double>& perPeriod) {
  double i = 0.0;
  int step = 0;
  for (; step < 100; ++step) {
    double npv = 0.0;
    double slope = 0.0;
    for (size_t t = 0; t < perPeriod.size(); ++t) {
      double d = std::pow(1.0 + i, -static_cast<double>(t));
      npv += perPeriod[t] * d;
      slope -= static_cast<double>(t) * perPeriod[t] * d / (1.0 + i);
    }
    if (std::fabs(npv) <= kRootTolerance) break;
    i -= npv / slope;
  }
  return {.Rate = i * 100.0, .Steps = step};
}

void BM_Irr20FlowsNewtonBaseline(benchmark::State& state) {
  std::vector<double> perPeriod{kAmounts[0]};
  for (int j = 1; j < kFlowCount; ++j) {
    perPeriod.insert(perPeriod.end(), static_cast<size_t>(kCounts[j]), kAmounts[j]);
  }
  NewtonResult r{};
  for (auto _ : state) {
    r = SpreadsheetIrr(perPeriod);
    benchmark::DoNotOptimize(r);
  }
  state.counters["rate_pct"] = r.Rate;
  state.counters["newton_steps"] = r.Steps;
  state.counters["periods"] = static_cast<double>(perPeriod.size());
}
BENCHMARK(BM_Irr20FlowsNewtonBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
