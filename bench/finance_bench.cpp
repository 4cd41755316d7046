// Costs of the long jobs: the TVM rate search through RootFind, and AMORT over a range.
#include <benchmark/benchmark.h>

#include <atomic>

#include "calculator/calc_state.h"
#include "calculator/functions.h"
#include "finance/amortization.h"
#include "finance/tvm_solver.h"
#include "numeric/root_finder.h"

namespace {

// 30 years of monthly payments on 100,000 at 6% a year.
constexpr TvmInputs kMortgage{.N = 360, .PV = 100000, .PMT = -599.550525153, .FV = 0, .EndMode = 1};
// A savings plan with a balloon: PV and FV of opposite sign far apart, no rate in reach.
constexpr TvmInputs kNoRate{.N = 360, .PV = -100000, .PMT = 1000, .FV = -1e9, .EndMode = 1};

void RunRootFind(benchmark::State& state, const TvmInputs& t, double start) {
  std::atomic<int> interrupt{0};
  auto residual = [&t](double r) { return TvmResidual(t, r); };
  for (auto _ : state) {
    RootResult r = RootFind(residual, start, interrupt);
    benchmark::DoNotOptimize(r);
  }
}

// The usual case: the search starts at 0 and brackets the root at once.
void BM_RootFindTypicalRate(benchmark::State& state) { RunRootFind(state, kMortgage, 0.0); }
BENCHMARK(BM_RootFindTypicalRate);

// A start just above -100%: the bracket searches run to their limits and Brent does not
// converge, the search that makes SearchRate go on to its retries.
void BM_RootFindHardRate(benchmark::State& state) { RunRootFind(state, kMortgage, -99.0); }
BENCHMARK(BM_RootFindHardRate);

// The worst whole search: no root, so the guess and all twenty retry starts are tried.
void BM_SearchRateNoSolution(benchmark::State& state) {
  std::atomic<int> interrupt{0};
  for (auto _ : state) {
    RateSearch r = SearchRate(kNoRate, 0.0, interrupt);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SearchRateNoSolution);

// AMORT over the INPUT range 1 to 999: every period rounds five amounts to the display.
void BM_AmortizeRange1To999(benchmark::State& state) {
  CalcState s;
  InitCalculator(s);
  s.Finance.PV = 100000;
  s.Finance.IYr = 6;
  s.Finance.PMT = -599.55;
  std::atomic<int> interrupt{0};
  for (auto _ : state) {
    AmortFigures figures{.Balance = RoundToDisplay(s, s.Finance.PV), .Interest = 0, .Principal = 0};
    bool completed = AmortizePeriods(ReadAmortInputs(s), 1, 999, figures, interrupt);
    benchmark::DoNotOptimize(completed);
    benchmark::DoNotOptimize(figures);
  }
}
BENCHMARK(BM_AmortizeRange1To999)->Unit(benchmark::kMicrosecond);

}  // namespace
