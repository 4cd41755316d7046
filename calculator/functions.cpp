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
#include "calculator/tape.h"
#include "calculator/text.h"

namespace {

// f returns MsgNone and the raw result, or the code of the failure (XValue then stays).
template <typename F>
void OneNumberFunction(CalcState& s, std::string_view name, F f) {
  FinishEntry(s);
  PrintTape(s, s.XValue, name);
  double result = 0;
  MessageCode code = f(s.XValue, result);
  if (code != MsgNone) {
    ShowError(s, code);
    return;
  }
  SetResult(s, result);
  PrintTape(s, s.XValue, "*");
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
  OneNumberFunction(s, "1/x", [](double x, double& r) {
    if (x == 0) return MsgDivideByZero;
    r = 1 / x;
    return MsgNone;
  });
}

void Square(CalcState& s) {
  OneNumberFunction(s, "x²", [](double x, double& r) {
    r = x * x;
    return MsgNone;
  });
}

void SquareRoot(CalcState& s) {
  OneNumberFunction(s, "√x", [](double x, double& r) {
    if (x < 0) return MsgSqrtNegative;
    r = std::sqrt(x);
    return MsgNone;
  });
}

void NaturalLog(CalcState& s) {
  OneNumberFunction(s, "LN", [](double x, double& r) {
    if (x < 0) return MsgLogNegative;
    if (x == 0) return MsgLogZero;
    r = std::log(x);
    return MsgNone;
  });
}

void Exponential(CalcState& s) {
  OneNumberFunction(s, "eˣ", [](double x, double& r) {
    r = x > 691 ? 1e300 : (x < -691 ? 0 : std::exp(x));
    return MsgNone;
  });
}

void Factorial(CalcState& s) {
  OneNumberFunction(s, "n!", [](double x, double& r) {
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
  const int dd = mode.Digits;
  if (dd < 0 || dd > 9) {
    // No key stores such a count; the displayed text, cut to dd places, is read back.
    std::u16string t = FormatNumber(mode, a);
    char16_t radix = mode.RadixComma ? u',' : u'.';
    std::string plain;
    int places = -1;  // digits copied after the radix character; -1 before it
    for (char16_t c : t) {
      if (c == radix) {
        plain.push_back('.');
        places = 0;
      } else if (c >= u'0' && c <= u'9') {
        if (places >= dd) break;
        plain.push_back(static_cast<char>(c));
        if (places >= 0) ++places;
      }
    }
    double v = std::strtod(plain.c_str(), nullptr);
    return x < 0 ? -v : v;
  }
  // The value of the text FormatNumber shows for a, cut to dd places: the very steps of
  // its rounding, done on integers rather than text. An amortization rounds five amounts
  // a period, and printing and reading back each one cost hundreds of times the period's
  // arithmetic. The text starts as a printed with twelve decimals (rounded half to even,
  // as printf rounds the exact binary value): integer part `whole` and twelve decimal
  // digits `twelve`.
  static constexpr unsigned long long kPow10[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                                  10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
                                                  100000000000ULL, 1000000000000ULL};
  static constexpr double kPow10Double[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  constexpr unsigned long long kOne = kPow10[12];  // one unit of the integer part, in twelfths
  const double integerPart = std::floor(a);
  unsigned long long whole = static_cast<unsigned long long>(integerPart);
  // The fraction (exact) times 10^12: y is that product rounded to a double and lost what
  // the rounding lost, exactly, so the halfway cases are decided on the exact product.
  const double fraction = a - integerPart;
  const double y = fraction * 1e12;
  const double lost = std::fma(fraction, 1e12, -y);
  const double below = std::floor(y);
  const double rest = y - below;
  unsigned long long twelve = static_cast<unsigned long long>(below);
  if (rest > 0.5 || (rest == 0.5 && (lost > 0 || (lost == 0 && (twelve & 1) != 0)))) ++twelve;
  if (twelve == kOne) {
    twelve = 0;
    ++whole;
  }
  // Decimal k (1 to 12) of the text; later ones are 0.
  auto digit = [&twelve](int k) -> unsigned { return k > 12 ? 0 : static_cast<unsigned>(twelve / kPow10[12 - k] % 10); };
  // A unit added at decimal k, carrying into the integer part; k = 0 adds to the integer.
  auto addUnit = [&twelve, &whole](int k) {
    twelve += k == 0 ? kOne : kPow10[12 - k];
    if (twelve >= kOne) {
      twelve -= kOne;
      ++whole;
    }
  };
  int decimals;  // the decimals FormatNumber's text keeps
  if (a < 1) {
    if (a <= std::pow(10.0, -dd)) {
      // Below the places shown the text keeps the first significant digit, rounded from
      // that digit itself (RoundToFirstDigit).
      const int d = static_cast<int>(-std::floor(std::log10(a)));
      if (d >= 1 && digit(d) >= 5) {
        twelve -= digit(d) * kPow10[12 - d];
        addUnit(d - 1);
      } else if (digit(d + 1) >= 5) {
        addUnit(d);
      }
      decimals = d > 0 && digit(d) == 0 ? d - 1 : d;
    } else {
      if (digit(dd + 1) >= 5) addUnit(dd);
      decimals = dd;
    }
  } else {
    // The number of integer digits as FormatNumber counts them, from log10: the exact
    // count wherever log10 cannot be off by one, that is away from the powers of ten.
    int c = 1;
    while (c < 12 && integerPart >= kPow10Double[c]) ++c;
    if (!(a >= kPow10Double[c - 1] * (1 + 1e-9) && a <= kPow10Double[c] * (1 - 1e-9))) {
      c = static_cast<int>(std::log10(a) + 1);
    }
    const int places = c + dd <= 12 ? dd : (c > 12 ? 0 : 12 - c);
    if (digit(places + 1) >= 5) addUnit(places);
    decimals = places;
  }
  // The text cut to the places shown, read as a number: n / 10^kept is exact in its parts
  // and correctly rounded once, as reading the text would round it.
  const int kept = decimals < dd ? decimals : dd;
  const unsigned long long n = whole * kPow10[kept] + twelve / kPow10[12 - kept];
  const double v = static_cast<double>(n) / kPow10Double[kept];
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
  PrintTape(s, v, "RND");
  RefreshDisplayLine(s);
}

void Percent(CalcState& s) {
  bool ofLeftOperand = !s.OperatorStack.empty() &&
                       (s.OperatorStack.back() == u'+' || s.OperatorStack.back() == kMinus);
  FinishEntry(s);
  if (s.NumberText.empty()) return;
  double x = s.XValue;
  PrintTape(s, x, "%");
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
  PrintTape(s, s.XValue, "*");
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
