// The tape's lines and the names the registers print under.
#include "calculator/tape.h"

#include <iterator>
#include <utility>

#include "calculator/calc_state.h"
#include "calculator/messages.h"

namespace {

// The keys' own names, in the order of RegisterLabelIndex: the display's short lower-case
// labels read well on one line, but on a page of figures the key names are what a user
// looks for.
constexpr std::string_view kTapeNames[kLabelCount] = {
    "N",    "I/YR", "NOM%",  "PV",   "EFF%", "PMT", "P/YR", "FV", "%CHG", "CST", "IRR/YR",
    "PRC",  "NPV",  "MAR%",  "MU%",  "M",    "x̄",   "ȳ",    "sx", "sy",   "σx",  "σy",
    "x̂",    "r",    "ŷ",     "m",    "x̄w",   "YEARS", "INT", "PRIN", "BAL",
};

}  // namespace

void AddTapeLine(TapeRecord& tape, TapeLine line) {
  tape.Lines.push_back(std::move(line));
  while (tape.Lines.size() > kTapeLimit) tape.Lines.pop_front();
  ++tape.Version;
}

void PrintTape(CalcState& s, double value, std::string_view label) {
  AddTapeLine(s.Tape, {.HasValue = true, .Value = value + 0.0, .Label = std::string(label)});
}

void PrintTapeNote(CalcState& s, std::string_view text) {
  AddTapeLine(s.Tape, {.HasValue = false, .Value = 0.0, .Label = std::string(text)});
}

std::string_view TapeLabelName(int label) {
  if (label < 0 || label >= kLabelCount) return "?";
  return kTapeNames[label];
}

void PrintTapeLabeled(CalcState& s, double value, int label, TapeMark mark) {
  std::string text(TapeLabelName(label));
  if (mark == TapeMark::Recalled) text = "RCL " + text;
  if (mark == TapeMark::Computed) text += " *";
  PrintTape(s, value, text);
}

bool ClearTape(TapeRecord& tape) {
  if (tape.Lines.empty()) return false;
  tape.Cleared = std::move(tape.Lines);
  tape.Lines.clear();
  ++tape.Version;
  return true;
}

bool RestoreTape(TapeRecord& tape) {
  if (tape.Cleared.empty()) return false;
  std::deque<TapeLine> lines = std::move(tape.Cleared);
  tape.Cleared.clear();
  lines.insert(lines.end(), std::make_move_iterator(tape.Lines.begin()), std::make_move_iterator(tape.Lines.end()));
  while (lines.size() > kTapeLimit) lines.pop_front();
  tape.Lines = std::move(lines);
  ++tape.Version;
  return true;
}
