// Undo and redo through the key path: each key that changed what the calculator keeps, or
// cleared the line, is a step; undo puts the calculator back as it was before that key.
#include <gtest/gtest.h>

#include <string>

#include "keypad/key_session.h"

namespace {

struct UndoCase {
  const char* Keys;
  const char* Line;  // the display line afterwards
};

TEST(Undo, StepsBackThroughWhatTheKeysChanged) {
  const UndoCase cases[] = {
      // CLEAR ALL erased everything: undo brings it all back, the line as it was before.
      {"5 SHIFT RCL 1 100000 PV SHIFT CLR undo RCL 1", "5.00"},
      {"5 SHIFT RCL 1 100000 PV SHIFT CLR undo RCL PV", "pv=100,000.00"},
      {"5 SHIFT RCL 1 SHIFT CLR tick undo", "5.00"},  // the line as before CLEAR ALL
      // CLR with a calculation pending: undo returns it, = then finishes it.
      {"2 + 3 CLR undo =", "5.00"},
      {"2 + 3 CLR undo redo", "0.00"},
      // Σ+, CFj and STO, each its own step, many steps deep.
      {"4 S+ 6 S+ undo RCL 7 STATS 4", "1.00"},
      {"10 CFJ 20 CFJ 30 CFJ undo undo RCL CFJ 0", "cf(0)=10.00"},
      {"1 SHIFT RCL 1 2 SHIFT RCL 1 3 SHIFT RCL 1 undo undo RCL 1", "1.00"},
      {"1 SHIFT RCL 1 2 SHIFT RCL 1 undo undo redo RCL 1", "1.00"},
      {"1 SHIFT RCL 1 2 SHIFT RCL 1 undo undo redo redo RCL 1", "2.00"},
      // A computed time-value register, and DISP.
      {"360 N 6 I/YR 100000 PV 0 FV PMT undo RCL PMT", "pmt=0.00"},
      {"SHIFT = 4 1 / 3 = undo", "0.00"},  // DISP was the last step; the division none
      // Digits alone are no steps; a new step forgets what was undone.
      {"1 2 3 undo", "123"},
      {"1 SHIFT RCL 1 2 SHIFT RCL 1 undo 7 SHIFT RCL 2 redo RCL 1", "1.00"},
      // Nothing to undo or redo: nothing happens.
      {"undo redo 9", "9"},
  };
  for (const UndoCase& c : cases) {
    EXPECT_EQ(RunKeys(c.Keys).Line, c.Line) << c.Keys;
  }
}

}  // namespace
