// The desk's own shorthand for the cells of its tables (not for the layers above it).
#pragma once

#include <string>
#include <utility>

#include "calculator/number_format.h"
#include "calculator/text.h"
#include "desk/tables.h"

inline TableCell TextCell(std::string text) { return {.Kind = CellKind::Text, .Number = 0.0, .Text = std::move(text)}; }
// + 0.0: a -0 amount is shown and exported as 0.
inline TableCell AmountCell(double v) { return {.Kind = CellKind::Amount, .Number = v + 0.0, .Text = {}}; }
inline TableCell CountCell(double v) { return {.Kind = CellKind::Count, .Number = v, .Text = {}}; }
inline TableCell DateCell(const CalendarDate& d) {
  return {.Kind = CellKind::Date, .Number = static_cast<double>(DayNumber(d)), .Text = {}};
}
inline TableCell BlankCell() { return {}; }

// A figure in words as the display (and the tables' cells) show it.
inline std::string ShownNumber(const CalcState& s, double v) { return ToUtf8(FormatNumber(s, v)); }

// Built by appending: GCC 12 at -O3 misreads "text" + a temporary string as overlapping copies.
inline std::string Numbered(const char* prefix, int n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}
