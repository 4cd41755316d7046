// Undo and redo of keys: before each key the calculator is noted; a key that changed what
// the calculator keeps (a register, a setting, the lists) or cleared a calculation becomes
// a step that Ctrl+Z takes back and Ctrl+Shift+Z puts again. The history lives in memory
// only, as deep as kUndoDepth steps.
#pragma once

#include <deque>

#include "calculator/calc_state.h"

constexpr size_t kUndoDepth = 500;

class UndoHistory {
 public:
  // Before a key (or anything else that may change the calculator): what it was.
  void Before(const CalcState& s);
  // After it: keeps a step when the calculator changed in a way worth taking back.
  void After(const CalcState& s);
  // Puts the calculator back one step (true), or says there is none (false). Any running
  // search is stopped first.
  bool Undo(CalcState& s);
  bool Redo(CalcState& s);
  size_t UndoSteps() const { return past_.size(); }
  size_t RedoSteps() const { return future_.size(); }

 private:
  CalcValues before_;
  bool noted_ = false;
  std::deque<CalcValues> past_;
  std::deque<CalcValues> future_;
};

// Whether going from `from` to `to` is a step to keep: the stored records differ beyond
// the passing prefix and display state, or a calculation or number on the line was cleared.
bool WorthUndoing(const CalcValues& from, const CalcValues& to);
