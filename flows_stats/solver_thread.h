// Starts a long job (a rate search, an amortization) on the worker thread behind the notice
// "calculating...", so the keypad stays live while it runs.
#pragma once

#include "engine/calc_state.h"
#include "engine/worker.h"

// Shows "calculating..." and starts job on the single worker. The job computes without the
// lock, then posts its whole result under s.Lock and calls WorkerPosted. Returns at once.
void StartSolverThread(CalcState& s, WorkerJob job);
