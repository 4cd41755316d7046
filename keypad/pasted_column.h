// A column of numbers pasted on the cash-flow page: each line read as a pasted number is,
// equal neighbours made one flow with its count, and the keys that type them as CFj and Nj,
// so the tape, undo and the display see exactly what those keys do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keypad/keyboard_map.h"

// The longest column a paste reads: more numbers than 20 flows of 99 can hold.
constexpr size_t kPastedColumnLimit = 65536;
inline constexpr const char* kPastedColumnTooLong = "paste: over 65536 characters";

// A run of pasted amounts as the flows they make: equal neighbours become one flow with a
// count, a count at most 99, and CF0 (when the list is empty) takes one value alone.
// Values are compared as the keys that type them.
struct FlowGroup {
  size_t First;  // the index of the group's first value
  int Count;
};
// firstIndex: where the first group lands (FlowIndex + 1). Groups past CF19 are left out;
// `left` gets how many values that leaves.
std::vector<FlowGroup> GroupFlows(const std::vector<std::string>& values, int firstIndex, int& left);

struct PastedColumn {
  std::string Refusal;                         // why nothing can be pasted; empty when read
  std::vector<std::vector<KeyChord>> Numbers;  // each line's number as the keys that type it
  std::vector<FlowGroup> Groups;               // the flows they make, those that fit
  int Left = 0;                                // numbers that did not fit after CF19
  int BlankLines = 0;                          // blank lines between numbers, skipped
};

// One number a line; a final line break and blank lines are skipped (those between numbers
// counted), a line with a tab (two columns) or that is no number refuses the whole text.
// firstFlow: where the first flow lands (FlowIndex + 1).
PastedColumn ReadPastedColumn(std::string_view text, bool radixComma, int firstFlow);
// The keys that append the groups: each amount and CFj, then its count and Nj.
std::vector<KeyChord> ColumnKeys(const PastedColumn& column);
// What a paste of the column did, in one line: "5 numbers pasted as 3 flows", the blank
// lines skipped, the numbers that did not fit.
std::string ColumnMessage(const PastedColumn& column);

// One or two columns pasted on the statistics page: each line a point, x alone or x and y
// separated by a tab (as spreadsheets copy two cells of a row), and the keys that enter
// them: x Σ+, or x INPUT y Σ+.
struct PastedPoints {
  std::string Refusal;                    // why nothing can be pasted; empty when read
  int Columns = 0;                        // 1 or 2
  std::vector<std::vector<KeyChord>> X;   // each point's x as the keys that type it
  std::vector<std::vector<KeyChord>> Y;   // ... and its y, with two columns
  int BlankLines = 0;                     // blank lines between points, skipped
};
PastedPoints ReadPastedPoints(std::string_view text, bool radixComma);
std::vector<KeyChord> PointKeys(const PastedPoints& points);
// "12 points pasted (x, y)"; the blank lines skipped.
std::string PointsMessage(const PastedPoints& points);
