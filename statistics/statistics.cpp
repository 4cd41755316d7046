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

void ShowEstimate(CalcState& s, bool estimateX) {
  if (!CompleteOrShowError(s)) return;
  double input = s.XValue;
  if (s.Mode.TwoVariableData == 0) {
    ShowError(s, MsgStatistics);
    return;
  }
  Sums t = SumsOf(s);
  double n = t.N;
  // n times the corrected sums of squares and products.
  double sxx = SubtractRounded(t.X2 * n, t.X * t.X);
  double syy = SubtractRounded(t.Y2 * n, t.Y * t.Y);
  double sxy = SubtractRounded(t.XY * n, t.Y * t.X);
  if (n <= 0) {
    ShowError(s, MsgEmptyList);
    return;
  }
  if (!(n > 1)) {
    ShowError(s, MsgStatistics);
    return;
  }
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
  if (s.Mode.TwoVariableData == 0 || t.Y == 0) {
    ShowError(s, MsgStatistics);
    return;
  }
  Post(s, LabelXw, NormalizeResult(t.XY / t.Y));
}
