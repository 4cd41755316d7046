// The single worker thread: starting a job joins the previous one, so two never overlap.
#include "engine/worker.h"

#include "engine/host_calls.h"

void WaitForWorker(CalcState& s) {
  if (s.Worker.joinable()) s.Worker.join();
}

void RunOnWorker(CalcState& s, WorkerJob job) {
  WaitForWorker(s);
  s.InterruptRequested.store(0);
  s.Worker = std::thread([&s, job] { job(s); });
}

void WorkerPosted(CalcState& s) { HostRequestRedraw(s); }

CalcState::~CalcState() { WaitForWorker(*this); }
