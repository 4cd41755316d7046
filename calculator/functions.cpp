// One-number functions, RND, percent and SWAP. The functions act on the current value only:
// they finish the keyed number but leave a pending expression alone.
#include "calculator/functions.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "calculator/evaluation.h"
#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/result.h"
#include "calculator/text.h"

namespace {

// f returns MsgNone and the raw result, or the code of the failure (XValue then stays).
template <typename F>
void OneNumberFunction(CalcState& s, F f) {
  FinishEntry(s);
  double result = 0;
  int code = f(s.XValue, result);
  if (code != MsgNone) {
    ShowError(s, code);
    return;
  }
  SetResult(s, result);
}

}  // namespace

double Gamma(double v) {
  // Six-coefficient Lanczos series; its small error shows in the last digits of 12! on.
  double u = v + 5.5;
  double w = u - (v + 0.5) * std::log(u);
  double sum = 1.000000000190015;
  sum += 76.18009172947146 / (v + 1);
  sum += -86.50532032941678 / (v + 2);
  sum += 24.01409824083091 / (v + 3);
  sum += -1.231739572450155 / (v + 4);
  double t = 0.001208650973866179 / (v + 5) + sum;
  t = -5.395239384953e-06 / (v + 6) + t;
  return std::exp(std::log((t / v) * 2.5066282746310007) - w);
}

void Reciprocal(CalcState& s) {
  OneNumberFunction(s, [](double x, double& r) {
    if (x == 0) return MsgDivideByZero;
    r = 1 / x;
    return MsgNone;
  });
}

void Square(CalcState& s) {
  OneNumberFunction(s, [](double x, double& r) {
    r = x * x;
    return MsgNone;
  });
}

void SquareRoot(CalcState& s) {
  OneNumberFunction(s, [](double x, double& r) {
    if (x < 0) return MsgSqrtNegative;
    r = std::sqrt(x);
    return MsgNone;
  });
}

void NaturalLog(CalcState& s) {
  OneNumberFunction(s, [](double x, double& r) {
    if (x < 0) return MsgLogNegative;
    if (x == 0) return MsgLogZero;
    r = std::log(x);
    return MsgNone;
  });
}

void Exponential(CalcState& s) {
  OneNumberFunction(s, [](double x, double& r) {
    r = x > 691 ? 1e300 : (x < -691 ? 0 : std::exp(x));
    return MsgNone;
  });
}

void Factorial(CalcState& s) {
  OneNumberFunction(s, [](double x, double& r) {
    if (!(x >= 0) || x != std::trunc(x)) return MsgFactorial;
    r = Gamma(x + 1);
    return MsgNone;
  });
}

double RoundToDisplay(const CalcState& s, double x) { return RoundToDisplay(DisplayModeOf(s), x); }

double RoundToDisplay(const DisplayMode& mode, double x) {
  double a = std::fabs(x);
  // Large values pass unchanged, but inside the calculator's range: an amortization with
  // extreme inputs would otherwise carry an overflow from period to period.
  if (!(a < 1e12)) return KeepInRange(x);
  if (a < 5e-12) return 0;
  std::u16string t = FormatNumber(mode, a);
  char16_t radix = mode.RadixComma ? u',' : u'.';
  std::string plain;
  int places = -1;  // digits copied after the radix character; -1 before it
  for (char16_t c : t) {
    if (c == radix) {
      plain.push_back('.');
      places = 0;
    } else if (c >= u'0' && c <= u'9') {
      if (places >= mode.Digits) break;
      plain.push_back(static_cast<char>(c));
      if (places >= 0) ++places;
    }
  }
  double v = std::strtod(plain.c_str(), nullptr);
  return x < 0 ? -v : v;
}

void RoundKey(CalcState& s) {
  double v;
  if (s.Mode.EntryStatus != EntryKeying) {
    v = RoundToDisplay(s, s.XValue);
  } else {
    v = RoundToDisplay(s, ParseNumberText(s));
    ClearEntry(s);
  }
  s.XValue = v;
  s.Mode.EntryStatus = EntryFinal;
  s.NumberText = FormatNumber(s, v);
  RefreshDisplayLine(s);
}

void Percent(CalcState& s) {
  bool ofLeftOperand = !s.OperatorStack.empty() &&
                       (s.OperatorStack.back() == u'+' || s.OperatorStack.back() == kMinus);
  FinishEntry(s);
  if (s.NumberText.empty()) return;
  double x = s.XValue;
  if (ofLeftOperand) {
    if (!s.ValueStack.empty()) {
      double t = s.ValueStack.back();
      if (s.Constant.Mode == ConstantOff) {
        s.Constant.Mode = ConstantPercentTaken;
        s.Constant.Operand = x;
      }
      s.XValue = NormalizeResult((x * t) * 0.01);
      s.NumberText = FormatNumber(s, s.XValue);
      RebuildExpressionText(s);
    }
  } else {
    if (s.Constant.Mode == ConstantOff) {
      s.Constant.Mode = ConstantPercentTaken;
      s.Constant.Operand = x;
    }
    s.XValue = NormalizeResult(x * 0.01);
    s.NumberText = FormatNumber(s, s.XValue);
  }
  RefreshDisplayLine(s);
}

namespace {

void SwapWithInput(CalcState& s) {
  if (s.InputPending) {
    std::swap(s.XValue, s.InputValue);
    s.NumberText = FormatNumber(s, s.XValue);
  }
  RefreshDisplayLine(s);
}

}  // namespace

void Swap(CalcState& s) {
  switch (s.Pair.PairMode) {
    case 0: {
      if (s.NumberText.empty()) return;
      FinishEntry(s);
      if (s.ValueStack.empty()) {
        SwapWithInput(s);
        return;
      }
      double t = s.ValueStack.back();
      s.ValueStack.pop_back();
      TrimLastOperand(s);
      s.ValueStack.push_back(s.XValue);
      s.XValue = t;
      s.NumberText = FormatNumber(s, t);
      RebuildExpressionText(s);
      RefreshDisplayLine(s);
      return;
    }
    case 1:
      SwapWithInput(s);
      return;
    case 2:
      std::swap(s.XValue, s.Pair.OtherValue);
      std::swap(s.Pair.ShownLabel, s.Pair.OtherLabel);
      ShowLabeledValue(s, s.Pair.ShownLabel, s.XValue);
      return;
    default:
      return;
  }
}
