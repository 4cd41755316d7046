// Long jobs on the worker thread: started behind "calculating...", posted on the UI thread.
#include "calculator/solver_thread.h"

#include <memory>
#include <system_error>
#include <utility>

#include "calculator/host.h"
#include "calculator/messages.h"
#include "calculator/number_format.h"
#include "calculator/result.h"
#include "calculator/tape.h"

void StartSolverThread(CalcState& s, SolverJob job) {
  CollectSolverResult(s);
  // The notice goes up before the worker exists, so a fast job's result is never
  // overwritten by it.
  ShowNotice(s, MsgCalculating);
  s.PendingPost = std::move(job.Post);
  try {
    s.Solver.Start([&s, compute = std::move(job.Compute)] {
      compute(s.Solver.InterruptRequested);
      HostResultReady(s);
    });
  } catch (const std::system_error&) {
    // No thread could be made: the notice stays, no result follows, and the next key
    // works as usual. Nothing may escape into the key action.
    s.PendingPost = nullptr;
  }
}

void CollectSolverResult(CalcState& s) {
  s.Solver.Wait();
  if (!s.PendingPost) return;
  std::function<void(CalcState&)> post = std::move(s.PendingPost);
  s.PendingPost = nullptr;
  post(s);
}

void InterruptSolver(CalcState& s) {
  s.Solver.InterruptRequested.store(1);
  CollectSolverResult(s);
}

bool PostRateSearch(CalcState& s, const RateSearch& search, double perYear, int label) {
  if (search.Outcome != SearchOutcome::Found && search.Outcome != SearchOutcome::Interrupted) return false;
  s.Finance.IYr = NormalizeResult(perYear * search.Rate);
  if (search.Outcome == SearchOutcome::Found) {
    PrintTapeLabeled(s, s.Finance.IYr, label, TapeMark::Computed);
    ShowLabeledValue(s, label, s.Finance.IYr);
  } else {
    s.Mode.EntryStatus = EntryFinal;
    s.XValue = s.Finance.IYr;
    s.NumberText = FormatNumber(s, s.XValue);
    ShowNotice(s, MsgInterrupted);
  }
  return true;
}
