// Reading a pasted column of cash flows.
#include "keypad/pasted_column.h"

#include "calculator/calc_state.h"
#include "keypad/key_table.h"
#include "keypad/pasted_number.h"

namespace {

// The next line of a pasted text from `at` (the CR of a CR LF left out), counted in `line`;
// false past the end. A text's last line may have no line break.
bool NextPastedLine(std::string_view text, size_t& at, int& line, std::string_view& one) {
  // Tests past the size, not at it: "5\n" gives "5" and then an empty line at the end, which the
  // callers skip as a trailing blank. An empty text gives one empty line too.
  if (at > text.size()) return false;
  size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  one = text.substr(at, end - at);
  // After a last line with no break this is size + 1, which ends the next call.
  at = end + 1;
  ++line;
  if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
  return true;
}


// 150 equal amounts after CF0 make two flows, of 99 and 51.
constexpr int kLargestCount = 99;

// The keys a number typed by its chords stands for, as a text to compare neighbours by.
std::string KeysText(const std::vector<KeyChord>& keys) {
  std::string text;
  for (const KeyChord& k : keys) {
    // Two characters a key, so the sign (+/- unshifted) and E (the same key shifted) stay apart.
    // 1,200 and 1200 compare equal when the comma groups; 1 and 1.0 do not, having different keys.
    text += static_cast<char>('A' + k.Key);
    text += k.Shifted ? '^' : ' ';
  }
  return text;
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

// Walks the values once, making one flow from each run of equal neighbours until the values or the
// flow slots run out. With firstIndex 0, three equal values become CF0 alone and CF1 with count 2.
std::vector<FlowGroup> GroupFlows(const std::vector<std::string>& values, int firstIndex, int& left) {
  std::vector<FlowGroup> groups;
  int index = firstIndex < 0 ? 0 : firstIndex;
  size_t i = 0;
  while (i < values.size() && index < kFlowCount) {
    // CF0 falls on period 0 alone: it has no count.
    const int most = index == 0 ? 1 : kLargestCount;
    int count = 1;
    while (i + count < values.size() && count < most && values[i + count] == values[i]) ++count;
    // First indexes values, which the column reader keeps in step with Numbers, so ColumnKeys can
    // find the amount by it.
    groups.push_back({i, count});
    i += count;
    ++index;
  }
  left = static_cast<int>(values.size() - i);
  return groups;
}

// Refuses the whole text at the first bad line. Numbers may then hold the lines read so far, but
// Groups stays empty, so ColumnKeys yields nothing.
PastedColumn ReadPastedColumn(std::string_view text, bool radixComma, int firstFlow) {
  PastedColumn out;
  if (text.size() > kPastedColumnLimit) {
    out.Refusal = kPastedColumnTooLong;
    return out;
  }
  std::vector<std::string> keys;
  size_t at = 0;
  int line = 0;
  int blanks = 0;  // blank lines since the last number
  std::string_view one;
  while (NextPastedLine(text, at, line, one)) {
    // Tested before the tab check, so a row of tabs alone is a blank line and not a second column.
    if (one.find_first_not_of(" \t") == std::string_view::npos) {
      ++blanks;
      continue;
    }
    if (one.find('\t') != std::string_view::npos) {
      out.Refusal = "paste: line " + std::to_string(line) + " has more than one column";
      return out;
    }
    PastedNumber n = ReadPastedNumber(one, radixComma);
    if (n.Keys.empty()) {
      out.Refusal = "line " + std::to_string(line) + ": " + n.Refusal;
      return out;
    }
    // Blank lines before the first number or after the last are a copy's own margins;
    // those between numbers may have been empty cells, and the user is told of them.
    if (!keys.empty()) out.BlankLines += blanks;
    blanks = 0;
    keys.push_back(KeysText(n.Keys));
    out.Numbers.push_back(std::move(n.Keys));
  }
  if (out.Numbers.empty()) {
    out.Refusal = "paste: no numbers";
    return out;
  }
  if (firstFlow >= kFlowCount) {
    out.Refusal = "paste: the list is full (CF0 to CF19)";
    return out;
  }
  out.Groups = GroupFlows(keys, firstFlow, out.Left);
  return out;
}

std::vector<KeyChord> ColumnKeys(const PastedColumn& column) {
  std::vector<KeyChord> keys;
  for (const FlowGroup& g : column.Groups) {
    const std::vector<KeyChord>& amount = column.Numbers[g.First];
    keys.insert(keys.end(), amount.begin(), amount.end());
    keys.push_back({.Key = KeyCFj, .Shifted = false});
    // A lone amount gets no count keys: 5 5 5 past CF0 types 5 CFj 3 SHIFT CFj, while a single 5
    // types 5 CFj.
    if (g.Count > 1) {
      for (char digit : std::to_string(g.Count)) {
        if (const std::optional<KeyChord> d = ChordForCharacter(static_cast<char32_t>(digit))) keys.push_back(*d);
      }
      keys.push_back({.Key = KeyCFj, .Shifted = true});
    }
  }
  return keys;
}

std::string ColumnMessage(const PastedColumn& column) {
  int numbers = 0;
  // Summed from the groups, not taken from Numbers, so amounts that did not fit are left out.
  for (const FlowGroup& g : column.Groups) numbers += g.Count;
  std::string message = Plural(numbers, "number", "numbers") + " pasted as " +
                        Plural(static_cast<int>(column.Groups.size()), "flow", "flows");
  if (column.BlankLines > 0) message += "; " + Plural(column.BlankLines, "blank line", "blank lines") + " skipped";
  if (column.Left > 0) message += "; " + std::to_string(column.Left) + " did not fit after CF19";
  return message;
}

PastedPoints ReadPastedPoints(std::string_view text, bool radixComma) {
  PastedPoints out;
  if (text.size() > kPastedColumnLimit) {
    out.Refusal = kPastedColumnTooLong;
    return out;
  }
  size_t at = 0;
  int line = 0;
  int blanks = 0;
  std::string_view one;
  while (NextPastedLine(text, at, line, one)) {
    if (one.find_first_not_of(" \t") == std::string_view::npos) {
      ++blanks;
      continue;
    }
    // Cells: split at tabs; a copy's trailing tab (an empty last cell) is no column.
    std::vector<std::string_view> cells;
    size_t from = 0;
    // A line with n tabs gives n + 1 cells, empty ones kept: "1\t2\t" gives 1, 2 and an empty
    // cell, which the trimming below drops to leave two columns.
    while (true) {
      const size_t tab = one.find('\t', from);
      cells.push_back(one.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    while (cells.size() > 1 && cells.back().find_first_not_of(' ') == std::string_view::npos) cells.pop_back();
    const std::string where = "line " + std::to_string(line) + ": ";
    if (cells.size() > 2) {
      out.Refusal = where + "more than two columns";
      return out;
    }
    const int columns = static_cast<int>(cells.size());
    // Columns is 0 until the first point sets it. A line with an empty y has lost that cell by
    // now, so among pairs it is refused.
    if (out.Columns != 0 && columns != out.Columns) {
      out.Refusal = where + (columns == 1 ? "one column where the lines above have two" : "two columns where the lines above have one");
      return out;
    }
    out.Columns = columns;
    PastedNumber x = ReadPastedNumber(cells[0], radixComma);
    if (x.Keys.empty()) {
      out.Refusal = where + x.Refusal;
      return out;
    }
    if (columns == 2) {
      PastedNumber y = ReadPastedNumber(cells[1], radixComma);
      if (y.Keys.empty()) {
        out.Refusal = where + y.Refusal;
        return out;
      }
      // Reached only when both cells were read, so X and Y keep the same length.
      out.Y.push_back(std::move(y.Keys));
    }
    if (!out.X.empty()) out.BlankLines += blanks;
    blanks = 0;
    out.X.push_back(std::move(x.Keys));
  }
  if (out.X.empty()) out.Refusal = "paste: no numbers";
  return out;
}

std::vector<KeyChord> PointKeys(const PastedPoints& points) {
  std::vector<KeyChord> keys;
  for (size_t i = 0; i < points.X.size(); ++i) {
    keys.insert(keys.end(), points.X[i].begin(), points.X[i].end());
    if (points.Columns == 2) {
      keys.push_back({.Key = KeyInput, .Shifted = false});
      keys.insert(keys.end(), points.Y[i].begin(), points.Y[i].end());
    }
    keys.push_back({.Key = KeySigmaPlus, .Shifted = false});
  }
  return keys;
}

std::string PointsMessage(const PastedPoints& points) {
  // The cast cannot overflow: each point takes at least one character of a text capped at 65536.
  std::string message = Plural(static_cast<int>(points.X.size()), "point", "points") + " pasted" +
                        (points.Columns == 2 ? " (x, y)" : "");
  if (points.BlankLines > 0) message += "; " + Plural(points.BlankLines, "blank line", "blank lines") + " skipped";
  return message;
}
