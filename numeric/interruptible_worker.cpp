// The single worker thread: starting a job joins the previous one, so two never overlap.
#include "numeric/interruptible_worker.h"

#include <utility>

void InterruptibleWorker::Start(std::function<void()> job) {
  Wait();
  InterruptRequested.store(0);
  if (RunsInline) {
    if (BeforeEachJob) BeforeEachJob();
    job();
    return;
  }
  thread_ = std::thread([before = BeforeEachJob, job = std::move(job)] {
    if (before) before();
    job();
  });
}

void InterruptibleWorker::Wait() {
  if (thread_.joinable()) thread_.join();
}
