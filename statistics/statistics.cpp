// One- and two-variable statistics from six running sums: means, deviations, the linear
// estimates with slope and correlation, and the weighted mean.
#include "statistics/statistics.h"

#include <cmath>

#include "calculator/evaluation.h"
#include "calculator/messages.h"
#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/resets.h"
#include "calculator/result.h"
#include "calculator/tape.h"
#include "numeric/rounded_sum.h"

namespace {

struct Sums {
  double& N;
  double& X;
  double& Y;
  double& X2;
  double& Y2;
  double& XY;
};

Sums SumsOf(CalcState& s) {
  double* r = s.Registers.StorageRegisters + kStatCountRegister;
  return {r[0], r[1], r[2], r[3], r[4], r[5]};
}

// Σ+ and Σ− share the choice of the point: (INPUT, X) for a pair, else (X, 0).
void TakePoint(CalcState& s, double& x, double& y) {
  if (s.InputPending) {
    x = s.InputValue;
    y = s.XValue;
    s.InputPending = 0;
    s.Mode.TwoVariableData = 1;
  } else {
    x = s.XValue;
    y = 0;
  }
}

void ShowCount(CalcState& s, double n) {
  s.Mode.EntryStatus = EntryFinal;
  s.XValue = n;
  s.NumberText = FormatNumber(s, n);
  RefreshDisplayLine(s);
}

void Post(CalcState& s, int label, double result) {
  result = KeepInRange(result);  // the estimates are not normalized and can overflow
  s.Mode.EntryStatus = EntryFinal;
  s.XValue = result;
  PrintTapeLabeled(s, result, label, TapeMark::Computed);
  ShowLabeledValue(s, label, result);
  s.Pair.PairMode = PairSingle;
}

void PostPair(CalcState& s, int label, double result, int otherLabel, double other) {
  Post(s, label, result);
  s.Pair.OtherValue = KeepInRange(other);
  s.Pair.ShownLabel = label;
  s.Pair.OtherLabel = otherLabel;
  s.Pair.PairMode = PairWithPartner;
}

void PostWithOptionalPartner(CalcState& s, int label, double result, int otherLabel,
                             double other) {
  if (s.Mode.TwoVariableData == 1) {
    PostPair(s, label, result, otherLabel, other);
  } else {
    Post(s, label, result);
  }
}

// The sums hold the squares and products of the points as NormalizeResult leaves them: one
// beyond 1e300 went in as 1e300, one below 1e-300 as 0. Past those limits the sums no longer
// say what the points were, and a result built on them would be a plain wrong number (the
// points (1E300, 1E300) and (1, 2) would give the estimate 1E300 at x = 5 instead of about
// 6), so such results are refused with the statistics error.
constexpr double kRangeTop = 1e300;
// A sum this many times n above 1e-300 leaves the squares that went in as 0 below its
// twelfth digit.
constexpr double kFlushedBelowTwelveDigits = 1e-288;

// A sum of squares or products the points can be read from: below the top, and either 0 or
// large enough that terms sent to 0 do not reach its twelfth digit.
bool Readable(double sum, double n) {
  double a = std::fabs(sum);
  return a < kRangeTop && (a == 0 || a >= std::fmax(n, 1.0) * kFlushedBelowTwelveDigits);
}

// The squares of one variable readable, and not all sent to 0 while the values were not 0.
bool VariableReadable(double sum, double sumSquares, double n) {
  return Readable(sumSquares, n) && !(sumSquares == 0 && sum != 0);
}

// What the two-variable results rest on: both variables and the products.
bool PairsReadable(const Sums& t) {
  return VariableReadable(t.X, t.X2, t.N) && VariableReadable(t.Y, t.Y2, t.N) && Readable(t.XY, t.N);
}

// Sums small enough and large enough for the estimate formulas as they stand: every product
// they form stays inside the doubles with room to spare. Nearly all data lie here. Values
// beyond about 1E45 or below about 1E-45 take the scaled way, since from about 1E75 on the
// products of sums in these formulas overflow, and below about 1E-75 they vanish.
bool WithinPlainFormulas(const Sums& t, double input) {
  auto moderate = [](double v) {
    double a = std::fabs(v);
    return a == 0 || (a >= 0x1p-300 && a <= 0x1p300);
  };
  return t.N <= 0x1p20 && moderate(t.X2) && moderate(t.Y2) && moderate(t.XY) &&
         std::fabs(t.X) <= 0x1p170 && std::fabs(t.Y) <= 0x1p170 && std::fabs(input) <= 0x1p600;
}

// The power of ten that brings a sum of squares between 1 and 100 when divided out twice.
int DecimalScale(double sumSquares) {
  return sumSquares == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(sumSquares)) / 2));
}

double PowerOfTen(int k) { return std::pow(10.0, k); }

// f × 2^e × 10^d for |f| < 2 and |d| up to about 600, with nothing on the way overflowing or
// vanishing: only a result beyond the doubles themselves is infinite or 0.
double Scaled(double f, int e, int d) {
  int half = d / 2;
  int more = 0;
  double g = std::frexp(f * PowerOfTen(half), &more);
  e += more;
  g = std::frexp(g * PowerOfTen(d - half), &more);
  return std::ldexp(g, e + more);
}

// a × b × 10^d and a ÷ b × 10^d, by the same steps.
double ScaledProduct(double a, double b, int d) {
  int ea = 0;
  int eb = 0;
  double fa = std::frexp(a, &ea);
  double fb = std::frexp(b, &eb);
  return Scaled(fa * fb, ea + eb, d);
}

double ScaledQuotient(double a, double b, int d) {
  int ea = 0;
  int eb = 0;
  double fa = std::frexp(a, &ea);
  double fb = std::frexp(b, &eb);
  return Scaled(fa / fb, ea - eb, d);
}

}  // namespace

void AddStatPoint(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  double x, y;
  const bool pair = s.InputPending != 0;
  TakePoint(s, x, y);
  PrintTape(s, pair ? y : x, "\u03A3+");
  Sums t = SumsOf(s);
  t.N += 1;
  t.X += x;
  t.Y += y;
  t.X2 += NormalizeResult(x * x);
  t.Y2 += NormalizeResult(y * y);
  t.XY += NormalizeResult(x * y);
  ShowCount(s, t.N);
}

void RemoveStatPoint(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  Sums t = SumsOf(s);
  if (t.N <= 0) {
    s.InputPending = 0;
  } else {
    double x, y;
    const bool pair = s.InputPending != 0;
    TakePoint(s, x, y);
    PrintTape(s, pair ? y : x, "\u03A3\u2212");
    t.N -= 1;
    t.X -= x;
    t.Y -= y;
    t.X2 -= NormalizeResult(x * x);
    t.Y2 -= NormalizeResult(y * y);
    t.XY -= NormalizeResult(x * y);
  }
  ShowCount(s, t.N);
}

void ShowMeans(CalcState& s) {
  Sums t = SumsOf(s);
  if (t.N == 0) {
    ShowError(s, MsgEmptyList);
    return;
  }
  // Plain sums of values within the range overflow only after some 1E8 points of 1E300.
  if (!std::isfinite(t.X) || !std::isfinite(t.Y)) {
    ShowError(s, MsgStatistics);
    return;
  }
  double xbar = NormalizeResult(t.X / t.N);
  double ybar = NormalizeResult(t.Y / t.N);
  PostWithOptionalPartner(s, LabelXBar, xbar, LabelYBar, ybar);
}

namespace {

void ShowDeviations(CalcState& s, bool sample) {
  Sums t = SumsOf(s);
  if (t.N <= 0) {
    ShowError(s, MsgEmptyList);
    return;
  }
  if (!VariableReadable(t.X, t.X2, t.N) || !VariableReadable(t.Y, t.Y2, t.N)) {
    ShowError(s, MsgStatistics);
    return;
  }
  double v = 1 / t.N;
  double sxx = SubtractRounded(t.X2, (v * t.X) * t.X);
  double syy = SubtractRounded(t.Y2, (v * t.Y) * t.Y);
  if (sample) {
    if (!(t.N > 1 && sxx >= 0 && syy >= 0)) {
      ShowError(s, MsgStatistics);
      return;
    }
    double w = 1 / (t.N - 1);
    PostWithOptionalPartner(s, LabelSx, NormalizeResult(std::sqrt(w * sxx)), LabelSy,
                            NormalizeResult(std::sqrt(w * syy)));
  } else {
    if (!(sxx >= 0 && syy >= 0)) {
      ShowError(s, MsgStatistics);
      return;
    }
    PostWithOptionalPartner(s, LabelSigmaX, NormalizeResult(std::sqrt(v * sxx)), LabelSigmaY,
                            NormalizeResult(std::sqrt(v * syy)));
  }
}

// The estimates of data beyond the plain formulas, from the sums divided by powers of ten
// that bring the squares of each variable near 1. Powers of ten keep every digit in its
// decimal place, so the rounded differences cut the same digits as the plain formulas do;
// the estimate is the other mean plus the slope times the distance from the mean, with the
// powers of ten put back in one step.
void ShowScaledEstimate(CalcState& s, const Sums& t, double input, bool estimateX) {
  double n = t.N;
  int kx = DecimalScale(t.X2);
  int ky = DecimalScale(t.Y2);
  double x = t.X / PowerOfTen(kx);
  double y = t.Y / PowerOfTen(ky);
  double sxx = SubtractRounded(t.X2 / PowerOfTen(2 * kx) * n, x * x);
  double syy = SubtractRounded(t.Y2 / PowerOfTen(2 * ky) * n, y * y);
  double sxy = SubtractRounded(t.XY / PowerOfTen(kx + ky) * n, y * x);
  double slope = sxy / sxx;  // in the scaled units
  double xbar = t.X / n;
  double ybar = t.Y / n;
  if (estimateX) {
    bool spread = (sxx > 0 && syy > 0) || (sxx < 0 && syy < 0);
    if (!spread || sxy == 0 || !std::isfinite(slope)) {
      ShowError(s, MsgStatistics);
      return;
    }
    double xhat = xbar + ScaledQuotient(input - ybar, slope, kx - ky);
    double r = NormalizeResult(sxy / (std::sqrt(std::fabs(sxx)) * std::sqrt(std::fabs(syy))));
    PostPair(s, LabelXEst, xhat, LabelR, r);
  } else {
    if (sxx == 0 || !std::isfinite(slope)) {
      ShowError(s, MsgStatistics);
      return;
    }
    double yhat = ybar + ScaledProduct(slope, input - xbar, ky - kx);
    PostPair(s, LabelYEst, yhat, LabelM, NormalizeResult(ScaledProduct(slope, 1.0, ky - kx)));
  }
}

void ShowEstimate(CalcState& s, bool estimateX) {
  if (!CompleteOrShowError(s)) return;
  double input = s.XValue;
  if (s.Mode.TwoVariableData == 0) {
    ShowError(s, MsgStatistics);
    return;
  }
  Sums t = SumsOf(s);
  double n = t.N;
  if (n <= 0) {
    ShowError(s, MsgEmptyList);
    return;
  }
  if (!(n > 1) || !PairsReadable(t)) {
    ShowError(s, MsgStatistics);
    return;
  }
  if (!WithinPlainFormulas(t, input)) {
    ShowScaledEstimate(s, t, input, estimateX);
    return;
  }
  // n times the corrected sums of squares and products.
  double sxx = SubtractRounded(t.X2 * n, t.X * t.X);
  double syy = SubtractRounded(t.Y2 * n, t.Y * t.Y);
  double sxy = SubtractRounded(t.XY * n, t.Y * t.X);
  if (estimateX) {
    double h = syy * sxx;
    if (!(h > 0) || sxx == 0 || sxy == 0) {
      ShowError(s, MsgStatistics);
      return;
    }
    double m = NormalizeResult((1 / sxx) * sxy);
    double b = ((1 / sxx) / n) * SubtractRounded(t.Y * sxx, t.X * sxy);
    double xhat = SubtractRounded(input, b) / m;
    double r = NormalizeResult(sxy / std::sqrt(h));
    PostPair(s, LabelXEst, xhat, LabelR, r);
  } else {
    if (sxx == 0) {
      ShowError(s, MsgStatistics);
      return;
    }
    double yhat = ((1 / sxx) / n) * AddRounded(t.Y * sxx, SubtractRounded(n * input, t.X) * sxy);
    double m = NormalizeResult((1 / sxx) * sxy);
    PostPair(s, LabelYEst, yhat, LabelM, m);
  }
}

}  // namespace

void ShowSampleDeviations(CalcState& s) { ShowDeviations(s, true); }
void ShowPopulationDeviations(CalcState& s) { ShowDeviations(s, false); }
void ShowEstimateX(CalcState& s) { ShowEstimate(s, true); }
void ShowEstimateY(CalcState& s) { ShowEstimate(s, false); }

void ClearStatistics(CalcState& s) {
  ResetStatSums(s);
  PrintTapeNote(s, "CLEAR \u03A3");
  ClearCalculation(s);
}

void ShowWeightedMean(CalcState& s) {
  Sums t = SumsOf(s);
  if (s.Mode.TwoVariableData == 0 || t.Y == 0 || !PairsReadable(t)) {
    ShowError(s, MsgStatistics);
    return;
  }
  Post(s, LabelXw, NormalizeResult(t.XY / t.Y));
}
