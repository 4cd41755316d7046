// Undo and redo through the key path: each key that changed what the calculator keeps, or
// cleared the line, is a step; undo puts the calculator back as it was before that key.
#include <gtest/gtest.h>

#include <algorithm>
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
      // What comes back is a value, not a number still being keyed: the next digits start
      // a new one (4000 CFJ undo 18 is 18, never 400,018).
      {"4000 CFJ undo 18", "18"},
      {"4000 CFJ undo CFJ RCL CFJ 0", "cf(0)=4,000.00"},
      {"2 + 3 CLR undo 4 =", "6.00"},
      {"360 N 6 I/YR 100000 PV 0 FV 59 PMT undo 1", "1"},
      // A paste is one step, however many keys it types.
      {"paste:1,234.5 SHIFT RCL 1 undo", "1,234.50"},
      {"paste:1,234.5 SHIFT RCL 1 undo undo", "0.00"},
      {"paste:1,234.5 undo 7", "7"},
      {"7 pasteflows:-1000\n300\n300 undo RCL CFJ 0", "cf(0)=0.00"},
      // A touch held down and its lift are one step.
      {"5 down:CFJ up undo 6", "6"},
  };
  for (const UndoCase& c : cases) {
    EXPECT_EQ(RunKeys(c.Keys).Line, c.Line) << c.Keys;
  }
}

// The tape says what each undo and redo took back, by the name the tape gave the step.
TEST(Undo, TapeLinesNameWhatWasTakenBack) {
  const struct {
    const char* Keys;
    const char* LastLines;  // the tape's last labels, newest last
  } cases[] = {
      {"10 CFJ 20 CFJ undo", "CF0|CF1|undo CF1"},
      {"1 SHIFT RCL 1 undo redo", "STO 1|undo STO 1|redo STO 1"},
      {"5 SHIFT RCL 2 SHIFT CLR undo", "STO 2|CLEAR ALL|undo CLEAR ALL"},
      {"paste:42 SHIFT RCL 3 undo undo", "STO 3|undo STO 3|undo paste"},
      {"SHIFT = 4 undo", "undo DISP 4"},
  };
  for (const auto& c : cases) {
    KeySession session;
    std::vector<KeyToken> tokens;
    std::string error;
    ASSERT_TRUE(ParseTokens(c.Keys, tokens, error)) << error;
    for (const KeyToken& t : tokens) session.Run(t);
    const std::string expected = c.LastLines;
    std::string last;
    const auto& lines = session.State().Tape.Lines;
    const size_t wanted = static_cast<size_t>(std::count(expected.begin(), expected.end(), '|')) + 1;
    for (size_t i = lines.size() >= wanted ? lines.size() - wanted : 0; i < lines.size(); ++i) {
      last += (last.empty() ? "" : "|") + lines[i].Label;
    }
    EXPECT_EQ(last, expected) << c.Keys;
  }
}

}  // namespace
