// NPV (SHIFT PRC) on the UI thread, and IRR/YR (SHIFT CST, STO SHIFT CST with a guess): the
// sign test on the UI thread, the multi-start search on the worker from a copy of the list,
// posted on the UI thread.
#include "cash_flows/npv_irr.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "calculator/evaluation.h"
#include "calculator/messages.h"
#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/result.h"
#include "calculator/tape.h"
#include "calculator/solver_thread.h"
#include "numeric/rate_factors.h"

namespace {

constexpr int kLargestCount = 99;
// Flows up to 2^31 (about 2.1E9) are searched as they are; see FlowScale.
constexpr int kLargestPlainExponent = 30;

}  // namespace

// Counts are whole numbers 1..99 whenever they come from the keys or a checked state file;
// anything else is kept inside that range, because a count too large or not a number
// cannot be made an int at all.
int32_t WholePeriods(double count) {
  if (!(count > 0)) return 0;
  if (count > kLargestCount) return kLargestCount;
  return static_cast<int32_t>(count);
}

void FillPeriodOffsets(CalcState& s) {
  s.PeriodOffsets[0] = 0;
  s.PeriodOffsets[1] = 0;
  for (int j = 2; j < kFlowCount; ++j) {
    s.PeriodOffsets[j] = s.PeriodOffsets[j - 1] + WholePeriods(s.Finance.FlowCounts[j - 1]);
  }
}

NpvInputs ReadNpvList(const CalcState& s) {
  NpvInputs f = ReadNpvInputs(s);
  f.Offsets[0] = 0;
  f.Offsets[1] = 0;
  for (int j = 2; j < kFlowCount; ++j) f.Offsets[j] = f.Offsets[j - 1] + WholePeriods(f.Counts[j - 1]);
  return f;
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

double NetPresentValue(const NpvInputs& f, double r) { return NetPresentValue(f, RateFactors(r)); }

double NetPresentValue(const NpvInputs& f, const RateFactors& rate) {
  double sum = f.Amounts[0];
  for (int j = 1; j < kFlowCount; ++j) {
    // A group of zeros adds nothing, as long as its factors are numbers: far below 0 % they
    // overflow, and 0 times infinity must still make the sum no number, as it always has.
    // Skipping the others spares a rate search two exponentials for each unused group.
    if (f.Amounts[j] == 0 && rate.FactorsFinite(std::fmax(f.Offsets[j], f.Counts[j]))) continue;
    sum = sum + (f.Amounts[j] * rate.Discount(f.Offsets[j])) * rate.Annuity(f.Counts[j]);
  }
  return sum;
}

int SignChanges(const double* amounts, int count) {
  int changes = 0;
  int last = 0;  // the sign of the last nonzero amount, 0 before any
  for (int j = 0; j < count; ++j) {
    // Signs compared, not products: the product of two amounts near 1E-200 is 0.
    const int sign = amounts[j] > 0 ? 1 : amounts[j] < 0 ? -1 : 0;
    if (sign == 0) continue;
    if (last != 0 && sign != last) ++changes;
    last = sign;
  }
  return changes;
}

bool HasNoSignChange(const CalcState& s) {
  if (s.Finance.FlowIndex < 0) return true;
  const double* amounts = s.Finance.FlowAmounts;
  const bool anyAmount = std::any_of(amounts, amounts + kFlowCount, [](double a) { return a != 0; });
  return anyAmount && SignChanges(amounts, kFlowCount) == 0;
}

double FlowScale(const NpvInputs& f) {
  double largest = 0.0;
  for (double a : f.Amounts) largest = std::fmax(largest, std::fabs(a));
  if (!(largest > 0) || !std::isfinite(largest)) return 1.0;
  const int e = std::ilogb(largest);
  if (e < 0) return std::ldexp(1.0, e);
  if (e > kLargestPlainExponent) return std::ldexp(1.0, e - kLargestPlainExponent);
  return 1.0;
}

bool IrrAcceptable(const NpvInputs& f, double r) {
  if (!RateInRange(r)) return false;
  if (std::fabs(NetPresentValue(f, r) / FlowScale(f)) <= kRootTolerance) return true;
  // Close to -100 % the NPV can change by more than the tolerance from one double to the
  // next: a sign change there is the rate, as closely as a double holds it.
  return SignChangesBeside([&f](double x) { return NetPresentValue(f, x); }, r);
}

RateSearch SearchIrr(const NpvInputs& f, double guess, const std::atomic<int>& interrupt) {
  const double scale = FlowScale(f);
  auto npv = [&f](double r) { return NetPresentValue(f, r); };
  auto scaled = [&f, scale](double r) { return NetPresentValue(f, r) / scale; };
  RateSearch search = MultiStartSearch(scaled, guess, [&f](double r) { return IrrAcceptable(f, r); }, interrupt);
  // Accepted within 0.001 of NPV's zero, the rate is right to about six digits; the exact
  // NPV takes it on to the digits the flows determine.
  if (search.Outcome == SearchOutcome::Found) search.Rate = PolishRoot(npv, search.Rate, RateInRange);
  // Not rounded here: IRR/YR rounds P/YR times the rate once, as I/YR does, and a rate
  // rounded to twelve digits first would be off in the twelfth digit of the yearly one.
  return search;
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
  double v = NormalizeResult(NetPresentValue(ReadNpvInputs(s), RateFactors::Nominal(s.Finance.IYr, perYear)));
  s.Finance.PV = v;
  PrintTapeLabeled(s, v, LabelNpv, TapeMark::Computed);
  ShowLabeledValue(s, LabelNpv, v);
}

namespace {

// The rate just found, with the list it belongs to.
void RememberIrr(CalcState& s) {
  IrrRecord& r = s.LastIrr;
  r.Found = true;
  r.IYr = s.Finance.IYr;
  std::copy(std::begin(s.Finance.FlowAmounts), std::end(s.Finance.FlowAmounts), r.Amounts);
  std::copy(std::begin(s.Finance.FlowCounts), std::end(s.Finance.FlowCounts), r.Counts);
  r.FlowIndex = s.Finance.FlowIndex;
  r.PaymentsPerYear = s.Mode.PaymentsPerYear;
}

}  // namespace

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
  FillPeriodOffsets(s);
  // The list is copied now; the search never reads the calculator while it runs.
  const NpvInputs list = ReadNpvInputs(s);
  const double perYear = s.Mode.PaymentsPerYear;
  const double guess = s.SolverGuess;
  auto search = std::make_shared<RateSearch>();
  StartSolverThread(s, {.Compute = [list, guess, search](const std::atomic<int>& interrupt) {
                          *search = SearchIrr(list, guess, interrupt);
                        },
                        .Post = [search, perYear](CalcState& st) {
                          if (!search->GuessKept) st.SolverGuess = 0.0;
                          // Every way of not finding a rate reads the same for IRR/YR.
                          if (!PostRateSearch(st, *search, perYear, LabelIrr)) {
                            ShowError(st, MsgManyOrNoSolutions);
                          } else if (search->Outcome == SearchOutcome::Found) {
                            RememberIrr(st);
                          }
                          st.Mode.PrefixState = PrefixFinancial;
                        }});
}

void StoreGuessAndIrr(CalcState& s) {
  MessageCode code = CompleteCalculation(s);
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
