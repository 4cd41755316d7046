// The TVM solver: closed forms for N, PV, PMT and FV on the UI thread, and the I/YR search
// that runs on the worker from copied registers and is posted on the UI thread.
#include "finance/tvm_solver.h"

#include <cmath>
#include <memory>

#include "calculator/evaluation.h"
#include "calculator/messages.h"
#include "calculator/number_entry.h"
#include "calculator/number_text.h"
#include "calculator/result.h"
#include "calculator/solver_thread.h"
#include "numeric/rate_factors.h"
#include "numeric/rounded_sum.h"

namespace {

// The BEGIN factor S: payments at the start of a period earn one more period of interest.
double BeginFactor(int32_t endMode) { return endMode ? 0.0 : 1.0; }

double PeriodicRate(const CalcState& s) { return s.Finance.IYr / s.Mode.PaymentsPerYear; }

// Shared first checks of the closed forms; false when an error has been shown.
bool RateUsable(CalcState& s) {
  if (!PaymentsPerYearValid(s.Mode.PaymentsPerYear)) {
    ShowError(s, MsgInvalidInput);
    return false;
  }
  return true;
}

}  // namespace

TvmInputs ReadTvmInputs(const CalcState& s) {
  const FinanceBlock& f = s.Finance;
  return {.N = f.N, .PV = f.PV, .PMT = f.PMT, .FV = f.FV, .EndMode = s.Mode.EndMode};
}

namespace {

// The left side of the TVM equation before its rounding to twelve digits.
double ExactResidual(const TvmInputs& t, double r) {
  double b = t.EndMode ? 1.0 : r * 0.01 + 1.0;
  const RateFactors rate(r);
  return ((rate.Annuity(t.N) * t.PMT) * b + rate.Discount(t.N) * t.FV) + t.PV;
}

}  // namespace

double TvmResidual(const TvmInputs& t, double r) {
  // Where the residual has no number it stays none: the search reads that (SearchValue).
  const double v = ExactResidual(t, r);
  return std::isfinite(v) ? NormalizeResult(v) : v;
}

AcceptableRoots RootsInRange(const TvmInputs& t) {
  // PV, PMT and FV of one sign (zeros too): no term can cancel another, so |residual| is at
  // least each term alone. For -100 < r < 2000 (i from -1 to 20) and N of 1 or more,
  // (1 + i)^-N >= 21^-N, and at END a(N, i) >= a(N, 20) > 0.047; at BEGIN a(N, i)(1 + i)
  // is 0 where i rounds to -1, so PMT gives no bound there. The margins (half of FV's
  // factor, 0.04 for PMT's, twice the tolerance) cover the rounding of every step.
  const bool oneSign = (t.PV >= 0 && t.PMT >= 0 && t.FV >= 0) || (t.PV <= 0 && t.PMT <= 0 && t.FV <= 0);
  if (!oneSign) return AcceptableRoots::Possible;
  double least = std::fabs(t.PV);
  if (t.EndMode) least = std::fmax(least, 0.04 * std::fabs(t.PMT));
  least = std::fmax(least, 0.5 * std::fabs(t.FV) * std::exp(-t.N * std::log(21.0)));
  return least >= 2 * kRootTolerance ? AcceptableRoots::None : AcceptableRoots::Possible;
}

RateSearch SearchRate(const TvmInputs& t, double guess, const std::atomic<int>& interrupt) {
  auto residual = [&t](double r) { return TvmResidual(t, r); };
  RateSearch search = MultiStartSearch(residual, guess, RateInRange, interrupt, RootsInRange(t));
  // The search accepts a rate within 0.001 of the residual's zero; the unrounded residual
  // takes it on to the digits the inputs determine (at 1E-7 % a year it is "found" at 0).
  if (search.Outcome == SearchOutcome::Found) {
    search.Rate = PolishRoot([&t](double r) { return ExactResidual(t, r); }, search.Rate, RateInRange);
  }
  return search;
}

void ComputeN(CalcState& s) {
  if (!RateUsable(s)) return;
  const FinanceBlock& f = s.Finance;
  double r = PeriodicRate(s);
  if (r <= kRateLimit) {
    ShowError(s, MsgPeriodicRate);
    return;
  }
  double n;
  if (r == 0) {
    if (f.PMT == 0) {
      ShowError(s, f.PV == -f.FV ? MsgManyOrNoSolutions : MsgNoSolution);
      return;
    }
    n = -(AddRounded(f.PV, f.FV) / f.PMT);
  } else {
    double S = BeginFactor(s.Mode.EndMode);
    double p1 = AddRounded(f.PMT, f.PMT * r * S * 0.01);
    double u = SubtractRounded(p1, f.FV * r * 0.01);
    double v = AddRounded(p1, f.PV * r * 0.01);
    if (v == 0) {
      ShowError(s, u == 0 ? MsgManyOrNoSolutions : MsgNoSolution);
      return;
    }
    double q = u / v;
    // n = ln(q) / ln(1 + i) with q - 1 = (u - v) / v = -(PV + FV) i / v formed from the
    // inputs: u and v are rounded below the twelfth digit of their larger part, and at a small
    // rate q lies so close to 1 that ln(u / v) keeps little but that rounding. The rounded u, v
    // still decide the errors above, and v, only a divisor here, keeps digits enough.
    // v itself is a rounded sum of a payment and an interest that is no twelve-digit decimal,
    // and cutting it below its twelfth digit cost N its last digit (at 1,000 % a year); as a
    // divisor it is taken whole. The rounded v still decides the errors above.
    const double vWhole = (f.PMT + f.PMT * r * S * 0.01) + f.PV * r * 0.01;
    double growth = -(AddRounded(f.PV, f.FV) * r * 0.01) / vWhole;
    if (!(q > 0) || !(growth > -1.0)) {
      ShowError(s, MsgNoSolution);
      return;
    }
    n = NormalizeResult(std::log1p(growth) / GrowthLogOfPercent(f.IYr, s.Mode.PaymentsPerYear));
  }
  ShowComputedValue(s, s.Finance.N, LabelN, n);
}

void ComputePV(CalcState& s) {
  if (!RateUsable(s)) return;
  const FinanceBlock& f = s.Finance;
  double r = PeriodicRate(s);
  double pv;
  if (r == 0) {
    pv = -AddRounded(f.PMT * f.N, f.FV);
  } else if (r <= kRateLimit) {
    ShowError(s, MsgPeriodicRate);
    return;
  } else {
    double S = BeginFactor(s.Mode.EndMode);
    const RateFactors rate = RateFactors::Nominal(f.IYr, s.Mode.PaymentsPerYear);
    double a = rate.Annuity(f.N);
    double d = rate.Discount(f.N);
    pv = -NormalizeResult(((r * S) * 0.01 + 1.0) * a * f.PMT + d * f.FV);
  }
  ShowComputedValue(s, s.Finance.PV, LabelPV, pv);
}

void ComputePMT(CalcState& s) {
  if (!RateUsable(s)) return;
  const FinanceBlock& f = s.Finance;
  double r = PeriodicRate(s);
  if (r <= kRateLimit) {
    ShowError(s, MsgPeriodicRate);
    return;
  }
  double pmt;
  if (r == 0) {
    if (f.N == 0) {
      ShowError(s, f.PV == -f.FV ? MsgManyOrNoSolutions : MsgNoSolution);
      return;
    }
    pmt = -NormalizeResult((f.FV + f.PV) / f.N);
  } else {
    double S = BeginFactor(s.Mode.EndMode);
    const RateFactors rate = RateFactors::Nominal(f.IYr, s.Mode.PaymentsPerYear);
    double d = rate.Discount(f.N);
    double rest = -(d * f.FV + f.PV);
    double a = rate.Annuity(f.N);
    double j = ((r * S) * 0.01 + 1.0) * a;
    if (j == 0) {
      ShowError(s, rest == 0 ? MsgManyOrNoSolutions : MsgNoSolution);
      return;
    }
    pmt = NormalizeResult(rest / j);
  }
  ShowComputedValue(s, s.Finance.PMT, LabelPMT, pmt);
}

void ComputeFV(CalcState& s) {
  if (!RateUsable(s)) return;
  const FinanceBlock& f = s.Finance;
  double r = PeriodicRate(s);
  if (r <= kRateLimit) {
    ShowError(s, MsgPeriodicRate);
    return;
  }
  double fv;
  if (r == 0) {
    fv = -NormalizeResult(f.PMT * f.N + f.PV);
  } else {
    double S = BeginFactor(s.Mode.EndMode);
    const RateFactors rate = RateFactors::Nominal(f.IYr, s.Mode.PaymentsPerYear);
    double g = rate.Discount(-f.N);
    double i = r * 0.01;
    // (g - 1) / i taken whole: g - 1 itself would lose the digits of a small rate.
    fv = NormalizeResult(-(f.PV * g) - rate.Accumulation(f.N) * (i * S + 1.0) * f.PMT);
  }
  ShowComputedValue(s, s.Finance.FV, LabelFV, fv);
}

namespace {

// What the I/YR search hands back to the UI thread.
struct IYrOutcome {
  MessageCode Code = MsgNone;  // an input refused before any search
  RateSearch Search{.Rate = 0.0, .Outcome = SearchOutcome::NotFound, .GuessKept = true};
};

void PostIYr(CalcState& s, const IYrOutcome& o, double perYear) {
  if (!o.Search.GuessKept) s.SolverGuess = 0.0;
  if (o.Code != MsgNone) {
    ShowError(s, o.Code);
  } else if (!PostRateSearch(s, o.Search, perYear, LabelIYr)) {
    ShowError(s, o.Search.Outcome == SearchOutcome::NotFound ? MsgNoSolution : MsgManyOrNoSolutions);
  }
  s.Mode.PrefixState = PrefixFinancial;
}

}  // namespace

void ComputeIYr(CalcState& s) {
  FinishEntry(s);
  // The registers are copied now; the search never reads the calculator while it runs.
  const TvmInputs t = ReadTvmInputs(s);
  const double perYear = s.Mode.PaymentsPerYear;
  const double guess = s.SolverGuess;
  auto outcome = std::make_shared<IYrOutcome>();
  StartSolverThread(s, {.Compute =
                            [t, perYear, guess, outcome](const std::atomic<int>& interrupt) {
                              if (!PaymentsPerYearValid(perYear)) {
                                outcome->Code = MsgInvalidInput;
                              } else if (!(t.N > 0.99999 && t.N < 1e10)) {
                                outcome->Code = MsgInvalidN;
                              } else if (t.PMT == 0 && t.PV == 0 && t.FV == 0) {
                                outcome->Code = MsgManyOrNoSolutions;
                              } else {
                                outcome->Search = SearchRate(t, guess, interrupt);
                              }
                            },
                        .Post = [outcome, perYear](CalcState& st) { PostIYr(st, *outcome, perYear); }});
}
