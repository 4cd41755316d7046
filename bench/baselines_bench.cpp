// The rate search and the amortization beside the plain ways of doing the same work, run
// in the same process so the comparison holds on any machine: Newton's method over the
// payments period by period, as spreadsheets find a rate, and an unrounded schedule.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>

#include "finance/tvm_solver.h"

namespace {

// 30 years of monthly payments on 100,000 at 6% a year.
constexpr TvmInputs kMortgage{.N = 360, .PV = 100000, .PMT = -599.550525153, .FV = 0, .EndMode = 1};

void BM_IYrMortgage(benchmark::State& state) {
  std::atomic<int> interrupt{0};
  for (auto _ : state) {
    RateSearch r = SearchRate(kMortgage, 0.0, interrupt);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_IYrMortgage)->Unit(benchmark::kMicrosecond);

// The present value of the payments and its slope, summed period by period.
double NewtonRate(const TvmInputs& t) {
  double i = 0.1;  // the usual spreadsheet guess of 10% per period
  for (int iteration = 0; iteration < 100; ++iteration) {
    double value = t.PV;
    double slope = 0;
    double discount = 1;
    const int periods = static_cast<int>(t.N);
    for (int k = 1; k <= periods; ++k) {
      discount /= 1 + i;
      value += t.PMT * discount;
      slope -= k * t.PMT * discount / (1 + i);
    }
    value += t.FV * discount;
    slope -= periods * t.FV * discount / (1 + i);
    const double step = value / slope;
    i -= step;
    if (std::fabs(step) < 1e-12) break;
  }
  return i * 100;
}

void BM_IYrMortgageNewtonBaseline(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NewtonRate(kMortgage));
}
BENCHMARK(BM_IYrMortgageNewtonBaseline)->Unit(benchmark::kMicrosecond);

// The same 999 periods as the AMORT range benchmark, without rounding each amount.
void BM_AmortizeRange1To999PlainBaseline(benchmark::State& state) {
  const double i = 0.06 / 12;
  for (auto _ : state) {
    double balance = 100000;
    double interest = 0;
    double principal = 0;
    for (int k = 1; k <= 999; ++k) {
      const double part = balance * i;
      const double paid = part - 599.55;
      balance += paid;
      interest -= std::fabs(part);
      principal += paid;
    }
    benchmark::DoNotOptimize(balance);
    benchmark::DoNotOptimize(interest);
    benchmark::DoNotOptimize(principal);
  }
}
BENCHMARK(BM_AmortizeRange1To999PlainBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
