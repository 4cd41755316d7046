// Where the start-up time goes, for --report-startup: the code of each phase adds the
// wall-clock time it spends to that phase's total, so that a slow start shows its cause
// before anyone guesses at it.
#pragma once

#include <atomic>
#include <ctime>

enum class StartupPhase {
  WindowSystem,  // SDL and the X connection, the window made and mapped
  Fonts,         // finding, opening and sizing the faces
  SkinImages,    // reading the face and icon pictures
  FirstPaint,    // drawing the first frame and putting it in the window
};
inline constexpr int kStartupPhaseCount = 4;

// Microseconds on the monotonic clock (the steady clock of the C++ library).
inline unsigned long long MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<unsigned long long>(now.tv_sec) * 1000000ULL + static_cast<unsigned long long>(now.tv_nsec) / 1000;
}

// The processor time the whole process has used so far, in microseconds. Taken first
// thing in main it is what the start before main cost: loading and linking the shared
// libraries and running their initializers (the kernel's exec included).
inline unsigned long long ProcessCpuMicroseconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<unsigned long long>(used.tv_sec) * 1000000ULL + static_cast<unsigned long long>(used.tv_nsec) / 1000;
}

// Atomic only so that a phase's code may run on any thread; the totals are read once.
inline std::atomic<unsigned long long> StartupPhaseTotals[kStartupPhaseCount] = {};

inline unsigned long long StartupPhaseMicroseconds(StartupPhase phase) {
  return StartupPhaseTotals[static_cast<int>(phase)].load(std::memory_order_relaxed);
}

// Adds the time from its making to its end to a phase.
class StartupPhaseTimer {
 public:
  explicit StartupPhaseTimer(StartupPhase phase) : phase_(phase), start_(MonotonicMicroseconds()) {}
  ~StartupPhaseTimer() {
    StartupPhaseTotals[static_cast<int>(phase_)].fetch_add(MonotonicMicroseconds() - start_, std::memory_order_relaxed);
  }
  StartupPhaseTimer(const StartupPhaseTimer&) = delete;
  StartupPhaseTimer& operator=(const StartupPhaseTimer&) = delete;

 private:
  StartupPhase phase_;
  unsigned long long start_;
};
