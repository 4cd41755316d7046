// Key tables for the tests: keys as a user types them and what the calculator then shows,
// run through the same token path as kalvex-keys (KeySession, RunKeys). One home for every
// test folder's tables.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "keypad/key_dispatch.h"
#include "keypad/key_session.h"
#include "keypad/key_table.h"

// One row of a table: the keys, and the report they leave. A null field is not checked.
struct KeyRow {
  std::string Keys;
  const char* Line;                    // the display line exactly as drawn
  const char* Value = nullptr;         // x= and the shortest text that reads back as the value
  const char* Annunciators = nullptr;  // the lit annunciators, e.g. "[SHIFT,STO]", "[]"
};

// Each row from a fresh calculator at its defaults.
inline void ExpectKeyRows(std::initializer_list<KeyRow> rows) {
  for (const KeyRow& row : rows) {
    const SessionReport r = RunKeys(row.Keys);
    EXPECT_EQ(r.Line, row.Line) << "keys: " << row.Keys;
    if (row.Value) {
      EXPECT_EQ(r.Value, row.Value) << "keys: " << row.Keys;
    }
    if (row.Annunciators) {
      EXPECT_EQ(r.Annunciators, row.Annunciators) << "keys: " << row.Keys;
    }
  }
}

// The current value the report shows, as a number.
inline double ReportedValue(const SessionReport& r) { return std::strtod(r.Value.c_str() + 2, nullptr); }

// The keys leave the reference rounded to twelve significant digits: the value is within
// half a unit of the reference's twelfth digit (and a hair for the reference's own last).
inline void ExpectTwelveDigits(const std::string& keys, double reference) {
  const SessionReport r = RunKeys(keys);
  const double unit = reference == 0 ? 0 : std::pow(10.0, std::floor(std::log10(std::fabs(reference))) - 11);
  EXPECT_LE(std::fabs(ReportedValue(r) - reference), 0.5 * unit * (1 + 1e-9)) << keys << "\n  shows " << r.Line;
}

// A row whose value is checked as a number (the finance tables' references): NaN where only
// the line matters.
struct KeyCase {
  const char* Keys;
  const char* Line;
  double Value;
};

inline std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.Keys; }

inline void ExpectKeys(const KeyCase& c) {
  const SessionReport r = RunKeys(c.Keys);
  EXPECT_EQ(r.Line, c.Line) << c.Keys;
  if (!std::isnan(c.Value)) {
    EXPECT_DOUBLE_EQ(ReportedValue(r), c.Value) << c.Keys;
  }
}

// Runs the tokens of `keys` on a session that goes on (a test that looks between keys).
inline void RunTokens(KeySession& session, const std::string& keys) {
  std::vector<KeyToken> tokens;
  std::string error;
  ASSERT_TRUE(ParseTokens(keys, tokens, error)) << error;
  for (const KeyToken& t : tokens) session.Run(t);
}

// A calculator driven token by token, for tests that look at its state between keys or need
// to place a touch exactly.
class DrivenCalculator {
 public:
  void Keys(const std::string& keys) { RunTokens(session_, keys); }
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
  // The report once a held mantissa has ended and a running search has posted.
  SessionReport Report() {
    session_.Finish();
    return session_.Report();
  }
  CalcState& State() { return session_.State(); }
  KeySession& Session() { return session_; }

 private:
  KeySession session_;
};
