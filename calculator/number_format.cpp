// Number display formatting of the calculator: its display mode, the keyed number, the
// display line and the mantissa view (the pure formatting is calculator/number_text.cpp).
#include "calculator/number_format.h"

#include <cmath>
#include <cstdio>

#include "calculator/evaluation.h"
#include "calculator/number_entry.h"
#include "calculator/result.h"
#include "calculator/text.h"

// Turns the calculator state into display text. RefreshDisplayLine joins the expression and the
// number into MessageText, formatting the keyed characters while EntryStatus is EntryKeying and
// taking NumberText as it stands otherwise. A changed setting finishes the keyed number first,
// then rebuilds number, expression and line in that order. The mantissa view overwrites the line
// but leaves NumberText alone.
DisplayMode DisplayModeOf(const CalcState& s) {
  return {.Digits = s.Mode.DisplayDigits, .RadixComma = s.Mode.RadixComma != 0};
}

std::u16string FormatNumber(const CalcState& s, double x) { return FormatNumber(DisplayModeOf(s), x); }

std::u16string FormatKeyedNumber(const CalcState& s) {
  const DisplayMode m = DisplayModeOf(s);
  const std::u16string& text = s.NumberText;
  std::u16string out;
  if (s.NegativeEntry) out.push_back(kMinus);
  size_t n;
  // Grouping stops at the point, at E or at the end of the text: 1234.5E3 gives n = 4 and shows as
  // 1,234.5E3.
  if (s.FractionDigits >= 0) {
    n = text.find(u'.');
  } else {
    n = text.find(u'E');
  }
  if (n == std::u16string::npos) n = text.size();
  AppendGrouped(m, out, text, n);
  for (size_t i = n; i < text.size(); ++i) out.push_back(text[i] == u'.' ? RadixChar(m) : text[i]);
  return out;
}

void RefreshDisplayLine(CalcState& s) {
  if (s.ExpressionText.empty() && s.NumberText.empty()) {
    s.Mode.EntryStatus = EntryFinal;
    ZeroEntry(s);
  }
  std::u16string number = s.Mode.EntryStatus == EntryKeying ? FormatKeyedNumber(s) : s.NumberText;
  std::u16string line = s.ExpressionText + number;
  if (line.size() <= kDisplayLineLimit) {
    s.MessageText = line;
  } else {
    // A line of 19 characters loses its first two and shows as 20, dots included.
    s.MessageText = u"..." + line.substr(line.size() - 17);
  }
}

void ShowMantissa(CalcState& s) {
  if (s.Mode.EntryStatus == EntryKeying) s.XValue = ParseNumberText(s);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", 11, std::fabs(s.XValue));
  std::string digits;
  // Twelve digits and the point fill the first 13 characters, so 1234.5 gives 123450000000 and the
  // exponent is cut off.
  for (int i = 0; i < 13 && buffer[i]; ++i) {
    if (buffer[i] != '.') digits.push_back(buffer[i]);
  }
  s.MessageText.clear();
  if (s.XValue < 0) s.MessageText.push_back(kMinus);
  s.MessageText += Widen(digits);
  s.Mode.PrefixState = PrefixMantissa;
}

namespace {

void Reformat(CalcState& s) {
  FinishEntry(s);
  if (s.Mode.EntryStatus == EntryFinal) s.NumberText = FormatNumber(s, s.XValue);
  RebuildExpressionText(s);
  RefreshDisplayLine(s);
}

}  // namespace

void SetDisplayDigits(CalcState& s, int n) {
  s.Mode.DisplayDigits = n;
  Reformat(s);
}

void ToggleRadix(CalcState& s) {
  FinishEntry(s);
  // The flip relies on the flag being exactly 0 or 1.
  s.Mode.RadixComma = 1 - s.Mode.RadixComma;
  Reformat(s);
}
