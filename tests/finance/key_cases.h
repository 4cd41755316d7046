// Shared shape of the finance key-sequence tables: keys as typed, the line and value seen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "keypad/key_dispatch.h"
#include "keypad/key_session.h"
#include "keypad/key_table.h"

struct KeyCase {
  const char* Keys;   // what the user types
  const char* Line;   // the display line afterwards
  double Value;       // the current value afterwards; NaN where only the line matters
};

inline std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.Keys; }

inline double ReportedValue(const SessionReport& r) { return std::strtod(r.Value.c_str() + 2, nullptr); }

inline void ExpectKeys(const KeyCase& c) {
  SessionReport r = RunKeys(c.Keys);
  EXPECT_EQ(r.Line, c.Line) << c.Keys;
  if (!std::isnan(c.Value)) {
    EXPECT_DOUBLE_EQ(ReportedValue(r), c.Value) << c.Keys;
  }
}

// A calculator driven token by token, for tests that look at registers or need to place a
// touch exactly.
class DrivenCalculator {
 public:
  void Keys(const std::string& keys) {
    std::vector<KeyToken> tokens;
    std::string error;
    ASSERT_TRUE(ParseTokens(keys, tokens, error)) << error;
    for (const KeyToken& t : tokens) session_.Run(t);
  }
  // Taps key with the touch of the next key arriving as the job the tap starts begins: the
  // job sees the interrupt at its first look. Returns the line the lift left.
  std::u16string TapInterruptedAtOnce(int key) {
    CalcState& s = State();
    s.Solver.BeforeEachJob = [&s] { s.Solver.InterruptRequested.store(1); };
    TouchKey(s, key / kKeyColumns, key % kKeyColumns);
    LiftKey(s);
    s.Solver.BeforeEachJob = nullptr;
    return s.MessageText;
  }
  SessionReport Report() {
    session_.Finish();
    return session_.Report();
  }
  CalcState& State() { return session_.State(); }

 private:
  KeySession session_;
};
