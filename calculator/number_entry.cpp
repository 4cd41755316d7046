// Number entry: digits, radix point, sign, exponent, backspace, CLR and CLEAR ALL. While a
// number is keyed NumberText holds exactly the keys; it becomes a value only when needed.
#include "calculator/number_entry.h"

#include <cstdlib>

#include "calculator/evaluation.h"
#include "calculator/host.h"
#include "calculator/number_format.h"
#include "calculator/resets.h"
#include "calculator/result.h"
#include "calculator/tape.h"
#include "calculator/text.h"

namespace {

// Drops the zeros in front of the mantissa and of the exponent digits that carry no value,
// keeping one digit of each, and the digit counters in step with the text.
void DropLeadingZeros(CalcState& s) {
  std::u16string& t = s.NumberText;
  const size_t end = t.find_first_of(u".E");
  const size_t integerEnd = end == std::u16string::npos ? t.size() : end;
  size_t zeros = 0;
  while (zeros + 1 < integerEnd && t[zeros] == u'0') ++zeros;
  t.erase(0, zeros);
  (s.ExponentEntry ? s.SavedEntryDigits : s.EntryDigits) -= static_cast<int32_t>(zeros);
  if (!s.ExponentEntry) return;
  size_t digits = t.find(u'E') + 1;
  if (digits < t.size() && (t[digits] == u'+' || t[digits] == kMinus)) ++digits;
  size_t first = digits;
  while (first + 1 < t.size() && t[first] == u'0') ++first;
  t.erase(digits, first - digits);
  s.EntryDigits -= static_cast<int32_t>(first - digits);
}

// Room for n more characters of the number being keyed. At the limit the text is so long
// that its value is already the largest value or zero, or its further digits lie beyond the
// twelve that count, once zeros that carry no value are dropped. A key that finds no room
// says so ("insufficient memory") and changes nothing else: the number keyed so far becomes
// the current value, as at any message, and the pending calculation stays.
bool MakeRoom(CalcState& s, size_t n) {
  if (s.Mode.EntryStatus != EntryKeying) return true;  // the key starts a new number
  if (s.NumberText.size() + n <= kNumberTextLimit) return true;
  DropLeadingZeros(s);
  if (s.NumberText.size() + n <= kNumberTextLimit) return true;
  ShowError(s, MsgInsufficientMemory);
  return false;
}

void BackspaceExpression(CalcState& s) {
  std::u16string& expr = s.ExpressionText;
  if (expr.empty()) return;
  char16_t c = expr.back();
  if (c == u'(') {
    if (!s.OperatorStack.empty()) s.OperatorStack.pop_back();
    expr.pop_back();
  } else if (IsArithmeticOperator(c)) {
    if (!s.OperatorStack.empty()) s.OperatorStack.pop_back();
    expr.pop_back();
    double v = 0;
    if (!s.ValueStack.empty()) {
      v = s.ValueStack.back();
      s.ValueStack.pop_back();
    }
    TrimLastOperand(s);
    s.XValue = v;
    s.NumberText = FormatNumber(s, v);
    s.Mode.EntryStatus = EntryFinal;
  } else {
    if (!s.ValueStack.empty()) s.ValueStack.pop_back();
    while (!expr.empty() && IsNumberCharacter(expr.back())) expr.pop_back();
  }
}

}  // namespace

void AppendDigits(CalcState& s, const std::u16string& text) {
  if (!MakeRoom(s, text.size())) return;
  for (size_t i = 0; i < text.size(); ++i) {
    if (s.Mode.EntryStatus != EntryKeying && !s.NumberText.empty()) ClearEntry(s);
    s.EntryDigits += 1;
    if (s.FractionDigits >= 0) s.FractionDigits += 1;
  }
  s.Mode.EntryStatus = EntryKeying;
  s.Mode.PrefixState = PrefixNone;
  s.NumberText += text;
  RefreshDisplayLine(s);
}

void AppendExponentDigits(CalcState& s, const std::u16string& text) {
  if (!MakeRoom(s, text.size())) return;
  s.EntryDigits += static_cast<int32_t>(text.size());
  s.NumberText += text;
  RefreshDisplayLine(s);
}

void KeyRadixPoint(CalcState& s) {
  if (s.ExponentEntry) return;
  if (s.Mode.EntryStatus != EntryKeying && !s.NumberText.empty()) ClearEntry(s);
  s.Mode.EntryStatus = EntryKeying;
  if (s.FractionDigits >= 0) return;
  if (!MakeRoom(s, 1)) return;
  s.FractionDigits = 0;
  s.NumberText.push_back(u'.');
  RefreshDisplayLine(s);
}

void ChangeSign(CalcState& s) {
  if (s.NumberText.empty()) return;
  if (s.Mode.EntryStatus != EntryKeying) {
    s.XValue = -s.XValue;
    s.NumberText = FormatNumber(s, s.XValue);
  } else {
    s.NegativeEntry = !s.NegativeEntry;
  }
  RefreshDisplayLine(s);
}

void StartExponent(CalcState& s) {
  if (s.Mode.EntryStatus != EntryKeying || s.ExponentEntry || s.NumberText.empty()) return;
  if (!MakeRoom(s, 1)) return;
  s.SavedEntryDigits = s.EntryDigits;
  s.Mode.PrefixState = PrefixExponent;
  s.ExponentEntry = 1;
  s.EntryDigits = 0;
  s.NumberText.push_back(u'E');
  RefreshDisplayLine(s);
}

void ExponentSign(CalcState& s, const std::u16string& text) {
  if (s.NumberText.empty()) return;
  if (s.NumberText.back() == u'E') {
    if (!MakeRoom(s, 1)) return;
    s.EntryDigits += 1;
    s.NumberText += text;
    RefreshDisplayLine(s);
    return;
  }
  s.Mode.PrefixState = PrefixNone;
  ApplyOperator(s, text.empty() ? u'+' : text[0]);
}

void ExponentBackspace(CalcState& s) {
  if (s.NumberText.empty()) return;
  if (s.NumberText.back() == u'E') {
    s.ExponentEntry = 0;
    s.Mode.PrefixState = PrefixNone;
    s.EntryDigits = s.SavedEntryDigits;
  } else {
    s.EntryDigits -= 1;
  }
  s.NumberText.pop_back();
  RefreshDisplayLine(s);
}

void Backspace(CalcState& s) {
  switch (s.Mode.EntryStatus) {
    case EntryFinal:
      s.Mode.EntryStatus = EntryKeying;
      s.Mode.PrefixState = PrefixNone;
      ClearEntry(s);
      if (s.OperatorStack.empty()) {
        s.Constant.Mode = ConstantOff;
        s.InputPending = 0;
      }
      RefreshDisplayLine(s);
      return;
    case EntryError:
    case EntryNotice:
      RestoreDisplay(s);
      return;
    case EntryKeying:
      break;
    default:
      return;
  }
  if (s.ExponentEntry) {
    ExponentBackspace(s);
    return;
  }
  if (!s.NumberText.empty()) {
    // Cut by the counters, not by the length: leading zeros and the point stay consistent.
    size_t keep;
    if (s.FractionDigits == -1) {
      if (s.EntryDigits > 0) s.EntryDigits -= 1;
      keep = static_cast<size_t>(s.EntryDigits);
    } else if (s.FractionDigits == 0) {
      s.FractionDigits = -1;
      keep = static_cast<size_t>(s.EntryDigits);
    } else {
      s.FractionDigits -= 1;
      s.EntryDigits -= 1;
      keep = static_cast<size_t>(s.EntryDigits) + 1;
    }
    if (keep < s.NumberText.size()) s.NumberText.resize(keep);
    RefreshDisplayLine(s);
    return;
  }
  if (s.NegativeEntry) {
    s.NegativeEntry = 0;
    RefreshDisplayLine(s);
    return;
  }
  BackspaceExpression(s);
  RefreshDisplayLine(s);
}

void ClearCalculation(CalcState& s) {
  if (s.Mode.EntryStatus == EntryError || s.Mode.EntryStatus == EntryNotice) {
    RestoreDisplay(s);
    return;
  }
  s.Constant.Mode = ConstantOff;
  s.InputPending = 0;
  s.OperatorStack.clear();
  s.ValueStack.clear();
  ResetEntryState(s);
  ClearEntry(s);
  RefreshDisplayLine(s);
}

void ClearAll(CalcState& s) {
  s.Mode.PrefixState = PrefixNone;
  PrintTapeNote(s, "CLEAR ALL");
  ResetFinanceBlock(s);
  ResetStatSums(s);
  ResetBusinessBlock(s);
  ResetRegisters(s);
  HostSaveRequested(s);
  ClearCalculation(s);
  ShowPaymentMode(s);
}

void ShowPaymentMode(CalcState& s) {
  FinishEntry(s);
  // Only a damaged state file can bring a P/YR outside 1..999; its conversion to int must
  // still be defined, so such a value shows as 0.
  double perYear = s.Mode.PaymentsPerYear;
  int shown = perYear >= 0 && perYear < 1000 ? static_cast<int>(perYear) : 0;
  s.MessageText = Printf16("%d p/yr     %s", shown, s.Mode.EndMode ? "end mode" : "begin mode");
  s.Mode.EntryStatus = EntryTimedMessage;
  s.Mode.PrefixState = PrefixNone;
  s.TimedMessageDone = 0;
  HostStartSecondTimer(s);
}

double ParseNumberText(const CalcState& s) {
  std::string ascii;
  bool afterExponent = false;
  for (char16_t c : s.NumberText) {
    if (c == u'E') afterExponent = true;
    if (c == kMinus && afterExponent) {
      ascii.push_back('-');
    } else if (c < 0x80) {
      ascii.push_back(static_cast<char>(c));
    } else {
      break;
    }
  }
  // strtod stops at the first character it cannot use and gives 0 without mantissa digits.
  double v = std::strtod(ascii.c_str(), nullptr);
  if (s.NegativeEntry) v *= -1;
  return NormalizeResult(v);
}

int FinishEntry(CalcState& s) {
  if (s.Mode.EntryStatus != EntryKeying || s.NumberText.empty()) return 0;
  s.Mode.EntryStatus = EntryFinal;
  s.XValue = ParseNumberText(s);
  s.NumberText = FormatNumber(s, s.XValue);
  return 1;
}

void ClearEntry(CalcState& s) {
  s.XValue = 0;
  s.NumberText.clear();
  s.NegativeEntry = 0;
  s.ExponentEntry = 0;
  s.FractionDigits = -1;
  s.EntryDigits = 0;
}

void ZeroEntry(CalcState& s) {
  s.NumberText = FormatNumber(s, 0.0);
  s.XValue = 0;
  s.NegativeEntry = 0;
  s.ExponentEntry = 0;
}

void ResetEntryState(CalcState& s) {
  s.Mode.PrefixState = PrefixNone;
  s.ExpressionText.clear();
  s.NegativeEntry = 0;
  s.ExponentEntry = 0;
  s.FractionDigits = -1;
  s.EntryDigits = 0;
}
