// NPV (SHIFT PRC) on the UI thread, and IRR/YR (SHIFT CST, STO SHIFT CST with a guess): the
// sign test on the UI thread, the multi-start search on the worker, posted under the lock.
#include "flows_stats/npv_irr.h"

#include <cmath>
#include <mutex>

#include "engine/evaluation.h"
#include "engine/key_operations.h"
#include "engine/messages.h"
#include "engine/number_format.h"
#include "engine/result.h"
#include "engine/worker.h"
#include "flows_stats/root_finder.h"
#include "flows_stats/solver_thread.h"

namespace {

constexpr double kRateLimit = -100.0;  // a periodic rate at or below it has no meaning
constexpr int kFirstRetryStart = -9;
constexpr int kLastRetryStart = 10;
constexpr int kLargestCount = 99;

// The periods a stored count spans. Counts are whole numbers 1..99 whenever they come from
// the keys or a checked state file; anything else is kept inside that range, because a
// count too large or not a number cannot be made an int at all.
int32_t WholePeriods(double count) {
  if (!(count > 0)) return 0;
  if (count > kLargestCount) return kLargestCount;
  return static_cast<int32_t>(count);
}

void IrrWorker(CalcState& s) {
  NpvInputs list;
  double perYear;
  double guess;
  {
    // The key action that started this job holds the lock until it has returned, so the
    // list is read once that action is complete, and never again while searching.
    std::lock_guard<std::mutex> lock(s.Lock);
    FillPeriodOffsets(s);
    list = ReadNpvInputs(s);
    perYear = s.Mode.PaymentsPerYear;
    guess = s.SolverGuess;
  }

  RateSearch search = SearchIrr(list, guess, s.InterruptRequested);

  {
    std::lock_guard<std::mutex> lock(s.Lock);
    if (!search.GuessKept) s.SolverGuess = 0.0;
    if (!PostRateSearch(s, search, perYear, LabelIrr)) ShowError(s, MsgManyOrNoSolutions);
    s.Mode.PrefixState = PrefixFinancial;
  }
  WorkerPosted(s);
}

}  // namespace

void FillPeriodOffsets(CalcState& s) {
  s.PeriodOffsets[0] = 0;
  s.PeriodOffsets[1] = 0;
  for (int j = 2; j < kFlowCount; ++j) {
    s.PeriodOffsets[j] = s.PeriodOffsets[j - 1] + WholePeriods(s.Finance.FlowCounts[j - 1]);
  }
}

NpvInputs ReadNpvInputs(const CalcState& s) {
  NpvInputs f;
  for (int j = 0; j < kFlowCount; ++j) {
    f.Amounts[j] = s.Finance.FlowAmounts[j];
    f.Counts[j] = s.Finance.FlowCounts[j];
    f.Offsets[j] = s.PeriodOffsets[j];
  }
  return f;
}

double NetPresentValue(const NpvInputs& f, double r) {
  double sum = f.Amounts[0];
  for (int j = 1; j < kFlowCount; ++j) {
    sum = sum + (f.Amounts[j] * DiscountFactor(r, f.Offsets[j])) * AnnuityFactor(r, f.Counts[j]);
  }
  return sum;
}

bool HasNoSignChange(const CalcState& s) {
  if (s.Finance.FlowIndex < 0) return true;
  double first = 0.0;
  for (int j = 0; j < kFlowCount; ++j) {
    double cf = s.Finance.FlowAmounts[j];
    if (cf == 0) continue;
    if (first == 0) {
      first = cf;
    } else if (!(cf * first >= 0)) {
      return false;
    }
  }
  return first != 0;
}

bool IrrAcceptable(const NpvInputs& f, double r) {
  return RateInRange(r) && std::fabs(NetPresentValue(f, r)) <= kRootTolerance;
}

RateSearch SearchIrr(const NpvInputs& f, double guess, const std::atomic<int>& interrupt) {
  auto npv = [&f](double r) { return NetPresentValue(f, r); };
  RootResult root = RootFind(npv, guess, interrupt);
  if (root.Status == RootInterrupted) {
    return {.Rate = NormalizeResult(root.Point), .Status = RootInterrupted, .GuessKept = true};
  }
  for (int start = kFirstRetryStart; start <= kLastRetryStart; ++start) {
    if (root.Status == RootFound && IrrAcceptable(f, root.Point)) break;
    root = RootFind(npv, start, interrupt);
    if (root.Status == RootInterrupted) break;
  }
  // An interruption during the retries counts only when the point reached is acceptable.
  int status = IrrAcceptable(f, root.Point) ? root.Status : RootNotFound;
  return {.Rate = NormalizeResult(root.Point), .Status = status, .GuessKept = false};
}

void ComputeNpv(CalcState& s) {
  double perYear = s.Mode.PaymentsPerYear;
  if (!PaymentsPerYearValid(perYear)) {
    ShowError(s, MsgInvalidInput);
    return;
  }
  double r = s.Finance.IYr / perYear;
  if (r <= kRateLimit) {
    ShowError(s, MsgPeriodicRate);
    return;
  }
  FillPeriodOffsets(s);
  double v = NormalizeResult(NetPresentValue(ReadNpvInputs(s), r));
  s.Finance.PV = v;
  ShowLabeledValue(s, LabelNpv, v);
}

void StartIrr(CalcState& s) {
  FinishEntry(s);
  if (s.Finance.FlowIndex < 0) {
    ShowError(s, MsgEmptyList);
    return;
  }
  if (HasNoSignChange(s)) {
    ShowError(s, MsgNoSolution);
    return;
  }
  // Only the answer is scaled by P/YR, but a search whose answer cannot be shown is not
  // worth starting.
  if (!PaymentsPerYearValid(s.Mode.PaymentsPerYear)) {
    ShowError(s, MsgInvalidInput);
    return;
  }
  StartSolverThread(s, IrrWorker);
}

void StoreGuessAndIrr(CalcState& s) {
  int code = CompleteCalculation(s);
  if (code == MsgNone && !PaymentsPerYearValid(s.Mode.PaymentsPerYear)) code = MsgInvalidInput;
  if (code != MsgNone) {
    ShowError(s, code);
    return;
  }
  s.Mode.EntryStatus = EntryFinal;
  s.SolverGuess = NormalizeResult(s.XValue / s.Mode.PaymentsPerYear);
  s.NumberText = FormatNumber(s, s.XValue);
  StartIrr(s);
}
