// Chain arithmetic strictly left to right with parentheses, "=", the K constant, and the
// expression text that mirrors the two stacks of pending operators and operands.
#include "calculator/evaluation.h"

#include <cmath>

#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/result.h"
#include "calculator/tape.h"
#include "calculator/text.h"
#include "numeric/rounded_sum.h"

namespace {

// The text limit was hit: the whole calculation goes, whatever the display showed.
void DropCalculationForMemory(CalcState& s) {
  s.Mode.EntryStatus = EntryKeying;
  ClearCalculation(s);
  ShowError(s, MsgInsufficientMemory);
}

bool TopIsArithmetic(const CalcState& s) {
  return !s.OperatorStack.empty() && IsArithmeticOperator(s.OperatorStack.back());
}

}  // namespace

bool IsNumberCharacter(char16_t c) {
  // Both "," and "." count because either can be the radix character. The minus counts as well, so
  // TrimLastOperand removes a negative operand whole.
  return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'E' || c == kMinus;
}

bool IsArithmeticOperator(char16_t c) {
  return c == u'+' || c == kMinus || c == kTimes || c == kDivide || c == u'^';
}

double CurrentOperand(const CalcState& s) {
  // A final value is taken from XValue at full precision, because NumberText holds only its
  // formatted form.
  return s.Mode.EntryStatus != EntryKeying ? s.XValue : ParseNumberText(s);
}

// On failure result is left untouched, so callers must test the code before using it. An operator
// outside the five, such as "(", gives MsgInvalidInput.
MessageCode ApplyArithmetic(double a, char16_t op, double x, double& result) {
  double r = 0;
  switch (op) {
    case u'+':
      r = AddRounded(a, x);
      break;
    case kMinus:
      r = SubtractRounded(a, x);
      break;
    case kTimes:
      r = a * x;
      break;
    case kDivide:
      // 5 ÷ 0 reports MsgDivideByZero, while 0 ÷ 0 has a message of its own.
      if (x == 0) return a != 0 ? MsgDivideByZero : MsgZeroDivZero;
      r = a / x;
      break;
    case u'^':
      // These three tests keep the undefined cases away from std::pow: (-8)^0.5, 0^0 and 0^-1 each
      // return their own code.
      if (a < 0 && x != std::trunc(x)) return MsgNegPowNonInteger;
      if (a == 0 && x == 0) return MsgZeroPowZero;
      if (a == 0 && x < 0) return MsgZeroPowNegative;
      r = std::pow(a, x);
      break;
    default:
      return MsgInvalidInput;
  }
  result = NormalizeResult(r);
  return MsgNone;
}

// Folds the pending operation of the same level before pushing the new operator, which gives
// strict left-to-right order. For 2 + 3 × the stacks hold 2 and "+"; the sum 5 replaces them, then
// 5 and "×" are pushed and the text becomes "5×". At most one arithmetic operator therefore waits
// above each "(", and EvaluateStep relies on that.
void ApplyOperator(CalcState& s, char16_t op) {
  // With no number keyed since the last operator, a further operator key is ignored and does not
  // replace the earlier one.
  if (s.Mode.EntryStatus != EntryFinal && s.NumberText.empty()) return;
  double x = CurrentOperand(s);
  PrintTape(s, x, op == u'^' ? std::string("y\u02E3") : ToUtf8(std::u16string_view(&op, 1)));
  ClearEntry(s);
  if (TopIsArithmetic(s)) {
    char16_t p = s.OperatorStack.back();
    s.OperatorStack.pop_back();
    if (s.ValueStack.empty()) {
      s.OperatorStack.push_back(p);
      ShowError(s, MsgInvalidInput);
      return;
    }
    double a = s.ValueStack.back();
    s.ValueStack.pop_back();
    double r = 0;
    MessageCode code = ApplyArithmetic(a, p, x, r);
    if (code != MsgNone) {
      // Both stacks are put back as they were. The expression text is trimmed only after success,
      // so it still matches them.
      s.ValueStack.push_back(a);
      s.OperatorStack.push_back(p);
      ShowError(s, code);
      return;
    }
    TrimLastOperand(s);
    x = r;
  }
  s.ValueStack.push_back(x);
  s.OperatorStack.push_back(op);
  // The stacks are already pushed here, so a text that cannot grow would no longer mirror them;
  // the whole calculation is dropped instead.
  if (!AppendOperandText(s, x) || !AppendOperatorText(s, op)) {
    DropCalculationForMemory(s);
    return;
  }
  s.Mode.EntryStatus = EntryKeying;
  RefreshDisplayLine(s);
}

void OpenParenthesis(CalcState& s) {
  // A "(" is ignored while a number is being keyed, since there is no implied multiplication. A
  // finished result is cleared on the next line and the parenthesis starts afresh.
  if (s.Mode.EntryStatus == EntryKeying && !s.NumberText.empty()) return;
  if (!s.NumberText.empty()) ClearEntry(s);
  s.Mode.EntryStatus = EntryKeying;
  s.OperatorStack.push_back(u'(');
  if (!AppendOperatorText(s, u'(')) {
    DropCalculationForMemory(s);
    return;
  }
  RefreshDisplayLine(s);
}

// Finishes one parenthesis level, or the outermost one, and makes its value the current number.
// For 2 + ( 3 × 4 it pops "×" and 3, gets 12, removes the "(" and leaves 2 and "+" pending with
// the text "2+". On an error the stacks and the number stay as they were before this step.
MessageCode EvaluateStep(CalcState& s) {
  if (s.NumberText.empty()) return MsgInvalidInput;
  double x = CurrentOperand(s);
  double r = x;
  if (!s.OperatorStack.empty()) {
    char16_t p = s.OperatorStack.back();
    if (IsArithmeticOperator(p)) {
      if (s.ValueStack.empty()) return MsgInvalidInput;
      s.OperatorStack.pop_back();
      double a = s.ValueStack.back();
      s.ValueStack.pop_back();
      MessageCode code = ApplyArithmetic(a, p, x, r);
      if (code != MsgNone) {
        s.ValueStack.push_back(a);
        s.OperatorStack.push_back(p);
        return code;
      }
      // The "(" goes together with the operation inside it, so one closing key ends exactly one
      // level.
      if (!s.OperatorStack.empty() && s.OperatorStack.back() == u'(') s.OperatorStack.pop_back();
    } else {
      s.OperatorStack.pop_back();  // the level's "(" closes on the operand alone
    }
  }
  s.Mode.EntryStatus = EntryFinal;
  TrimInnermostLevel(s);
  s.NumberText = FormatNumber(s, r);
  // XValue comes from r, not from the formatted text, so display rounding does not enter later
  // arithmetic.
  s.XValue = NormalizeResult(r);
  return MsgNone;
}

void CloseParenthesis(CalcState& s) {
  MessageCode code = EvaluateStep(s);
  if (code != MsgNone) {
    ShowError(s, code);
  } else {
    RefreshDisplayLine(s);
  }
}

bool CompleteOrShowError(CalcState& s) {
  MessageCode code = CompleteCalculation(s);
  if (code == MsgNone) return true;
  ShowError(s, code);
  return false;
}

MessageCode CompleteCalculation(CalcState& s) {
  // The first step runs even with no operator pending, because it also turns a keyed number into a
  // final XValue; an empty entry fails here with MsgInvalidInput. Each successful step removes at
  // least one operator when there is one, so the loop ends.
  MessageCode code = EvaluateStep(s);
  while (code == MsgNone && !s.OperatorStack.empty()) code = EvaluateStep(s);
  return code;
}

void Equals(CalcState& s) {
  // Taken before the stacks change, since completing the calculation empties the operators this
  // test looks at.
  bool pending = CalculationPending(s);
  if (!pending && (s.Constant.Mode == ConstantPercent || s.Constant.Mode == ConstantOperator)) {
    // Replays the stored operation on the number shown. ApplyOperator must run first, because it
    // puts that number on ValueStack, where ConstantValue finds the base of a percentage.
    ApplyOperator(s, s.Constant.Operator[0]);
    s.Mode.EntryStatus = EntryFinal;
    s.XValue = ConstantValue(s);
    s.NumberText = FormatNumber(s, s.XValue);
    pending = true;
  }
  // A number alone is no calculation: = prints only what it completes.
  if (pending && !s.NumberText.empty()) PrintTape(s, CurrentOperand(s), "=");
  if (!CompleteOrShowError(s)) return;
  if (pending) PrintTape(s, s.XValue, "*");
  RefreshDisplayLine(s);
  ResetEntryState(s);
}

double ConstantValue(const CalcState& s) {
  // In mode 2 the operand is a percentage. With 10 stored and 200 on the stack, "+" or "−" yields
  // 10 × 200 × 0.01 = 20, while other operators yield the plain factor 0.1.
  if (s.Constant.Mode != 2) return s.Constant.Operand;
  if (s.ValueStack.empty()) return 0;
  double t = s.ValueStack.back();
  char16_t op = s.Constant.Operator[0];
  if (op == u'+' || op == kMinus) return NormalizeResult((s.Constant.Operand * t) * 0.01);
  return NormalizeResult(s.Constant.Operand * 0.01);
}

void ConstantKey(CalcState& s) {
  FinishEntry(s);
  RefreshDisplayLine(s);
  s.Mode.PrefixState = (s.Constant.Mode == ConstantOff || s.Constant.Mode == ConstantPercentTaken) ? PrefixConstant : PrefixNone;
}

void ConstantEquals(CalcState& s) {
  // Only an arithmetic operator can be remembered: an open "(" on top would later be
  // replayed as an operator and leave a stray operand behind.
  if (!TopIsArithmetic(s)) {
    s.Constant.Mode = ConstantOff;
  } else {
    // Copied now because CompleteCalculation pops the operator.
    s.Constant.Operator[0] = s.OperatorStack.back();
    s.Constant.Operator[1] = 0;
    if (s.Constant.Mode == ConstantOff) {
      s.Constant.Mode = ConstantOperator;
      s.Constant.Operand = CurrentOperand(s);
    } else if (s.Constant.Mode == ConstantPercentTaken) {
      // Percent has already stored the percentage in Operand, and it is kept; CurrentOperand would
      // give the converted amount instead.
      s.Constant.Mode = ConstantPercent;
    } else {
      // With a constant already stored, the key switches it off, and the pending calculation is
      // still completed below.
      s.Constant.Mode = ConstantOff;
    }
  }
  const bool pending = CalculationPending(s);
  if (pending && !s.NumberText.empty()) PrintTape(s, CurrentOperand(s), "K =");
  MessageCode code = CompleteCalculation(s);
  if (code != MsgNone) {
    s.Constant.Mode = ConstantOff;
    ShowError(s, code);
    return;
  }
  if (pending) PrintTape(s, s.XValue, "*");
  RefreshDisplayLine(s);
  ResetEntryState(s);
}

bool AppendOperandText(CalcState& s, double v) {
  std::u16string t = FormatNumber(s, v);
  // The text stays below 300 characters: 290 plus a 10-character operand is refused, and nothing
  // is appended.
  if (t.size() + s.ExpressionText.size() >= kExpressionLimit) return false;
  s.ExpressionText += t;
  return true;
}

bool AppendOperatorText(CalcState& s, char16_t c) {
  if (s.ExpressionText.size() + 2 >= kExpressionLimit) return false;
  s.ExpressionText.push_back(c);
  return true;
}

void TrimLastOperand(CalcState& s) {
  // The first loop drops the trailing operator and the second the operand before it, stopping at a
  // "(". In "5×(3+" only "3+" goes.
  std::u16string& t = s.ExpressionText;
  while (!t.empty() && !IsNumberCharacter(t.back())) t.pop_back();
  while (!t.empty() && IsNumberCharacter(t.back())) t.pop_back();
}

void TrimInnermostLevel(CalcState& s) {
  size_t open = s.ExpressionText.rfind(u'(');
  if (open == std::u16string::npos) {
    s.ExpressionText.clear();
  } else {
    // Cuts the "(" as well: "2+(3×" becomes "2+".
    s.ExpressionText.resize(open);
  }
}

void RebuildExpressionText(CalcState& s) {
  s.ExpressionText.clear();
  size_t i = 0;
  size_t j = 0;
  const size_t ops = s.OperatorStack.size();
  const size_t values = s.ValueStack.size();
  // Walks both stacks from the bottom: any "(" first, then one value, then the operator after it.
  // Values 2, 3 with operators "+", "(", "×" give "2+(3×".
  while (i < ops || j < values) {
    while (i < ops && s.OperatorStack[i] == u'(') {
      AppendOperatorText(s, u'(');
      ++i;
    }
    if (j < values) AppendOperandText(s, s.ValueStack[j++]);
    if (i < ops) AppendOperatorText(s, s.OperatorStack[i++]);
  }
}

void InputKey(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  s.InputValue = s.XValue;
  // Marks InputValue as usable; Swap exchanges it with XValue only while this is set.
  s.InputPending = 1;
  PrintTape(s, s.XValue, "INPUT");
  RefreshDisplayLine(s);
}

// An open "(" alone already counts as pending.
bool CalculationPending(const CalcState& s) { return !s.OperatorStack.empty() || !s.ValueStack.empty(); }
