// Starts a long job on the worker thread behind the notice "calculating...".
#include "flows_stats/solver_thread.h"

#include <system_error>

#include "engine/messages.h"
#include "engine/result.h"

void StartSolverThread(CalcState& s, WorkerJob job) {
  // The notice goes up before the worker exists, so a fast job's result is never
  // overwritten by it.
  ShowNotice(s, MsgCalculating);
  try {
    RunOnWorker(s, job);
  } catch (const std::system_error&) {
    // No thread could be made: the notice stays, no result follows, and the next key
    // works as usual. Nothing may escape into the key action.
  }
}
