// Long jobs (a rate search, an amortization) on the worker thread behind the notice
// "calculating...", so the keypad stays live while they run. A job computes from copies
// taken when it starts and hands back plain values; the UI thread posts them to the
// calculator (registers, current value, texts), so a worker never touches the state.
#pragma once

#include <atomic>
#include <functional>

#include "calculator/calc_state.h"
#include "numeric/rate_search.h"

struct SolverJob {
  // Runs on the worker. Polls interrupt and leaves its values where Post finds them.
  std::function<void(const std::atomic<int>& interrupt)> Compute;
  // Runs on the UI thread once Compute has ended: shows and stores what it found.
  std::function<void(CalcState&)> Post;
};

// Shows "calculating..." and starts job on the single worker; returns at once. When the
// job ends it asks the host to wake the UI thread (ResultReady), whose handler collects.
void StartSolverThread(CalcState& s, SolverJob job);

// UI thread: waits for a started job to end, then posts its values; nothing when no job is
// pending. Every key touch and lift, the worker's redraw request and closing call it, so a
// result is posted exactly once and never interleaves with a key action.
void CollectSolverResult(CalcState& s);

// A key touch: asks a running job to stop, then collects what it posts.
void InterruptSolver(CalcState& s);

// Posts a rate search that found its rate or was interrupted: I/YR := P/YR × rate, shown
// with `label`, or the notice "interrupted" with that value current. False, posting
// nothing, for the other outcomes, whose messages differ between I/YR and IRR/YR.
bool PostRateSearch(CalcState& s, const RateSearch& search, double perYear, int label);
