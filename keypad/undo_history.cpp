// Undo and redo of keys, by snapshots of the calculator's values.
#include "keypad/undo_history.h"

#include <cstring>

#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/solver_thread.h"
#include "calculator/tape.h"

namespace {

// The stored records without what every key passes through: the pending prefix, what the
// display line holds, and the amortization figure the = key shows next.
struct KeptRecords {
  ModeBlock Mode;
  RegisterBlock Registers;
  BusinessBlock Business;
  FinanceBlock Finance;
};

KeptRecords KeptOf(const CalcValues& v) {
  KeptRecords k{v.Mode, v.Registers, v.Business, v.Finance};
  k.Mode.PrefixState = 0;
  k.Mode.EntryStatus = 0;
  k.Finance.AmortStep = 0;
  return k;
}

bool SameRecords(const KeptRecords& a, const KeptRecords& b) {
  return std::memcmp(&a.Mode, &b.Mode, sizeof a.Mode) == 0 &&
         std::memcmp(&a.Registers, &b.Registers, sizeof a.Registers) == 0 &&
         std::memcmp(&a.Business, &b.Business, sizeof a.Business) == 0 &&
         std::memcmp(&a.Finance, &b.Finance, sizeof a.Finance) == 0;
}

bool SomethingOnTheLine(const CalcValues& v) {
  return !v.ExpressionText.empty() || v.XValue != 0 || (v.Mode.EntryStatus == EntryKeying && !v.NumberText.empty());
}

bool LineCleared(const CalcValues& v) {
  if (!v.ExpressionText.empty() || !v.OperatorStack.empty()) return false;
  return v.Mode.EntryStatus == EntryKeying ? v.NumberText.empty() : v.XValue == 0;
}

void PutBack(CalcState& s, const CalcValues& values) {
  InterruptSolver(s);
  static_cast<CalcValues&>(s) = values;
  // The prefix pending then was the first half of the keys taken back (SHIFT of SHIFT CLR).
  s.Mode.PrefixState = PrefixNone;
  s.MantissaHeld = 0;
  s.HeldKeys.clear();
  // A number half keyed before the step comes back as the value it reads: digits keyed
  // next must not lengthen it (4000, CFj, undo, 18 is 18, not 400,018).
  if (FinishEntry(s) != 0) RefreshDisplayLine(s);
}

}  // namespace

bool WorthUndoing(const CalcValues& from, const CalcValues& to) {
  if (!SameRecords(KeptOf(from), KeptOf(to))) return true;
  return SomethingOnTheLine(from) && LineCleared(to);
}

void UndoHistory::Before(const CalcState& s) {
  before_ = s;
  noted_ = true;
}

void UndoHistory::After(const CalcState& s, std::string name, StepKind kind) {
  if (!noted_) return;
  noted_ = false;
  const bool lineChanged = before_.NumberText != s.NumberText || before_.ExpressionText != s.ExpressionText ||
                           before_.XValue != s.XValue;
  if (!WorthUndoing(before_, s) && !(kind == StepKind::Paste && lineChanged)) return;
  past_.push_back({std::move(before_), std::move(name)});
  if (past_.size() > kUndoDepth) past_.pop_front();
  future_.clear();
}

bool UndoHistory::Undo(CalcState& s) {
  if (past_.empty()) return false;
  Step step = std::move(past_.back());
  past_.pop_back();
  future_.push_back({s, step.Name});
  PutBack(s, step.Values);
  // The tape is a record: what was taken back stays printed, and so does the taking back.
  PrintTapeNote(s, "undo " + step.Name);
  noted_ = false;
  return true;
}

bool UndoHistory::Redo(CalcState& s) {
  if (future_.empty()) return false;
  Step step = std::move(future_.back());
  future_.pop_back();
  past_.push_back({s, step.Name});
  PutBack(s, step.Values);
  PrintTapeNote(s, "redo " + step.Name);
  noted_ = false;
  return true;
}
