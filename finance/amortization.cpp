// Amortization: AMORT group by group or over an INPUT range on the worker, the header and
// the = key that steps through prin, int and bal.
#include "finance/amortization.h"

#include <climits>
#include <cmath>
#include <memory>

#include "calculator/evaluation.h"
#include "calculator/functions.h"
#include "calculator/messages.h"
#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/result.h"
#include "calculator/solver_thread.h"
#include "calculator/tape.h"
#include "calculator/text.h"
#include "numeric/rate_factors.h"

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

// What an amortization job hands back: the group it amortized and how far it got.
struct ScheduleOutcome {
  double First = 0;
  double Count = 0;
  AmortFigures Figures{};
  bool Completed = false;
};

// Posts a finished or interrupted job: the schedule, then the header or the notice.
void PostSchedule(CalcState& s, const ScheduleOutcome& o) {
  FinanceBlock& f = s.Finance;
  f.AmortFirst = o.First;
  f.AmortCount = o.Count;
  f.AmortBalance = o.Figures.Balance;
  f.AmortInterest = o.Figures.Interest;
  f.AmortPrincipal = o.Figures.Principal;
  if (o.Completed) {
    s.Mode.PrefixState = PrefixAmortization;
    ShowAmortHeader(s);
  } else {
    ShowNotice(s, MsgInterrupted);
  }
}

// Runs job on the worker with a copy of the amortization inputs taken now.
void StartScheduleJob(CalcState& s, void (*job)(const AmortInputs&, ScheduleOutcome&, const std::atomic<int>&)) {
  const AmortInputs inputs = ReadAmortInputs(s);
  auto outcome = std::make_shared<ScheduleOutcome>();
  StartSolverThread(s, {.Compute = [inputs, outcome, job](const std::atomic<int>& interrupt) {
                          job(inputs, *outcome, interrupt);
                        },
                        .Post = [outcome](CalcState& st) { PostSchedule(st, *outcome); }});
}

// The group after the current one (periods 1 to P/YR the first time).
void NextGroupJob(const AmortInputs& in, ScheduleOutcome& out, const std::atomic<int>& interrupt) {
  out.First = in.First;
  out.Count = in.Count;
  out.Figures = in.Figures;
  if (out.First > 0) {
    out.First += out.Count;  // the balance already is the one after the previous group
  } else {
    out.First = 1;
    out.Count = in.PaymentsPerYear;
    out.Figures.Balance = in.StartBalance;
  }
  out.Completed = AmortizePeriods(in, out.First, out.Count, out.Figures, interrupt);
}

// The INPUT range that StartAmortization has put into AmortFirst and AmortCount.
void RangeJob(const AmortInputs& in, ScheduleOutcome& out, const std::atomic<int>& interrupt) {
  out.Figures = in.Figures;
  // The periods before the range only carry the balance to its start.
  if (!AmortizePeriods(in, 1, in.First - 1, out.Figures, interrupt)) {
    out.First = 1;
    out.Count = in.First - 1;
    out.Completed = false;
    return;
  }
  out.First = in.First;
  out.Count = in.Count;
  out.Completed = AmortizePeriods(in, in.First, in.Count, out.Figures, interrupt);
}

}  // namespace

AmortInputs ReadAmortInputs(const CalcState& s) {
  return {.PMT = s.Finance.PMT,
          .IYr = s.Finance.IYr,
          .PaymentsPerYear = s.Mode.PaymentsPerYear,
          .EndMode = s.Mode.EndMode,
          .Display = DisplayModeOf(s),
          .First = s.Finance.AmortFirst,
          .Count = s.Finance.AmortCount,
          .Figures = ReadFigures(s),
          .StartBalance = RoundToDisplay(s, s.Finance.PV)};
}

bool AmortizePeriods(const AmortInputs& in, double first, double count, AmortFigures& figures,
                     const std::atomic<int>& interrupt) {
  if (!(count > 0)) return true;
  auto rd = [&in](double x) { return RoundToDisplay(in.Display, x); };
  double pmt = in.PMT;
  double sign = pmt >= 0 ? 1.0 : -1.0;
  double i = (in.IYr / in.PaymentsPerYear) * 0.01;
  double b = figures.Balance;
  double p = rd(pmt);

  // A BEGIN payment at the start of the loan comes before any interest has accrued.
  double interest = (in.EndMode == 0 && first == 1) ? 0.0 : rd(b * i);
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

MessageCode AmortRefusal(double iyr, double perYear) {
  if (!PaymentsPerYearValid(perYear)) return MsgInvalidInput;
  if (iyr / perYear <= kRateLimit) return MsgPeriodicRate;
  return MsgNone;
}

void ShowAmortHeader(CalcState& s) {
  const FinanceBlock& f = s.Finance;
  s.XValue = 0.0;
  s.NumberText = FormatNumber(s, 0.0);
  s.MessageText = Printf16("per %d - %d", HeaderNumber(f.AmortFirst),
                           HeaderNumber(f.AmortCount + f.AmortFirst - 1));
  s.Finance.AmortStep = AmortNextPrincipal;
}

void StartAmortization(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  if (const MessageCode refusal = AmortRefusal(s.Finance.IYr, s.Mode.PaymentsPerYear); refusal != MsgNone) {
    ShowError(s, refusal);
    return;
  }
  if (!s.InputPending) {
    StartScheduleJob(s, NextGroupJob);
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
  StartScheduleJob(s, RangeJob);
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
  StartScheduleJob(s, NextGroupJob);
}

namespace {

// "AMORT 1–12 INT": the figure under the periods it covers.
void PrintAmortFigure(CalcState& s, double v, int label) {
  const FinanceBlock& f = s.Finance;
  const std::string range = "AMORT " + std::to_string(HeaderNumber(f.AmortFirst)) + "\u2013" +
                            std::to_string(HeaderNumber(f.AmortCount + f.AmortFirst - 1)) + " ";
  PrintTape(s, v, range + std::string(TapeLabelName(label)));
}

}  // namespace

void ShowNextAmortFigure(CalcState& s) {
  FinanceBlock& f = s.Finance;
  switch (f.AmortStep) {
    case AmortNextPrincipal:
      PrintAmortFigure(s, f.AmortPrincipal, LabelPrin);
      ShowLabeledValue(s, LabelPrin, f.AmortPrincipal);
      f.AmortStep = AmortNextInterest;
      return;
    case AmortNextInterest:
      PrintAmortFigure(s, f.AmortInterest, LabelInt);
      ShowLabeledValue(s, LabelInt, f.AmortInterest);
      f.AmortStep = AmortNextBalance;
      return;
    case AmortNextBalance:
      PrintAmortFigure(s, f.AmortBalance, LabelBal);
      ShowLabeledValue(s, LabelBal, f.AmortBalance);
      f.AmortStep = AmortNextHeader;
      return;
    case AmortNextHeader:
      ShowAmortHeader(s);
      return;
    default:
      return;
  }
}
