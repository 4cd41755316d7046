// Undo and redo of keys: before each key the calculator is noted; a key that changed what
// the calculator keeps (a register, a setting, the lists) or cleared a calculation becomes
// a step that Ctrl+Z takes back and Ctrl+Shift+Z puts again. The history lives in memory
// only, as deep as kUndoDepth steps.
#pragma once

#include <deque>
#include <string>

#include "calculator/calc_state.h"

constexpr size_t kUndoDepth = 500;

// What a step was: a key (kept when it changed what the calculator keeps, or cleared the
// line), or a paste (kept whenever it changed the line at all, as in any text field).
enum class StepKind { Key, Paste };

class UndoHistory {
 public:
  // Before a key (or anything else that may change the calculator): what it was.
  void Before(const CalcState& s);
  // After it: keeps a step when the calculator changed in a way worth taking back, under
  // the name the tape's undo and redo lines give it ("STO 1", "CF2", "paste").
  void After(const CalcState& s, std::string name, StepKind kind = StepKind::Key);
  // Puts the calculator back one step (true), or says there is none (false). Any running
  // search is stopped first, and a number left half keyed is closed: what comes back is a
  // value, and the next digits start a new one.
  bool Undo(CalcState& s);
  bool Redo(CalcState& s);
  size_t UndoSteps() const { return past_.size(); }
  size_t RedoSteps() const { return future_.size(); }

 private:
  struct Step {
    CalcValues Values;  // the calculator on the other side of the step
    std::string Name;
  };
  CalcValues before_;
  bool noted_ = false;
  std::deque<Step> past_;
  std::deque<Step> future_;
};

// Whether going from `from` to `to` is a step to keep: the stored records differ beyond
// the passing prefix and display state, or a calculation or number on the line was cleared.
bool WorthUndoing(const CalcValues& from, const CalcValues& to);
