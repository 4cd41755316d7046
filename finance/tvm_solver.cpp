// The TVM solver: closed forms for N, PV, PMT and FV on the UI thread, and the I/YR search
// that runs on the worker and posts its result under the lock.
#include "finance/tvm_solver.h"

#include <cmath>
#include <mutex>

#include "engine/messages.h"
#include "engine/number_format.h"
#include "engine/result.h"
#include "engine/rounded_sum.h"
#include "engine/worker.h"
#include "flows_stats/root_finder.h"
#include "flows_stats/solver_thread.h"

namespace {

constexpr double kRateLimit = -100.0;   // a periodic rate at or below it has no meaning
constexpr int kFirstRetryStart = -9;
constexpr int kLastRetryStart = 10;

// ln(1 + i) in the accurate form, shared by both factors.
double GrowthLog(double i) {
  double w = i + 1.0;
  if (w == 1.0) return i;
  return std::log(w) * i / (w - 1.0);
}

// The BEGIN factor S: payments at the start of a period earn one more period of interest.
double BeginFactor(int32_t endMode) { return endMode ? 0.0 : 1.0; }

double PeriodicRate(const CalcState& s) { return s.Finance.IYr / s.Mode.PaymentsPerYear; }

// Stores a computed register and shows it with its label. The key sets PrefixFinancial.
void ShowComputed(CalcState& s, double& reg, int label, double v) {
  v = KeepInRange(v) + 0.0;  // the formulas negate their sums: a negated zero must not stay -0
  reg = v;
  ShowLabeledValue(s, label, v);
}

// Shared first checks of the closed forms; false when an error has been shown.
bool RateUsable(CalcState& s) {
  if (!PaymentsPerYearValid(s.Mode.PaymentsPerYear)) {
    ShowError(s, MsgInvalidInput);
    return false;
  }
  return true;
}

}  // namespace

double Log1p(double x) {
  if (x <= -1.0) return 0.0;
  return GrowthLog(x);
}

double AnnuityFactor(double r, double n) {
  double i = r * 0.01;
  if (i == 0) return n;
  if (i <= -1.0) return 1e300;
  double L = GrowthLog(i);
  return (1.0 - std::exp(-(L * n))) / i;
}

double DiscountFactor(double r, double n) {
  double i = r * 0.01;
  if (i == 0 || n == 0) return 1.0;
  if (i <= -1.0) return 1e300;
  double L = GrowthLog(i);
  return std::exp(-(L * n));
}

bool PaymentsPerYearValid(double p) { return p >= 1.0 && p <= 999.0 && p == std::floor(p); }

TvmInputs ReadTvmInputs(const CalcState& s) {
  const FinanceBlock& f = s.Finance;
  return {.N = f.N, .PV = f.PV, .PMT = f.PMT, .FV = f.FV, .EndMode = s.Mode.EndMode};
}

double TvmResidual(const TvmInputs& t, double r) {
  double b = t.EndMode ? 1.0 : r * 0.01 + 1.0;
  return NormalizeResult(((AnnuityFactor(r, t.N) * t.PMT) * b + DiscountFactor(r, t.N) * t.FV) +
                         t.PV);
}

bool RateInRange(double r) { return r > -100.0 && r < 2000.0; }

bool PostRateSearch(CalcState& s, const RateSearch& search, double perYear, int label) {
  if (search.Status != RootFound && search.Status != RootInterrupted) return false;
  s.Finance.IYr = NormalizeResult(perYear * search.Rate);
  if (search.Status == RootFound) {
    ShowLabeledValue(s, label, s.Finance.IYr);
  } else {
    s.Mode.EntryStatus = EntryFinal;
    s.XValue = s.Finance.IYr;
    s.NumberText = FormatNumber(s, s.XValue);
    ShowNotice(s, MsgInterrupted);
  }
  return true;
}

RateSearch SearchRate(const TvmInputs& t, double guess, const std::atomic<int>& interrupt) {
  auto residual = [&t](double r) { return TvmResidual(t, r); };
  RootResult root = RootFind(residual, guess, interrupt);
  if (root.Status == RootInterrupted) {
    return {.Rate = root.Point, .Status = RootInterrupted, .GuessKept = true};
  }
  for (int start = kFirstRetryStart; start <= kLastRetryStart; ++start) {
    if (root.Status == RootFound && RateInRange(root.Point)) break;
    root = RootFind(residual, start, interrupt);
    if (root.Status == RootInterrupted) break;
  }
  int status = RateInRange(root.Point) ? root.Status : MsgManyOrNoSolutions;
  return {.Rate = root.Point, .Status = status, .GuessKept = false};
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
    if (!(q > 0)) {
      ShowError(s, MsgNoSolution);
      return;
    }
    n = NormalizeResult(std::log(q) / Log1p(r * 0.01));
  }
  ShowComputed(s, s.Finance.N, LabelN, n);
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
    double a = AnnuityFactor(r, f.N);
    double d = DiscountFactor(r, f.N);
    pv = -NormalizeResult(((r * S) * 0.01 + 1.0) * a * f.PMT + d * f.FV);
  }
  ShowComputed(s, s.Finance.PV, LabelPV, pv);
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
    double d = DiscountFactor(r, f.N);
    double rest = -(d * f.FV + f.PV);
    double a = AnnuityFactor(r, f.N);
    double j = ((r * S) * 0.01 + 1.0) * a;
    if (j == 0) {
      ShowError(s, rest == 0 ? MsgManyOrNoSolutions : MsgNoSolution);
      return;
    }
    pmt = NormalizeResult(rest / j);
  }
  ShowComputed(s, s.Finance.PMT, LabelPMT, pmt);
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
    double g = DiscountFactor(r, -f.N);
    double i = r * 0.01;
    fv = NormalizeResult(-(f.PV * g) - ((g - 1.0) / i) * (i * S + 1.0) * f.PMT);
  }
  ShowComputed(s, s.Finance.FV, LabelFV, fv);
}

namespace {

// Runs on the worker: reads its inputs once, searches without the lock, posts under it.
void IYrSearchJob(CalcState& s) {
  TvmInputs t;
  double perYear;
  double guess;
  {
    // The key action that started this job holds the lock until it has returned, so the
    // inputs are read once that action is complete, and never again while searching.
    std::lock_guard<std::mutex> lock(s.Lock);
    t = ReadTvmInputs(s);
    perYear = s.Mode.PaymentsPerYear;
    guess = s.SolverGuess;
  }

  int code = MsgNone;
  RateSearch search{.Rate = 0.0, .Status = RootNotFound, .GuessKept = true};
  if (!PaymentsPerYearValid(perYear)) {
    code = MsgInvalidInput;
  } else if (!(t.N > 0.99999 && t.N < 1e10)) {
    code = MsgInvalidN;
  } else if (t.PMT == 0 && t.PV == 0 && t.FV == 0) {
    code = MsgManyOrNoSolutions;
  } else {
    search = SearchRate(t, guess, s.InterruptRequested);
    if (!search.GuessKept) guess = 0.0;
  }

  {
    std::lock_guard<std::mutex> lock(s.Lock);
    s.SolverGuess = guess;
    if (code != MsgNone) {
      ShowError(s, code);
    } else if (!PostRateSearch(s, search, perYear, LabelIYr)) {
      ShowError(s, search.Status == RootNotFound ? MsgNoSolution : MsgManyOrNoSolutions);
    }
    s.Mode.PrefixState = PrefixFinancial;
  }
  WorkerPosted(s);
}

}  // namespace

void ComputeIYr(CalcState& s) {
  FinishEntry(s);
  StartSolverThread(s, IYrSearchJob);
}
