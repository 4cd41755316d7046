// Shared shape of the finance key-sequence tables: keys as typed, the line and value seen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <string>

#include "engine/key_table.h"
#include "tools/key_driver.h"

struct KeyCase {
  const char* Keys;   // what the user types
  const char* Line;   // the display line afterwards
  double Value;       // the current value afterwards; NaN where only the line matters
};

inline std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.Keys; }

inline double ReportedValue(const DriverReport& r) { return std::strtod(r.Value.c_str() + 2, nullptr); }

inline void ExpectKeys(const KeyCase& c) {
  DriverReport r = RunKeys(c.Keys);
  EXPECT_EQ(r.Line, c.Line) << c.Keys;
  if (!std::isnan(c.Value)) {
    EXPECT_DOUBLE_EQ(ReportedValue(r), c.Value) << c.Keys;
  }
}

// A calculator driven token by token, for tests that look at registers or need to place a
// touch exactly.
class DrivenCalculator {
 public:
  DrivenCalculator() {
    std::string error;
    EXPECT_TRUE(driver_.Start(error)) << error;
  }
  void Keys(const std::string& keys) {
    std::vector<KeyToken> tokens;
    std::string error;
    ASSERT_TRUE(ParseTokens(keys, tokens, error)) << error;
    for (const KeyToken& t : tokens) driver_.Run(t);
  }
  // Taps key with the touch of the next key arriving before the job the tap starts has
  // read its inputs: the lift runs as the window runs it (under the lock) and the touch's
  // interrupt request is raised before that lock is let go. Returns the line the lift left.
  std::u16string TapInterruptedAtOnce(int key) {
    CalcState& s = State();
    TouchKey(s, key / kKeyColumns, key % kKeyColumns);
    std::lock_guard<std::mutex> lock(s.Lock);
    KeyTable[key].UpAction(s);
    s.InterruptRequested.store(1);
    return s.MessageText;
  }
  DriverReport Report() {
    std::string error;
    EXPECT_TRUE(driver_.Finish(error)) << error;
    return driver_.Report();
  }
  CalcState& State() { return driver_.State(); }

 private:
  KeyDriver driver_;
};
