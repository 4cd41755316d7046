// The one worker thread on which long jobs run, one at a time, and the flag that asks a
// running job to stop. A job computes from copies it was given; it never touches the
// calculator, so nothing it does needs a lock.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

class InterruptibleWorker {
 public:
  InterruptibleWorker() = default;
  ~InterruptibleWorker() { Wait(); }
  InterruptibleWorker(const InterruptibleWorker&) = delete;
  InterruptibleWorker& operator=(const InterruptibleWorker&) = delete;

  // Waits for the previous job, clears InterruptRequested and runs job on a new thread.
  // Throws std::system_error when no thread can be made; nothing runs then.
  void Start(std::function<void()> job);
  // Blocks until the job last started (if any) has ended.
  void Wait();
  // A job was started and has not been waited for.
  bool Busy() const { return thread_.joinable(); }

  // Set by every key touch, polled by the searches; cleared when a job starts.
  std::atomic<int> InterruptRequested{0};
  // Runs on the worker thread just before each job; empty in the program. Tests use it to
  // place a touch exactly at a job's start instead of racing the thread.
  std::function<void()> BeforeEachJob;
  // Runs each job to its end inside Start, on the calling thread, as if no key came while
  // it ran. For headless runs that have no keypad to keep live (the fuzzers), where a
  // thread per search would cost more than the search.
  bool RunsInline = false;

 private:
  std::thread thread_;
};
