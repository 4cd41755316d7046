// Amortization: AMORT group by group or over an INPUT range on the worker, the header and
// the = key that steps through prin, int and bal.
#include "finance/amortization.h"

#include <climits>
#include <cmath>
#include <mutex>

#include "engine/evaluation.h"
#include "engine/functions.h"
#include "engine/key_operations.h"
#include "engine/messages.h"
#include "engine/number_format.h"
#include "engine/result.h"
#include "engine/text.h"
#include "engine/worker.h"
#include "finance/tvm_solver.h"
#include "flows_stats/solver_thread.h"

namespace {

constexpr double kRangeLimit = 1000.0;  // an INPUT range ends before period 1000

bool Whole(double x) { return std::isfinite(x) && x == std::floor(x); }

// A period number as the header prints it: truncated, and kept inside int so that a
// schedule walked very far (or a damaged file) can never overflow the conversion.
int HeaderNumber(double x) {
  if (!(x > INT_MIN)) return x != x ? 0 : INT_MIN;
  if (!(x < INT_MAX)) return INT_MAX;
  return static_cast<int>(x);
}

AmortFigures ReadFigures(const CalcState& s) {
  const FinanceBlock& f = s.Finance;
  return {.Balance = f.AmortBalance, .Interest = f.AmortInterest, .Principal = f.AmortPrincipal};
}

// Posts a finished or interrupted job: the schedule, then the header or the notice.
void PostSchedule(CalcState& s, double first, double count, const AmortFigures& figures,
                  bool completed) {
  {
    std::lock_guard<std::mutex> lock(s.Lock);
    FinanceBlock& f = s.Finance;
    f.AmortFirst = first;
    f.AmortCount = count;
    f.AmortBalance = figures.Balance;
    f.AmortInterest = figures.Interest;
    f.AmortPrincipal = figures.Principal;
    if (completed) {
      s.Mode.PrefixState = PrefixAmortization;
      ShowAmortHeader(s);
    } else {
      ShowNotice(s, MsgInterrupted);
    }
  }
  WorkerPosted(s);
}

}  // namespace

bool AmortizePeriods(const CalcState& s, double first, double count, AmortFigures& figures,
                     const std::atomic<int>& interrupt) {
  if (!(count > 0)) return true;
  auto rd = [&s](double x) { return RoundToDisplay(s, x); };
  double pmt = s.Finance.PMT;
  double sign = pmt >= 0 ? 1.0 : -1.0;
  double i = (s.Finance.IYr / s.Mode.PaymentsPerYear) * 0.01;
  double b = figures.Balance;
  double p = rd(pmt);

  // A BEGIN payment at the start of the loan comes before any interest has accrued.
  double interest = (s.Mode.EndMode == 0 && first == 1) ? 0.0 : rd(b * i);
  double principal = rd(interest + p);
  b = rd(principal + b);
  double interestTotal = std::fabs(interest) * sign;
  double principalTotal = principal;

  bool interrupted = interrupt.load(std::memory_order_relaxed) != 0;
  for (double k = 2; k <= count && !interrupted; ++k) {
    interest = rd(b * i);
    principal = rd(interest + p);
    b = rd(b + principal);
    interestTotal = rd(std::fabs(interest) * sign + interestTotal);
    principalTotal = rd(principalTotal + principal);
    interrupted = interrupt.load(std::memory_order_relaxed) != 0;
  }
  figures = {.Balance = b, .Interest = interestTotal, .Principal = principalTotal};
  return !interrupted;
}

void AmortizeNextGroupJob(CalcState& s) {
  double first;
  double count;
  AmortFigures figures;
  {
    // Read once the key action that started the job has returned (it holds the lock).
    std::lock_guard<std::mutex> lock(s.Lock);
    first = s.Finance.AmortFirst;
    count = s.Finance.AmortCount;
    figures = ReadFigures(s);
    if (first > 0) {
      first += count;  // AmortBalance already holds the balance after the previous group
    } else {
      first = 1;
      count = s.Mode.PaymentsPerYear;
      figures.Balance = RoundToDisplay(s, s.Finance.PV);
    }
  }
  bool completed = AmortizePeriods(s, first, count, figures, s.InterruptRequested);
  PostSchedule(s, first, count, figures, completed);
}

void AmortizeRangeJob(CalcState& s) {
  double first;
  double count;
  AmortFigures figures;
  {
    std::lock_guard<std::mutex> lock(s.Lock);
    first = s.Finance.AmortFirst;
    count = s.Finance.AmortCount;
    figures = ReadFigures(s);
  }
  // The periods before the range only carry the balance to its start.
  if (!AmortizePeriods(s, 1, first - 1, figures, s.InterruptRequested)) {
    PostSchedule(s, 1, first - 1, figures, false);
    return;
  }
  bool completed = AmortizePeriods(s, first, count, figures, s.InterruptRequested);
  PostSchedule(s, first, count, figures, completed);
}

void ShowAmortHeader(CalcState& s) {
  const FinanceBlock& f = s.Finance;
  s.XValue = 0.0;
  s.NumberText = FormatNumber(s, 0.0);
  s.MessageText = Printf16("per %d - %d", HeaderNumber(f.AmortFirst),
                           HeaderNumber(f.AmortCount + f.AmortFirst - 1));
  s.Finance.AmortStep = 0;
}

void StartAmortization(CalcState& s) {
  int code = CompleteCalculation(s);
  if (code != MsgNone) {
    ShowError(s, code);
    return;
  }
  double perYear = s.Mode.PaymentsPerYear;
  if (!PaymentsPerYearValid(perYear)) {
    ShowError(s, MsgInvalidInput);
    return;
  }
  if (s.Finance.IYr / perYear <= -100.0) {
    ShowError(s, MsgPeriodicRate);
    return;
  }
  if (!s.InputPending) {
    StartSolverThread(s, AmortizeNextGroupJob);
    return;
  }
  double first = s.InputValue;
  double last = s.XValue;
  if (!(Whole(first) && Whole(last) && first > 0 && last > 0 && last < kRangeLimit &&
        last >= first)) {
    ShowError(s, MsgInvalidInput);
    return;
  }
  s.InputPending = 0;
  s.Finance.AmortFirst = first;
  s.Finance.AmortCount = last - first + 1;
  s.Finance.AmortBalance = RoundToDisplay(s, s.Finance.PV);
  StartSolverThread(s, AmortizeRangeJob);
}

void RecallAmortization(CalcState& s) {
  if (s.Finance.AmortFirst > 0) {
    FinishEntry(s);  // a half-keyed number must not be read back as the header's 0
    ShowAmortHeader(s);
    return;
  }
  if (!PaymentsPerYearValid(s.Mode.PaymentsPerYear)) {
    ShowError(s, MsgInvalidInput);
    return;
  }
  StartSolverThread(s, AmortizeNextGroupJob);
}

void ShowNextAmortFigure(CalcState& s) {
  FinanceBlock& f = s.Finance;
  switch (f.AmortStep) {
    case 0:
      ShowLabeledValue(s, LabelPrin, f.AmortPrincipal);
      f.AmortStep = 1;
      return;
    case 1:
      ShowLabeledValue(s, LabelInt, f.AmortInterest);
      f.AmortStep = 2;
      return;
    case 2:
      ShowLabeledValue(s, LabelBal, f.AmortBalance);
      f.AmortStep = 3;
      return;
    case 3:
      ShowAmortHeader(s);
      return;
    default:
      return;
  }
}
