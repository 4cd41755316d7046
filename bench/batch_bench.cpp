// kalvex-keys --batch on mortgage lines: a payment per line from N, I/YR and PV, through the
// whole batch (reading, the lines run on one thread or two, the rows written in order).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/batch.h"

namespace {

constexpr int kLines = 10000;

// The same loan book for every run: terms of 10 to 30 years, rates of 2 to 9 %, amounts of
// 50,000 to 900,000.
std::string LoanBook() {
  std::string lines;
  unsigned seed = 12345;
  auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  char line[96];
  for (int i = 0; i < kLines; ++i) {
    std::snprintf(line, sizeof line, "%u N %u.%03u I/YR %u000 PV 0 FV PMT\n", 120 + 60 * next(5), 2 + next(7),
                  next(1000), 50 + next(851));
    lines += line;
  }
  return lines;
}

void BM_BatchMortgageLines(benchmark::State& state) {
  char path[] = "/tmp/kalvex-batch-bench-XXXXXX";
  const int input = mkstemp(path);
  const std::string book = LoanBook();
  if (input < 0 || write(input, book.data(), book.size()) != static_cast<ssize_t>(book.size())) {
    state.SkipWithError("cannot write the loan book");
    return;
  }
  unlink(path);
  const int output = open("/dev/null", O_WRONLY);
  DriverOptions options;
  options.Jobs = static_cast<int>(state.range(0));
  CalcValues start;
  std::string error;
  PrepareBatch(options, start, error);
  for (auto _ : state) {
    lseek(input, 0, SEEK_SET);
    const BatchSummary summary = RunBatch(options, start, input, output);
    if (summary.Failed != 0 || summary.Lines != kLines) state.SkipWithError("a line failed");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  close(input);
  close(output);
}
// Lines are counted per second of wall time: the lines run on other threads.
BENCHMARK(BM_BatchMortgageLines)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
