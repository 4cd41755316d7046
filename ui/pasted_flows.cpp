// Pasting a column of cash flows.
#include "ui/pasted_flows.h"

#include <optional>
#include <vector>

#include "calculator/evaluation.h"
#include "desk/flow_edits.h"
#include "keypad/key_table.h"
#include "ui/keyboard.h"
#include "ui/pasted_number.h"

namespace {

// Presses and then lifts, so each chord is a whole keystroke before the next one begins.
void Tap(CalculatorView& view, const KeyChord& chord) {
  KeyboardDown(view, chord);
  HandleLift(view);
}

// The keys a number typed by its chords stands for, as a text to compare neighbours by.
std::string KeysText(const std::vector<KeyChord>& keys) {
  std::string text;
  for (const KeyChord& k : keys) {
    // Two characters per chord, the key and then its shift, so a shifted and a plain press of one
    // key never compare equal.
    text += static_cast<char>('A' + k.Key);
    text += k.Shifted ? '^' : ' ';
  }
  return text;
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

// Works in two passes: the whole text is read and checked first, and only then are keys tapped, so
// a refusal on a late line leaves the flows as they were.
PastedFlows PasteFlows(CalculatorView& view, std::string_view text) {
  PastedFlows out;
  if (view.State == nullptr) return out;
  CalcState& s = *view.State;
  if (text.size() > kPastedFlowsLimit) {
    out.Message = "paste: over 65536 characters";
    return out;
  }
  // The pasted numbers are typed: nothing half done may take them in.
  if (CalculationPending(s) || (s.Mode.PrefixState != PrefixNone && s.Mode.PrefixState != PrefixFinancial)) {
    out.Message = "paste: finish the calculation first (= or CLR)";
    return out;
  }
  if (s.Mode.EntryStatus == EntryKeying && !s.NumberText.empty()) {
    out.Message = "paste: the number being keyed comes first (CFj or CLR)";
    return out;
  }
  // One number a line; blank lines (a spreadsheet's last line break) are skipped.
  std::vector<std::vector<KeyChord>> numbers;
  std::vector<std::string> keys;
  size_t at = 0;
  int line = 0;
  // With "5\n" the position reaches 2, the text's size, and one more empty line is read and
  // skipped; the step to end + 1 then passes the size and ends the loop.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view one = text.substr(at, end - at);
    at = end + 1;
    // Counted before blank lines are skipped, so a refusal names the line as it stands in the
    // pasted text.
    ++line;
    if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
    if (one.find_first_not_of(" \t") == std::string_view::npos) continue;
    // A tab at either end of a number also refuses the paste.
    if (one.find('\t') != std::string_view::npos) {
      out.Message = "paste: line " + std::to_string(line) + " has more than one column";
      return out;
    }
    PastedNumber n = ReadPastedNumber(one, s.Mode.RadixComma != 0);
    if (n.Keys.empty()) {
      out.Message = "line " + std::to_string(line) + ": " + n.Refusal;
      return out;
    }
    // Taken before the move below empties n.Keys; keys and numbers stay in step, so a group's
    // First indexes both.
    keys.push_back(KeysText(n.Keys));
    numbers.push_back(std::move(n.Keys));
  }
  if (numbers.empty()) {
    out.Message = "paste: no numbers";
    return out;
  }
  const int first = s.Finance.FlowIndex + 1;
  if (first >= kFlowCount) {
    out.Message = "paste: the list is full (CF0 to CF19)";
    return out;
  }
  int left = 0;
  const std::vector<FlowGroup> groups = GroupFlows(keys, first, left);
  // For 100, 100, 100, 50 this types 100 CFj, 3 Nj, then 50 CFj; a flow that occurs once gets no
  // count.
  for (const FlowGroup& g : groups) {
    for (const KeyChord& k : numbers[g.First]) Tap(view, k);
    Tap(view, {.Key = KeyCFj, .Shifted = false});
    if (g.Count > 1) {
      for (char digit : std::to_string(g.Count)) {
        if (const std::optional<KeyChord> d = ChordForCharacter(static_cast<char32_t>(digit))) Tap(view, *d);
      }
      Tap(view, {.Key = KeyCFj, .Shifted = true});
    }
    out.Numbers += g.Count;
    ++out.Flows;
  }
  // Set even when some numbers found no room; Left and the message tell how many.
  out.Done = true;
  out.Left = left;
  out.Message = Plural(out.Numbers, "number", "numbers") + " pasted as " + Plural(out.Flows, "flow", "flows");
  if (left > 0) out.Message += "; " + std::to_string(left) + " did not fit after CF19";
  return out;
}
