// The single worker thread: long jobs run there, one at a time, and post under the lock.
#pragma once

#include "engine/calc_state.h"

using WorkerJob = void (*)(CalcState&);

// Joins any previous worker, clears InterruptRequested and starts job on a new thread.
void RunOnWorker(CalcState& s, WorkerJob job);
// Blocks until the running worker (if any) has posted and ended.
void WaitForWorker(CalcState& s);
// Called by a job after it posted (under s.Lock): asks the host to redraw the display.
void WorkerPosted(CalcState& s);
