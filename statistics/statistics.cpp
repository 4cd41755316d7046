// One- and two-variable statistics from six running sums: means, deviations, the linear
// estimates with slope and correlation, and the weighted mean.
#include "statistics/statistics.h"

#include <cmath>
#include <cstring>
#include <string>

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

// ---- The sums shifted by the first point (StatShift). ----

double* RegisterSums(CalcState& s) { return s.Registers.StorageRegisters + kStatCountRegister; }
const double* RegisterSums(const CalcState& s) { return s.Registers.StorageRegisters + kStatCountRegister; }

// The shifted sums describe the registers: these hold, bit for bit, what they held when the
// shifted sums were last brought up to date.
bool ShiftTracksRegisters(const CalcState& s) {
  return std::memcmp(RegisterSums(s), s.Shift.Registers, sizeof s.Shift.Registers) == 0;
}

// x - x0 for two values that hold twelve-digit decimals, as every keyed and computed value
// does: close together, their difference is a decimal of few digits, and the plain
// difference of the doubles nearest them keeps their own error, a unit of the sixteenth
// digit of x, which can be the fifth of the difference. Both are read on the twelve-digit
// grid of the larger (exact whole numbers below 2^53) and subtracted there.
double DecimalDifference(double x, double x0) {
  const double larger = std::fmax(std::fabs(x), std::fabs(x0));
  if (!(larger > 0) || !std::isfinite(larger)) return x - x0;
  const int k = 11 - static_cast<int>(std::floor(std::log10(larger)));
  if (k < -22 || k > 22) return x - x0;
  const double scale = std::pow(10.0, std::abs(k));  // exact up to 1E22
  const double mx = std::nearbyint(k >= 0 ? x * scale : x / scale);
  const double m0 = std::nearbyint(k >= 0 ? x0 * scale : x0 / scale);
  const double d = mx - m0;  // exact: both below 1E12 in size
  return k >= 0 ? d / scale : d * scale;
}

// Σ+ (sign 1) or Σ− (sign -1) of the point (x, y) in the shifted sums.
void ShiftPoint(StatShift& shift, double x, double y, double sign) {
  const double dx = DecimalDifference(x, shift.X0);
  const double dy = DecimalDifference(y, shift.Y0);
  shift.Dx.Add(sign * dx);
  shift.Dy.Add(sign * dy);
  shift.Dxx.Add(sign * (dx * dx));
  shift.Dyy.Add(sign * (dy * dy));
  shift.Dxy.Add(sign * (dx * dy));
}

// After Σ+ or Σ−: the shifted sums follow when they described the registers before (or
// there were no points, and the first one starts them), else they stay out of step.
void FollowPoint(CalcState& s, bool tracked, double nBefore, double x, double y, double sign) {
  StatShift& shift = s.Shift;
  if (nBefore == 0 && sign > 0) {
    shift = StatShift{};
    shift.X0 = x;
    shift.Y0 = y;
    tracked = true;
  }
  if (!tracked) return;
  ShiftPoint(shift, x, y, sign);
  if (RegisterSums(s)[0] == 0) {
    // No points left: nothing to shift by until the next one.
    shift = StatShift{};
  }
  std::memcpy(shift.Registers, RegisterSums(s), sizeof shift.Registers);
}

// The data's moments from the shifted sums, in the widest floating type: its means, and its
// sums of squares and products about the means (not times n).
struct Moments {
  long double N;
  long double MeanX;  // x0 + Σ(x − x0) / n
  long double MeanY;
  long double DeltaX;  // Σ(x − x0) / n, the mean's distance from x0
  long double DeltaY;
  long double Sxx;
  long double Syy;
  long double Sxy;
  long double SumY;    // Σy
  long double SumXY;   // Σ(x − x0) y, so that Σxy = x0 Σy + SumXY
};

// Whether the shifted sums can serve: they describe the registers, and the squares and
// products of the distances from the first point neither overflowed nor vanished below the
// doubles (data that far out take the registers' way).
bool ShiftUsable(const CalcState& s) {
  if (!ShiftTracksRegisters(s)) return false;
  const StatShift& h = s.Shift;
  const double n = RegisterSums(s)[0];
  if (!(n > 0) || !std::isfinite(h.X0) || !std::isfinite(h.Y0)) return false;
  for (const CompensatedSum* sum : {&h.Dx, &h.Dy, &h.Dxx, &h.Dyy, &h.Dxy}) {
    if (!std::isfinite(sum->Value) || !std::isfinite(sum->Compensation)) return false;
  }
  // Distances whose squares fell below the doubles' range would read as no spread.
  auto squaresKept = [n](const CompensatedSum& d, const CompensatedSum& squares) {
    return squares.Value == 0 ? d.Value == 0 && d.Compensation == 0 : std::fabs(squares.Value) >= n * 1e-290;
  };
  return squaresKept(h.Dx, h.Dxx) && squaresKept(h.Dy, h.Dyy);
}

Moments MomentsOf(const CalcState& s) {
  const StatShift& h = s.Shift;
  Moments m{};
  m.N = RegisterSums(s)[0];
  const long double dx = h.Dx.Total();
  const long double dy = h.Dy.Total();
  m.DeltaX = dx / m.N;
  m.DeltaY = dy / m.N;
  m.MeanX = h.X0 + m.DeltaX;
  m.MeanY = h.Y0 + m.DeltaY;
  // Sums of squares about the mean; never below 0, though rounding could say so.
  m.Sxx = std::fmax(h.Dxx.Total() - dx * m.DeltaX, 0.0L);
  m.Syy = std::fmax(h.Dyy.Total() - dy * m.DeltaY, 0.0L);
  m.Sxy = h.Dxy.Total() - dx * m.DeltaY;
  m.SumY = m.N * h.Y0 + dy;
  m.SumXY = h.Y0 * dx + h.Dxy.Total();
  return m;
}

// ---- The registers' way, and what it may lose. ----

// How far a result worked out from the registers' sums can lie from the data's: the squares
// went in rounded to twelve digits (5E-12 of each), a rounded difference cuts below the
// twelfth digit of its larger operand, and a plain sum of n values rounds by about n
// units of the sixteenth digit.
struct RegisterBounds {
  long double N, MeanX, MeanY, Sxx, Syy, Sxy;
  long double dMeanX, dMeanY, dSxx, dSyy, dSxy;
};

RegisterBounds BoundsOf(const Sums& t) {
  constexpr long double kCut = 2e-11L;      // a rounded difference, with room
  constexpr long double kSquare = 5e-12L;   // a square or product rounded to twelve digits
  constexpr long double kDouble = 2.3e-16L;
  RegisterBounds b{};
  b.N = t.N;
  const long double x = t.X, y = t.Y, x2 = t.X2, y2 = t.Y2, xy = t.XY;
  b.MeanX = x / b.N;
  b.MeanY = y / b.N;
  b.dMeanX = kDouble * (std::fabs(x) + b.N * std::sqrt(std::fabs(b.N * x2))) / b.N;
  b.dMeanY = kDouble * (std::fabs(y) + b.N * std::sqrt(std::fabs(b.N * y2))) / b.N;
  b.Sxx = x2 - x * x / b.N;
  b.Syy = y2 - y * y / b.N;
  b.Sxy = xy - x * y / b.N;
  b.dSxx = kSquare * std::fabs(x2) + kCut * std::fmax(std::fabs(x2), x * x / b.N);
  b.dSyy = kSquare * std::fabs(y2) + kCut * std::fmax(std::fabs(y2), y * y / b.N);
  b.dSxy = kSquare * std::sqrt(std::fabs(x2 * y2)) + kCut * std::fmax(std::fabs(xy), std::fabs(x * y / b.N));
  return b;
}

// A value the display would show differently somewhere within delta of it: its digits are
// not all known, and the statistics error says so instead of a wrong number.
bool LosesShownDigits(const CalcState& s, double v, long double delta) {
  if (!(delta >= 0) || !std::isfinite(static_cast<double>(delta))) return true;
  const double d = static_cast<double>(delta);
  const std::u16string shown = FormatNumber(s, v);
  return FormatNumber(s, v - d) != shown || FormatNumber(s, v + d) != shown;
}

// Distances from a square root, and a quotient, within the bounds of their operands.
long double RootSpread(long double sum, long double dSum, long double divisor) {
  const long double root = std::sqrt(std::fmax(sum, 0.0L) / divisor);
  const long double high = std::sqrt((std::fmax(sum, 0.0L) + dSum) / divisor) - root;
  const long double low = root - std::sqrt(std::fmax(sum - dSum, 0.0L) / divisor);
  return std::fmax(high, low);
}

long double Relative(long double delta, long double v) {
  return v == 0 ? (delta == 0 ? 0.0L : INFINITY) : delta / std::fabs(v);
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
  if (sumSquares == 0 || !std::isfinite(sumSquares)) return 0;  // an overflowed sum has no scale
  return static_cast<int>(std::floor(std::log10(std::fabs(sumSquares)) / 2));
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
  const bool tracked = ShiftTracksRegisters(s);
  Sums t = SumsOf(s);
  const double before = t.N;
  t.N += 1;
  t.X += x;
  t.Y += y;
  t.X2 += NormalizeResult(x * x);
  t.Y2 += NormalizeResult(y * y);
  t.XY += NormalizeResult(x * y);
  FollowPoint(s, tracked, before, x, y, 1.0);
  s.Points.Append({.X = x, .Y = y, .Removal = false, .Pair = pair});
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
    const bool tracked = ShiftTracksRegisters(s);
    const double before = t.N;
    t.N -= 1;
    t.X -= x;
    t.Y -= y;
    t.X2 -= NormalizeResult(x * x);
    t.Y2 -= NormalizeResult(y * y);
    t.XY -= NormalizeResult(x * y);
    FollowPoint(s, tracked, before, x, y, -1.0);
    s.Points.Append({.X = x, .Y = y, .Removal = true, .Pair = pair});
  }
  ShowCount(s, t.N);
}

void ShowMeans(CalcState& s) {
  Sums t = SumsOf(s);
  if (t.N == 0) {
    ShowError(s, MsgEmptyList);
    return;
  }
  if (ShiftUsable(s)) {
    const Moments m = MomentsOf(s);
    PostWithOptionalPartner(s, LabelXBar, NormalizeResult(static_cast<double>(m.MeanX)), LabelYBar,
                            NormalizeResult(static_cast<double>(m.MeanY)));
    return;
  }
  // Plain sums of values within the range overflow only after some 1E8 points of 1E300.
  if (!std::isfinite(t.X) || !std::isfinite(t.Y)) {
    ShowError(s, MsgStatistics);
    return;
  }
  double xbar = NormalizeResult(t.X / t.N);
  double ybar = NormalizeResult(t.Y / t.N);
  const RegisterBounds b = BoundsOf(t);
  if (LosesShownDigits(s, xbar, b.dMeanX) || (s.Mode.TwoVariableData == 1 && LosesShownDigits(s, ybar, b.dMeanY))) {
    ShowError(s, MsgStatistics);
    return;
  }
  PostWithOptionalPartner(s, LabelXBar, xbar, LabelYBar, ybar);
}

namespace {

void ShowDeviations(CalcState& s, bool sample) {
  Sums t = SumsOf(s);
  if (t.N <= 0) {
    ShowError(s, MsgEmptyList);
    return;
  }
  const bool pair = s.Mode.TwoVariableData == 1;
  if (ShiftUsable(s)) {
    if (sample && !(t.N > 1)) {
      ShowError(s, MsgStatistics);
      return;
    }
    const Moments m = MomentsOf(s);
    const long double divisor = sample ? m.N - 1 : m.N;
    PostWithOptionalPartner(s, sample ? LabelSx : LabelSigmaX, NormalizeResult(static_cast<double>(std::sqrt(m.Sxx / divisor))),
                            sample ? LabelSy : LabelSigmaY, NormalizeResult(static_cast<double>(std::sqrt(m.Syy / divisor))));
    return;
  }
  if (!VariableReadable(t.X, t.X2, t.N) || !VariableReadable(t.Y, t.Y2, t.N)) {
    ShowError(s, MsgStatistics);
    return;
  }
  double v = 1 / t.N;
  double sxx = SubtractRounded(t.X2, (v * t.X) * t.X);
  double syy = SubtractRounded(t.Y2, (v * t.Y) * t.Y);
  if (!(sxx >= 0 && syy >= 0) || (sample && !(t.N > 1))) {
    ShowError(s, MsgStatistics);
    return;
  }
  const double divisor = sample ? t.N - 1 : t.N;
  const double w = 1 / divisor;
  const double dx = NormalizeResult(std::sqrt(w * sxx));
  const double dy = NormalizeResult(std::sqrt(w * syy));
  // The differences of the registers' sums cancel the digits of data far from 0.
  const RegisterBounds b = BoundsOf(t);
  if (LosesShownDigits(s, dx, RootSpread(b.Sxx, b.dSxx, divisor)) ||
      (pair && LosesShownDigits(s, dy, RootSpread(b.Syy, b.dSyy, divisor)))) {
    ShowError(s, MsgStatistics);
    return;
  }
  PostWithOptionalPartner(s, sample ? LabelSx : LabelSigmaX, dx, sample ? LabelSy : LabelSigmaY, dy);
}

// An estimate and its partner (r beside x̂, m beside ŷ), or the statistics error.
struct Estimate {
  bool Ok = false;
  double Value = 0.0;
  double Partner = 0.0;
};

// The estimates of data beyond the plain formulas, from the sums divided by powers of ten
// that bring the squares of each variable near 1. Powers of ten keep every digit in its
// decimal place, so the rounded differences cut the same digits as the plain formulas do;
// the estimate is the other mean plus the slope times the distance from the mean, with the
// powers of ten put back in one step.
Estimate ScaledEstimate(const Sums& t, double input, bool estimateX) {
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
    if (!spread || sxy == 0 || !std::isfinite(slope)) return {};
    double xhat = xbar + ScaledQuotient(input - ybar, slope, kx - ky);
    double r = NormalizeResult(sxy / (std::sqrt(std::fabs(sxx)) * std::sqrt(std::fabs(syy))));
    return {.Ok = true, .Value = xhat, .Partner = r};
  }
  if (sxx == 0 || !std::isfinite(slope)) return {};
  double yhat = ybar + ScaledProduct(slope, input - xbar, ky - kx);
  return {.Ok = true, .Value = yhat, .Partner = NormalizeResult(ScaledProduct(slope, 1.0, ky - kx))};
}

// The estimates from the registers' sums as they are defined.
Estimate RegisterEstimate(const Sums& t, double input, bool estimateX) {
  if (!WithinPlainFormulas(t, input)) return ScaledEstimate(t, input, estimateX);
  const double n = t.N;
  // n times the corrected sums of squares and products.
  double sxx = SubtractRounded(t.X2 * n, t.X * t.X);
  double syy = SubtractRounded(t.Y2 * n, t.Y * t.Y);
  double sxy = SubtractRounded(t.XY * n, t.Y * t.X);
  if (estimateX) {
    double h = syy * sxx;
    if (!(h > 0) || sxx == 0 || sxy == 0) return {};
    double m = NormalizeResult((1 / sxx) * sxy);
    double b = ((1 / sxx) / n) * SubtractRounded(t.Y * sxx, t.X * sxy);
    double xhat = SubtractRounded(input, b) / m;
    return {.Ok = true, .Value = xhat, .Partner = NormalizeResult(sxy / std::sqrt(h))};
  }
  if (sxx == 0) return {};
  double yhat = ((1 / sxx) / n) * AddRounded(t.Y * sxx, SubtractRounded(n * input, t.X) * sxy);
  return {.Ok = true, .Value = yhat, .Partner = NormalizeResult((1 / sxx) * sxy)};
}

// Whether a register estimate may lose the digits shown: the slope, the correlation and
// the means it rests on, each within its bound.
bool EstimateLosesDigits(const CalcState& s, const Sums& t, double input, bool estimateX, const Estimate& e) {
  const RegisterBounds b = BoundsOf(t);
  const long double m = b.Sxy / b.Sxx;
  const long double dm = std::fabs(m) * (Relative(b.dSxy, b.Sxy) + Relative(b.dSxx, b.Sxx));
  long double dValue;
  long double dPartner;
  if (estimateX) {
    const long double r = b.Sxy / (std::sqrt(std::fabs(b.Sxx)) * std::sqrt(std::fabs(b.Syy)));
    dPartner = std::fabs(r) * (Relative(b.dSxy, b.Sxy) + 0.5L * Relative(b.dSxx, b.Sxx) + 0.5L * Relative(b.dSyy, b.Syy));
    dValue = b.dMeanX + b.dMeanY / std::fabs(m) + std::fabs(input - b.MeanY) * dm / (m * m);
  } else {
    dPartner = dm;
    dValue = b.dMeanY + dm * std::fabs(input - b.MeanX) + std::fabs(m) * b.dMeanX;
  }
  return LosesShownDigits(s, e.Value, dValue) || LosesShownDigits(s, e.Partner, dPartner);
}

// The estimates from the shifted sums: ŷ = ȳ + m (x − x̄), x̂ = x̄ + (y − ȳ) ÷ m.
Estimate ShiftedEstimate(const CalcState& s, double input, bool estimateX) {
  const Moments m = MomentsOf(s);
  const StatShift& h = s.Shift;
  if (estimateX) {
    if (!(m.Sxx > 0 && m.Syy > 0) || m.Sxy == 0) return {};
    const long double slope = m.Sxy / m.Sxx;
    const long double xhat = h.X0 + m.DeltaX + (DecimalDifference(input, h.Y0) - m.DeltaY) / slope;
    const long double r = m.Sxy / (std::sqrt(m.Sxx) * std::sqrt(m.Syy));
    return {.Ok = true, .Value = static_cast<double>(xhat), .Partner = NormalizeResult(static_cast<double>(r))};
  }
  if (!(m.Sxx > 0)) return {};
  const long double slope = m.Sxy / m.Sxx;
  const long double yhat = h.Y0 + m.DeltaY + slope * (DecimalDifference(input, h.X0) - m.DeltaX);
  return {.Ok = true, .Value = static_cast<double>(yhat), .Partner = NormalizeResult(static_cast<double>(slope))};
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
  if (!(n > 1)) {
    ShowError(s, MsgStatistics);
    return;
  }
  Estimate e;
  if (ShiftUsable(s)) {
    e = ShiftedEstimate(s, input, estimateX);
  } else if (PairsReadable(t)) {
    e = RegisterEstimate(t, input, estimateX);
    if (e.Ok && EstimateLosesDigits(s, t, input, estimateX, e)) e.Ok = false;
  }
  if (!e.Ok) {
    ShowError(s, MsgStatistics);
    return;
  }
  // The estimate is a result like the others: twelve digits.
  PostPair(s, estimateX ? LabelXEst : LabelYEst, NormalizeResult(e.Value), estimateX ? LabelR : LabelM, e.Partner);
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
  if (s.Mode.TwoVariableData == 0 || t.Y == 0) {
    ShowError(s, MsgStatistics);
    return;
  }
  if (ShiftUsable(s)) {
    // Σxy ÷ Σy = x0 + Σ(x − x0) y ÷ Σy.
    const Moments m = MomentsOf(s);
    if (m.SumY == 0) {
      ShowError(s, MsgStatistics);
      return;
    }
    Post(s, LabelXw, NormalizeResult(static_cast<double>(s.Shift.X0 + m.SumXY / m.SumY)));
    return;
  }
  if (!PairsReadable(t)) {
    ShowError(s, MsgStatistics);
    return;
  }
  const double xw = NormalizeResult(t.XY / t.Y);
  const RegisterBounds b = BoundsOf(t);
  const long double dXY = 5e-12L * std::sqrt(std::fabs(static_cast<long double>(t.X2) * t.Y2));
  const long double dY = b.dMeanY * b.N;
  if (LosesShownDigits(s, xw, std::fabs(xw) * (Relative(dXY, t.XY) + Relative(dY, t.Y)))) {
    ShowError(s, MsgStatistics);
    return;
  }
  Post(s, LabelXw, xw);
}
