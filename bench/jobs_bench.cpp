// Switching jobs with 50 of them kept: the job left saved as a close saves it, the other's
// files read and its session put back, the page's rows made (Ctrl+J in the window), with
// nothing changed since the last switch and after a key that changed a register.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "calculator/resets.h"
#include "keypad/key_tokens.h"

namespace {

constexpr int kJobs = 50;

struct JobsAtHand {
  std::filesystem::path Root;
  KeySession Session;
  StateKeeper Keeper;
  JobShelf Jobs;
  ScheduleOptions Schedule;
  std::vector<std::string> Folders;

  JobsAtHand() {
    char pattern[] = "/tmp/kalvex-bench-XXXXXX";
    Root = mkdtemp(pattern);
    setenv("XDG_STATE_HOME", Root.c_str(), 1);
    ResetTransientState(Session.State());
    Keeper.Schedule = &Schedule;
    StartKeeping(Keeper, Session.State(), true);
    OpenJobShelf(Jobs, Keeper.Folder, true);
    Folders.push_back("");
    std::string folder;
    std::string why;
    for (int i = 1; i < kJobs; ++i) {
      if (!AddJob(Jobs, "Job " + std::to_string(i), folder, &why)) std::fprintf(stderr, "no job made: %s\n", why.c_str());
      Folders.push_back(folder);
      SwitchJob(Jobs, Session, Keeper, folder, &why);
      Keys("1000 +/- CFJ 300 CFJ 400 CFJ 500 CFJ 10 I/YR SHIFT PRC " + std::to_string(i) + " PV");
    }
  }
  ~JobsAtHand() { std::filesystem::remove_all(Root); }
  void Keys(const std::string& keys) {
    std::vector<KeyToken> tokens;
    std::string error;
    ParseTokens(keys, tokens, error);
    for (const KeyToken& t : tokens) Session.Run(t);
  }
};

void Switch(benchmark::State& state, bool keyFirst) {
  JobsAtHand jobs;
  std::string why;
  size_t next = 0;
  for (auto _ : state) {
    if (keyFirst) jobs.Keys("7 SHIFT RCL 1");
    next = (next + 17) % jobs.Folders.size();
    if (!SwitchJob(jobs.Jobs, jobs.Session, jobs.Keeper, jobs.Folders[next], &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    std::vector<JobRow> rows = JobRows(jobs.Jobs, jobs.Session.State(), jobs.Keeper);
    benchmark::DoNotOptimize(rows.data());
  }
}

void BM_SwitchJob50(benchmark::State& state) { Switch(state, false); }
BENCHMARK(BM_SwitchJob50)->Unit(benchmark::kMillisecond);

void BM_SwitchJob50AfterAKey(benchmark::State& state) { Switch(state, true); }
BENCHMARK(BM_SwitchJob50AfterAKey)->Unit(benchmark::kMillisecond);

// Opening the jobs at the start: the index read and every job's folder checked.
void BM_OpenJobs50(benchmark::State& state) {
  JobsAtHand jobs;
  for (auto _ : state) {
    JobShelf shelf;
    OpenJobShelf(shelf, jobs.Jobs.Root, false);
    benchmark::DoNotOptimize(shelf.List.Jobs.size());
    state.counters["jobs"] = static_cast<double>(shelf.List.Jobs.size());
  }
}
BENCHMARK(BM_OpenJobs50)->Unit(benchmark::kMillisecond);

}  // namespace
