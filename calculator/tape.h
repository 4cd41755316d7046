// The tape: what a printing calculator would print, line by line, as the operations happen
// (an operand with its operator, a result, a register stored or recalled, a computed
// time-value, NPV, IRR/YR or statistics value, an amortization figure, an error). It belongs
// to the run, not to the values undo puts back: undo prints a line of its own instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

struct CalcState;

// The tape keeps the newest lines only; the file beside the state file keeps as many.
constexpr size_t kTapeLimit = 2000;

struct TapeLine {
  bool HasValue = false;  // an error or a note has only its text
  double Value = 0.0;
  std::string Label;      // UTF-8: "+", "=", "*", "STO 3", "RCL M", "PMT *", "error: ÷0"
  bool operator==(const TapeLine&) const = default;
};

// How a labelled register value came to be, for its tape label: "N", "RCL N", "N *".
enum class TapeMark { Stored, Recalled, Computed };

struct TapeRecord {
  std::deque<TapeLine> Lines;
  // The lines of the last clear, kept so that the clear can be taken back.
  std::deque<TapeLine> Cleared;
  // Counts every change, so a front end sees when to draw and save again.
  uint64_t Version = 0;
};

// Appends a line, dropping the oldest past kTapeLimit.
void AddTapeLine(TapeRecord& tape, TapeLine line);
void PrintTape(CalcState& s, double value, std::string_view label);
void PrintTapeNote(CalcState& s, std::string_view text);
// A register value under its key's name (N, I/YR, PV, PMT, FV, NPV, IRR/YR, x̄, INT...).
void PrintTapeLabeled(CalcState& s, double value, int label, TapeMark mark);
// The key's name of a register label index, as the tape and the tables print it.
std::string_view TapeLabelName(int label);

// Empties the tape, keeping its lines for RestoreTape; false when it was empty.
bool ClearTape(TapeRecord& tape);
// Puts the cleared lines back before those printed since; false when there are none.
bool RestoreTape(TapeRecord& tape);
