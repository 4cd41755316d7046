// The touch/lift sequence: searches stopped and posted first, the timed message ended by a
// lift, the prefix state handled as the key's rule says, and keys held back while the
// mantissa stays on the line.
#include "keypad/key_dispatch.h"

#include "calculator/host.h"
#include "calculator/number_format.h"
#include "calculator/result.h"
#include "calculator/solver_thread.h"
#include "keypad/key_table.h"

namespace {

constexpr int16_t kLift = -1;
// Keys touched while the mantissa is held wait for the hold to end; a second holds few,
// and the bound keeps a stuck timer from growing the list for ever.
constexpr size_t kHeldKeyLimit = 1024;

void Touch(CalcState& s, int key) {
  s.PressedRow = key / kKeyColumns;
  s.PressedColumn = key % kKeyColumns;
  // A touch stops a running search; its result is posted before this key acts.
  InterruptSolver(s);
  KeyTable[key].DownAction(s);
}

void Lift(CalcState& s) {
  CollectSolverResult(s);
  if (s.Mode.EntryStatus == EntryTimedMessage) {
    s.TimedMessageDone = 1;
    RestoreDisplay(s);
    return;
  }
  const KeyRule& rule = RuleFor(s.PressedRow * kKeyColumns + s.PressedColumn, s.Mode.PrefixState);
  if (rule.Before != PrefixKept) s.Mode.PrefixState = rule.Before;
  if (rule.Do) rule.Do(s);
  if (rule.After != ByOperation) s.Mode.PrefixState = rule.After;
}

void EndMantissaHold(CalcState& s) {
  s.MantissaHeld = 0;
  s.Mode.PrefixState = PrefixNone;
  RefreshDisplayLine(s);
  // Keys that came during the hold act now, in order; one of them may hold again.
  std::vector<int16_t> held;
  held.swap(s.HeldKeys);
  for (size_t i = 0; i < held.size(); ++i) {
    if (s.MantissaHeld) {
      s.HeldKeys.insert(s.HeldKeys.end(), held.begin() + static_cast<ptrdiff_t>(i), held.end());
      return;
    }
    if (held[i] == kLift) {
      Lift(s);
    } else {
      Touch(s, held[i]);
    }
  }
}

void HoldBack(CalcState& s, int16_t event) {
  if (s.HeldKeys.size() < kHeldKeyLimit) s.HeldKeys.push_back(event);
}

}  // namespace

void TouchKey(CalcState& s, int row, int column) {
  if (row < 0 || row >= kKeyRows || column < 0 || column >= kKeyColumns) return;
  const int key = row * kKeyColumns + column;
  if (s.MantissaHeld) {
    HoldBack(s, static_cast<int16_t>(key));
    return;
  }
  Touch(s, key);
}

void LiftKey(CalcState& s) {
  if (s.MantissaHeld) {
    HoldBack(s, kLift);
    return;
  }
  Lift(s);
}

void SecondTimerExpired(CalcState& s) {
  HostStopSecondTimer(s);
  if (s.MantissaHeld) {
    EndMantissaHold(s);
    return;
  }
  if (s.TimedMessageDone) return;
  s.TimedMessageDone = 1;
  s.Mode.PrefixState = PrefixNone;
  RestoreDisplay(s);
}
