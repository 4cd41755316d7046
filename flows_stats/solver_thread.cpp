// Starts a long job on the worker thread behind the notice "calculating...".
#include "flows_stats/solver_thread.h"

#include "engine/messages.h"
#include "engine/result.h"

void StartSolverThread(CalcState& s, WorkerJob job) {
  // The notice goes up before the worker exists, so a fast job's result is never
  // overwritten by it.
  ShowNotice(s, MsgCalculating);
  RunOnWorker(s, job);
}
