// Runs every benchmark, then prints each figure beside its goal so a run shows at once
// whether the calculator is still as fast as promised.
#include <benchmark/benchmark.h>

#include "bench/process_figures.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps the runs while the console reporter prints them as usual.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) Seconds[run.benchmark_name()] = run.GetAdjustedRealTime() * Scale(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Seconds;  // real time per iteration

 private:
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      default: return 1.0;
    }
  }
};

struct Goal {
  const char* Figure;
  const char* Benchmark;
  double LimitSeconds;   // the figure must stay below this; 0 when it is compared instead
  const char* Baseline;  // a benchmark to compare with, or nullptr
  double MinSpeedup;     // how many times faster than the baseline it must be
  double MaxSlowdown = 0;  // or how many times the baseline's time it may take at most
};

constexpr Goal kGoals[] = {
    {"key press: digit", "BM_KeyDigit", 50e-6, nullptr, 0},
    {"key press: operator", "BM_KeyOperator", 50e-6, nullptr, 0},
    {"key press: = with a pending expression", "BM_KeyEqualsPending", 50e-6, nullptr, 0},
    {"key press: labelled TVM recall", "BM_KeyLabelledRecall", 50e-6, nullptr, 0},
    {"full repaint at 480x640", "BM_FullRepaint", 2e-3, nullptr, 0},
    {"RebuildLayout at 480x640", "BM_RebuildLayout", 20e-3, nullptr, 0},
    {"I/YR of a 30-year monthly mortgage", "BM_IYrMortgage", 0, "BM_IYrMortgageNewtonBaseline", 0},
    {"IRR/YR of 20 flows, counts to 99", "BM_Irr20Flows", 0, "BM_Irr20FlowsNewtonBaseline", 10},
    {"AMORT over periods 1 to 999", "BM_AmortizeRange1To999", 0, "BM_AmortizeRange1To999PlainBaseline", 0, 100},
    // No visible pause: well inside one frame of a 60 Hz screen.
    {"schedule of 999 periods computed", "BM_Schedule999", 16e-3, nullptr, 0},
    {"schedule page of 999 periods computed and drawn", "BM_SchedulePage999", 16e-3, nullptr, 0},
    {"schedule chart of 999 periods made and drawn", "BM_ScheduleChart999", 16e-3, nullptr, 0},
    {"NPV profile of 20 flows of 99 sampled and drawn", "BM_NpvProfile20Flows", 16e-3, nullptr, 0},
    {"scatter of 100,000 points made and drawn", "BM_ScatterChart100k", 16e-3, nullptr, 0},
    {"statistics page of 100,000 entries computed", "BM_StatisticsTable100k", 16e-3, nullptr, 0},
    {"statistics page of 100,000 entries computed and drawn", "BM_StatisticsPage100k", 16e-3, nullptr, 0},
    {"undo snapshot with 100,000 points", "BM_UndoSnapshot100kPoints", 50e-6, nullptr, 0},
    {"key press: S+ with 100,000 points", "BM_SigmaPlusWith100kPoints", 50e-6, nullptr, 0},
    // 100,000 TVM lines a second on this machine's two cores.
    {"--batch: 10,000 mortgage lines on one thread", "BM_BatchMortgageLines/1/real_time", 0.2, nullptr, 0},
    {"--batch: 10,000 mortgage lines on two", "BM_BatchMortgageLines/2/real_time", 0.1, nullptr, 0},
    // A switch within a frame, with 50 jobs; saving the job left costs a few atomic writes.
    {"switch job among 50 (nothing to save)", "BM_SwitchJob50", 16e-3, nullptr, 0},
    {"switch job among 50 after a key", "BM_SwitchJob50AfterAKey", 50e-3, nullptr, 0},
    {"open 50 jobs at the start", "BM_OpenJobs50", 50e-3, nullptr, 0},
};

std::string Format(double seconds) {
  char buffer[32];
  if (seconds < 1e-3) {
    std::snprintf(buffer, sizeof buffer, "%.1f us", seconds * 1e6);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.2f ms", seconds * 1e3);
  }
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-52s %14s   %s\n", "figure", "measured", "goal");
  int missed = 0;
  for (const Goal& g : kGoals) {
    auto found = reporter.Seconds.find(g.Benchmark);
    if (found == reporter.Seconds.end()) continue;  // filtered out of this run
    double t = found->second;
    std::string goal;
    bool met = true;
    if (g.LimitSeconds > 0) {
      goal = "under " + Format(g.LimitSeconds);
      met = t < g.LimitSeconds;
    } else if (g.Baseline) {
      auto base = reporter.Seconds.find(g.Baseline);
      if (base != reporter.Seconds.end()) {
        char buffer[96];
        const double speedup = base->second / t;
        if (speedup >= 1) {
          std::snprintf(buffer, sizeof buffer, "%.1fx faster than the plain baseline (%s)", speedup,
                        Format(base->second).c_str());
        } else {
          std::snprintf(buffer, sizeof buffer, "%.0fx the time of the plain baseline (%s)", 1 / speedup,
                        Format(base->second).c_str());
        }
        goal = buffer;
        if (g.MinSpeedup > 0) {
          met = base->second / t >= g.MinSpeedup;
          goal += met ? ", goal " : ", MISSED goal ";
          std::snprintf(buffer, sizeof buffer, "%.0fx", g.MinSpeedup);
          goal += buffer;
        }
        if (g.MaxSlowdown > 0) {
          met = t / base->second <= g.MaxSlowdown;
          goal += met ? ", goal " : ", MISSED goal ";
          std::snprintf(buffer, sizeof buffer, "%.0fx its time at most", g.MaxSlowdown);
          goal += buffer;
        }
      }
    }
    if (!met) ++missed;
    std::printf("%-52s %14s   %s%s\n", g.Figure, Format(t).c_str(), goal.c_str(), met ? "" : "  << missed");
  }
  for (const ProcessFigure& f : MeasureProcesses(KALVEX_BINARY_DIR)) {
    if (!f.Note.empty()) {
      std::printf("%-52s %14s   %s\n", f.Figure.c_str(), "-", f.Note.c_str());
      continue;
    }
    char measured[32];
    std::snprintf(measured, sizeof measured, "%.1f %s", f.Value, f.Unit.c_str());
    const bool met = f.Value < f.Goal;
    if (!met) ++missed;
    std::printf("%-52s %14s   under %.0f %s%s\n", f.Figure.c_str(), measured, f.Goal, f.Unit.c_str(),
                met ? "" : "  << missed");
  }
  return 0;
}
