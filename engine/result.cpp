// How every operation reports its outcome: rounding of results, messages, labelled values,
// and the small entry helpers that turn a keyed number into the current value.
#include "engine/result.h"

#include <cmath>

#include "engine/evaluation.h"
#include "engine/host_calls.h"
#include "engine/number_entry.h"
#include "engine/number_format.h"
#include "engine/text.h"

double NormalizeResult(double x) {
  if (std::isnan(x) || x == INFINITY) return 1e300;
  if (x == -INFINITY) return -1e300;
  if (x == 0) return 0.0;
  if (x > 1e300) return 1e300;
  if (x < -1e300) return -1e300;
  double a = std::fabs(x);
  if (a < 1e-300) return 0.0;
  // 10^n for n from -301 to 301 exactly as std::pow gives them, so the rounding below is
  // the one it always was, without a pow call for every result.
  struct PowersOfTen {
    double Of[603];
    PowersOfTen() {
      for (int n = -301; n <= 301; ++n) Of[n + 301] = std::pow(10.0, n);
    }
  };
  static const PowersOfTen kPowers;
  auto pow10 = [](int n) { return kPowers.Of[n + 301]; };
  // The decade of a, floor(log10(a)): counted from the binary exponent, and taken from
  // log10 itself only next to a power of ten, where its rounding could decide.
  int decade = static_cast<int>(std::floor(std::ilogb(a) * 0.30102999566398120));
  while (decade > -301 && a < pow10(decade)) --decade;
  while (decade < 300 && a >= pow10(decade + 1)) ++decade;
  double e = decade;
  if (!(a >= pow10(decade) * (1 + 1e-9) && a <= pow10(decade + 1) * (1 - 1e-9))) e = std::floor(std::log10(a));
  if (e <= -300) return 0.0;
  double places = (12 - e) - 1;
  double sign = x < 0 ? -1.0 : 1.0;
  if (places < 300 && places > -300) {
    double t = pow10(static_cast<int>(places));
    return (std::floor(t * a + 0.5) / t) * sign;
  }
  return a * sign;
}

double KeepInRange(double x) {
  return std::isfinite(x) && std::fabs(x) <= 1e300 ? x : NormalizeResult(x);
}

namespace {

void ShowMessage(CalcState& s, int code, int status) {
  FinishEntry(s);
  s.MessageText = std::u16string(MessageTextOf(code));
  s.Mode.EntryStatus = status;
  s.Mode.PrefixState = PrefixNone;
}

}  // namespace

void ShowError(CalcState& s, int code) { ShowMessage(s, code, EntryError); }

void ShowNotice(CalcState& s, int code) { ShowMessage(s, code, EntryNotice); }

bool CalculationPending(const CalcState& s) {
  return !s.OperatorStack.empty() || !s.ValueStack.empty();
}

int ShowLabeledValue(CalcState& s, int label, double v) {
  v = KeepInRange(v);
  FinishEntry(s);
  s.Mode.EntryStatus = EntryFinal;
  s.XValue = v;
  s.NumberText = FormatNumber(s, v);
  if (CalculationPending(s)) {
    RefreshDisplayLine(s);
    return 0;
  }
  std::u16string name(RegisterLabel(label));
  std::u16string full = name + u"=" + s.NumberText;
  s.MessageText = FitLabeledValue(s, full, name.empty() ? u'?' : name[0], s.NumberText);
  return 1;
}

std::u16string FitLabeledValue(const CalcState& s, const std::u16string& full, char16_t initial,
                               const std::u16string& value) {
  int w = HostDisplayWidth(s);
  if (HostTextWidth(s, full) <= w - 1) return full;
  std::u16string shortText = std::u16string(1, initial) + u"...=" + value;
  if (HostTextWidth(s, shortText) <= w) return shortText;
  return value;
}

void RestoreDisplay(CalcState& s) {
  if (s.NumberText.empty()) {
    s.Mode.EntryStatus = EntryKeying;
  } else {
    s.NumberText = FormatNumber(s, s.XValue);
    s.Mode.EntryStatus = EntryFinal;
  }
  RefreshDisplayLine(s);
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

void InputKey(CalcState& s) {
  int code = CompleteCalculation(s);
  if (code != MsgNone) {
    ShowError(s, code);
    return;
  }
  s.InputValue = s.XValue;
  s.InputPending = 1;
  RefreshDisplayLine(s);
}

void SetResult(CalcState& s, double v) {
  v = NormalizeResult(v);
  s.Mode.EntryStatus = EntryFinal;
  s.XValue = v;
  s.NumberText = FormatNumber(s, v);
  RefreshDisplayLine(s);
}
