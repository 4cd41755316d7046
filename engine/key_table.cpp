// The keypad: what each of the 42 keys does on touch and on lift in every prefix state,
// and the touch/lift sequence that every front end drives.
#include "engine/key_table.h"

#include <mutex>
#include <string>

#include "engine/display_settings.h"
#include "engine/evaluation.h"
#include "engine/functions.h"
#include "engine/host_calls.h"
#include "engine/key_operations.h"
#include "engine/number_entry.h"
#include "engine/number_format.h"
#include "engine/registers.h"
#include "engine/resets.h"
#include "engine/result.h"
#include "engine/text.h"
#include "engine/worker.h"

namespace {

// Turns touches and lifts of the keypad into calculator operations through a state machine:
// Mode.PrefixState says which key sequence is under way, and the lift actions branch on it to run
// an operation, move to another prefix or end it. TouchKey records the key, interrupts and waits
// for the worker, then runs the DownAction; LiftKey runs the UpAction of the recorded key, so the
// two must come in that order. Both run their action under s.Lock. The same prefix state picks the
// annunciator texts, which LitAnnunciators joins with the constant, input, payment-mode and
// statistics indicators.
int32_t& Prefix(CalcState& s) { return s.Mode.PrefixState; }

// The shifted states without RCL SHIFT, where a few keys behave differently.
bool IsShiftedNotRecall(int p) { return IsShiftedState(p) && p != PrefixRecallShift; }

// KeyTable is laid out row by row, so row and column give one index; TouchKey checks their range
// before it stores them.
const KeyEntry& PressedKey(const CalcState& s) {
  return KeyTable[s.PressedRow * kKeyColumns + s.PressedColumn];
}

// ---- Touch actions. ----

void EndPair(CalcState& s) { s.Pair.PairMode = 0; }

// Runs on the touch of N, I/YR, PV and PMT, so it takes effect even when the lift merely dismisses
// a timed message. FV uses plain EndPair: its shifted functions start or recall the amortization,
// and a reset on touch would come before them.
void EndPairResetAmortization(CalcState& s) {
  s.Pair.PairMode = 0;
  ResetAmortization(s);
}

// SHIFT K must reach a statistics pair, so K and "." keep it while SHIFT is pending.
void EndPairUnlessShift(CalcState& s) {
  if (Prefix(s) != PrefixShift) s.Pair.PairMode = 0;
}

// For SHIFT and STATS. Touching SHIFT leaves PairMode alone, so that in SHIFT K the pair is still
// there when the lift of K calls Swap.
void NoTouchAction(CalcState&) {}

void EqualsDown(CalcState& s) {
  if (Prefix(s) == PrefixShift) return;
  if (Prefix(s) == PrefixDisplay) {
    ShowMantissa(s);  // stays on the line while the key is held
    return;
  }
  s.Pair.PairMode = 0;
}

// ---- Shared pieces of the lift actions. ----

void SelectFlow(CalcState& s, int digit) {
  // The point adds ten to a single digit: RCL CFj . 7 gives 7 + 10 = 17, without the point 7. The
  // keys 00 and 000 arrive as digit 0, so the index stays within 0..19.
  s.Finance.FlowIndex = digit + (s.IndexTensPending ? 10 : 0);
  s.IndexTensPending = 0;
}

void StepFlow(CalcState& s, int delta) {
  int32_t& i = s.Finance.FlowIndex;
  if (delta > 0) {
    i = i >= 19 ? 0 : i + 1;
  } else {
    i = i > 0 ? i - 1 : 19;
  }
}

// Callers set FlowIndex first, by SelectFlow or StepFlow, or leave it as it is for RCL CFj CFj.
// The entry is marked final before RecallCashFlow runs.
void RecallFlowAmount(CalcState& s) {
  s.Mode.EntryStatus = EntryFinal;
  RecallCashFlow(s, FlowForm::Amount);
}

// Recall of a financial register: PrefixFinancial when the label was shown.
void RecallLabeled(CalcState& s, int label, double value) {
  // PrefixFinancial makes the next pricing or TVM key compute instead of store; after PrefixNone
  // the same key stores.
  Prefix(s) = ShowLabeledValue(s, label, value) ? PrefixFinancial : PrefixNone;
}

// The operator keys clear the constant before applying their operator.
void Operator(CalcState& s, char16_t op) {
  Prefix(s) = PrefixNone;
  s.Constant.Mode = 0;
  ApplyOperator(s, op);
}

// Digits 0..9, "000" and "00" in every state their own row does not list.
void DigitAction(CalcState& s) {
  std::u16string text(PressedKey(s).KeyText);
  // A digit key's text starts with its digit, so "7" gives 7. The keys 00 and 000 count as 0 for
  // registers, flows and DISP; AppendDigits and AppendExponentDigits get the whole text instead.
  int n = (text == u"000" || text == u"00") ? 0 : text[0] - u'0';
  switch (Prefix(s)) {
    case PrefixNone:
    case PrefixConstant:
    case PrefixFinancial:
    case PrefixFinancialShift:
    case PrefixAmortization:
      // Called while the old prefix is still set, unlike the STO, RCL and DISP cases, which end
      // the prefix first; AppendDigits may therefore run with PrefixAmortization still in force.
      AppendDigits(s, text);
      Prefix(s) = PrefixNone;
      return;
    case PrefixStore:
      Prefix(s) = PrefixNone;
      StoreRegister(s, n);
      RefreshDisplayLine(s);
      return;
    case PrefixRecall:
      Prefix(s) = PrefixNone;
      s.Mode.EntryStatus = EntryFinal;
      RecallRegister(s, n);
      RefreshDisplayLine(s);
      return;
    case PrefixExponent:
      AppendExponentDigits(s, text);
      return;
    case PrefixDisplay:
      Prefix(s) = PrefixNone;
      SetDisplayDigits(s, n);
      return;
    case PrefixRecallFlow:
      Prefix(s) = PrefixNone;
      SelectFlow(s, n);
      RecallFlowAmount(s);
      return;
    case PrefixStoreFlow:
      Prefix(s) = PrefixNone;
      SelectFlow(s, n);
      StoreCashFlowAt(s);
      return;
    case PrefixStoreAdd:
      StoreArithmetic(s, n, StoreOp::Add);
      return;
    case PrefixStoreSubtract:
      StoreArithmetic(s, n, StoreOp::Subtract);
      return;
    case PrefixStoreMultiply:
      StoreArithmetic(s, n, StoreOp::Multiply);
      return;
    case PrefixStoreDivide:
      StoreArithmetic(s, n, StoreOp::Divide);
      return;
    default:  // SHIFT, mantissa, RCL SHIFT, STO SHIFT, STATS: the prefix just ends
      Prefix(s) = PrefixNone;
      return;
  }
}

// ---- Lift actions, one per key. ----

// The five TVM keys share one shape: shifted function, recall, compute, store.
template <TvmRegister R>
void TvmKeyDefault(CalcState& s) {
  // States not listed below, PrefixStore and PrefixStats among them, end in a plain store.
  int p = Prefix(s);
  if (p == PrefixRecall) {
    RecallTvmValue(s, R);
  } else if (p == PrefixFinancial) {
    Prefix(s) = PrefixNone;
    ComputeTvmValue(s, R);
    // Set again after the computation, so that another TVM key can compute straight away. I/YR is
    // left out because its search posts PrefixFinancial itself.
    if (R != TvmIYr) Prefix(s) = PrefixFinancial;
  } else if (p == PrefixMantissa) {
    Prefix(s) = PrefixNone;
  } else {
    Prefix(s) = PrefixNone;
    StoreTvmValue(s, R);
  }
}

void UpN(CalcState& s) {
  int p = Prefix(s);
  if (IsShiftedState(p)) {
    Prefix(s) = PrefixNone;
    TimesPaymentsPerYear(s, p == PrefixRecallShift);
    Prefix(s) = PrefixFinancial;
    return;
  }
  TvmKeyDefault<TvmN>(s);
}

void UpIYr(CalcState& s) {
  int p = Prefix(s);
  if (IsShiftedState(p)) {
    Prefix(s) = PrefixNone;
    // The saved p is passed along because the prefix is already cleared and NominalRateKey tells
    // the shifted states apart by it.
    NominalRateKey(s, p);
    Prefix(s) = PrefixFinancial;
    return;
  }
  if (p == PrefixFinancial) {
    ComputeTvmValue(s, TvmIYr);  // the search itself posts PrefixFinancial
    return;
  }
  if (p == PrefixMantissa) return;
  TvmKeyDefault<TvmIYr>(s);
}

void UpPV(CalcState& s) {
  int p = Prefix(s);
  if (IsShiftedState(p)) {
    Prefix(s) = PrefixNone;
    EffectiveRateKey(s, p);
    Prefix(s) = PrefixFinancial;
    return;
  }
  if (p == PrefixMantissa) return;
  TvmKeyDefault<TvmPV>(s);
}

void UpPMT(CalcState& s) {
  int p = Prefix(s);
  // PMT gives RCL SHIFT a meaning of its own, so it is split off from the other three shifted
  // states: those store P/YR, RCL SHIFT shows it.
  if (IsShiftedNotRecall(p)) {
    Prefix(s) = PrefixNone;
    StorePaymentsPerYear(s);
    return;
  }
  if (p == PrefixRecallShift) {
    Prefix(s) = PrefixNone;
    ShowPaymentsPerYear(s);
    return;
  }
  if (p == PrefixMantissa) return;
  TvmKeyDefault<TvmPMT>(s);
}

void UpFV(CalcState& s) {
  int p = Prefix(s);
  if (IsShiftedNotRecall(p)) {
    StartAmortization(s);
    return;
  }
  if (p == PrefixRecallShift) {
    // Set before the recall, so that = goes on to ShowNextAmortFigure unless RecallAmortization
    // itself changes the prefix.
    Prefix(s) = PrefixAmortization;
    RecallAmortization(s);
    return;
  }
  if (p == PrefixMantissa) return;
  TvmKeyDefault<TvmFV>(s);
}

void UpK(CalcState& s) {
  int p = Prefix(s);
  if (IsShiftedState(p)) {
    Prefix(s) = PrefixNone;
    Swap(s);
  } else if (p == PrefixMantissa) {
    Prefix(s) = PrefixNone;
  } else {
    // ConstantKey is called with the prefix still set, so it can tell in which state K was
    // pressed.
    ConstantKey(s);
  }
}

void UpInput(CalcState& s) {
  int p = Prefix(s);
  Prefix(s) = PrefixNone;
  if (p != PrefixMantissa) InputKey(s);
}

// The four pricing keys: recall, compute, store (their shifted functions differ).
void PricingKey(CalcState& s, int label, double value, void (*compute)(CalcState&),
                void (*store)(CalcState&)) {
  // The value is the register's content at the time of the call and serves the recall alone;
  // compute and store work on the state. Shifted states fall through to store, which is what SHIFT
  // MU does, since MU has no shifted branch.
  int p = Prefix(s);
  if (p == PrefixRecall) {
    RecallLabeled(s, label, value);
  } else if (p == PrefixFinancial) {
    Prefix(s) = PrefixNone;
    compute(s);
    Prefix(s) = PrefixFinancial;
  } else if (p == PrefixMantissa) {
    Prefix(s) = PrefixNone;
  } else {
    Prefix(s) = PrefixNone;
    store(s);
  }
}

void UpMU(CalcState& s) {
  // Margin and markup share the field MarginMarkup; the label and the two operations are what sets
  // MU apart from MAR.
  PricingKey(s, LabelMarkup, s.Business.MarginMarkup, ComputeMarkup, StoreMarkup);
}

void UpCST(CalcState& s) {
  int p = Prefix(s);
  if (p == PrefixShift || p == PrefixRecallShift || p == PrefixFinancialShift) {
    Prefix(s) = PrefixNone;
    StartIrr(s);
  } else if (p == PrefixStoreShift) {
    Prefix(s) = PrefixNone;
    StoreGuessAndIrr(s);
  } else {
    PricingKey(s, LabelCost, s.Business.Cost, ComputeCost, StoreCost);
  }
}

void UpPRC(CalcState& s) {
  if (IsShiftedState(Prefix(s))) {
    Prefix(s) = PrefixNone;
    ComputeNpv(s);
    Prefix(s) = PrefixFinancial;
    return;
  }
  PricingKey(s, LabelPrice, s.Business.Price, ComputePrice, StorePrice);
}

void UpMAR(CalcState& s) {
  if (IsShiftedState(Prefix(s))) {
    ToggleBeginEnd(s);
    return;
  }
  PricingKey(s, LabelMargin, s.Business.MarginMarkup, ComputeMargin, StoreMargin);
}

// Keys whose shifted function and plain function are single operations.
template <void (*Shifted)(CalcState&), void (*Plain)(CalcState&)>
void ShiftedOrPlain(CalcState& s) {
  int p = Prefix(s);
  // Cleared before the call, so that a prefix set by the operation itself survives; the saved p
  // picks the operation.
  Prefix(s) = PrefixNone;
  if (IsShiftedState(p)) {
    Shifted(s);
  } else if (p != PrefixMantissa) {
    Plain(s);
  }
}

void ClearSums(CalcState& s) {
  ResetStatSums(s);
  ClearCalculation(s);
}

void OpenLevel(CalcState& s) {
  s.Constant.Mode = 0;
  OpenParenthesis(s);
}

void CloseLevel(CalcState& s) {
  s.Constant.Mode = 0;
  CloseParenthesis(s);
}

void UpPercent(CalcState& s) {
  int p = Prefix(s);
  if (p == PrefixMantissa || p == PrefixConstant) return;
  Prefix(s) = PrefixNone;
  if (IsShiftedState(p)) {
    PercentChange(s);
  } else {
    Percent(s);
  }
}

void UpRCL(CalcState& s) {
  switch (Prefix(s)) {
    // SHIFT RCL is STO. SHIFT RCL CFj . 3, for example, goes through PrefixStore and
    // PrefixStoreFlow and stores at flow 13.
    case PrefixShift:
    case PrefixFinancialShift:
      Prefix(s) = PrefixStore;
      // A point left over from an index that was not finished must not add ten to the next flow.
      s.IndexTensPending = 0;
      return;
    case PrefixRecall:
    case PrefixRecallShift:
    case PrefixRecallFlow:
    case PrefixStoreFlow:
    case PrefixStoreShift:
      Prefix(s) = PrefixNone;
      return;
    default:
      Prefix(s) = PrefixRecall;
      s.IndexTensPending = 0;
      return;
  }
}

void UpCFj(CalcState& s) {
  int p = Prefix(s);
  switch (p) {
    case PrefixShift:
    case PrefixFinancialShift:
    case PrefixStoreShift:
      Prefix(s) = PrefixNone;
      StoreCashFlowCount(s);
      return;
    // After STO or RCL the key waits for an index: a digit picks a flow, + or − steps from the
    // current one, and CFj again takes FlowIndex as it is.
    case PrefixStore:
      Prefix(s) = PrefixStoreFlow;
      return;
    case PrefixRecall:
      Prefix(s) = PrefixRecallFlow;
      return;
    case PrefixRecallShift:
      Prefix(s) = PrefixNone;
      s.Mode.EntryStatus = EntryFinal;
      RecallCashFlow(s, FlowForm::Count);
      return;
    case PrefixRecallFlow:
      Prefix(s) = PrefixNone;
      RecallFlowAmount(s);
      return;
    case PrefixStoreFlow:
      Prefix(s) = PrefixNone;
      StoreCashFlowAt(s);
      return;
    case PrefixMantissa:
      Prefix(s) = PrefixNone;
      return;
    default:
      Prefix(s) = PrefixNone;
      AppendCashFlow(s);
      return;
  }
}

void UpSign(CalcState& s) {
  int p = Prefix(s);
  Prefix(s) = PrefixNone;
  if (IsShiftedState(p)) {
    StartExponent(s);
  } else if (p != PrefixMantissa) {
    ChangeSign(s);
  }
}

void UpBackspace(CalcState& s) {
  int p = Prefix(s);
  // Checked before the prefix is cleared, so that exponent entry can go on after ExponentBackspace
  // has removed something.
  if (p == PrefixExponent) {
    ExponentBackspace(s);
    return;
  }
  Prefix(s) = PrefixNone;
  if (IsShiftedState(p)) {
    RoundKey(s);
  } else if (p != PrefixMantissa) {
    Backspace(s);
  }
}

// Digit keys with a statistics function when shifted and a sum to recall after STATS.
template <void (*Statistic)(CalcState&), int SumRegister>
void StatisticsDigit(CalcState& s) {
  // SHIFT 7 shows the means, STATS 7 recalls sum register 14, and 7 alone goes to DigitAction.
  // Keys 4 to 9 use registers 11 to 16, the digit plus 7.
  int p = Prefix(s);
  if (IsShiftedState(p)) {
    Prefix(s) = PrefixNone;
    Statistic(s);
  } else if (p == PrefixStats) {
    Prefix(s) = PrefixNone;
    RecallStatSum(s, SumRegister);
  } else {
    DigitAction(s);
  }
}

// StatisticsDigit takes functions of CalcState& alone as its template argument, so these four
// wrappers fix the second argument.
void SampleDeviations(CalcState& s) { ShowDeviations(s, true); }
void PopulationDeviations(CalcState& s) { ShowDeviations(s, false); }
void EstimateX(CalcState& s) { ShowEstimate(s, true); }
void EstimateY(CalcState& s) { ShowEstimate(s, false); }

void Up1(CalcState& s) {
  int p = Prefix(s);
  if (IsShiftedNotRecall(p)) {
    Prefix(s) = PrefixNone;
    Exponential(s);
  } else if (p == PrefixRecallShift) {
    Prefix(s) = PrefixNone;
  } else {
    DigitAction(s);
  }
}

template <void (*Function)(CalcState&)>
void FunctionDigit(CalcState& s) {
  if (IsShiftedState(Prefix(s))) {
    Prefix(s) = PrefixNone;
    Function(s);
  } else {
    DigitAction(s);
  }
}

void Up0(CalcState& s) {
  if (Prefix(s) == PrefixRecallShift) {
    Prefix(s) = PrefixNone;
  } else {
    DigitAction(s);
  }
}

// The four operator keys: STO arithmetic after STO, the exponent sign while keying an
// exponent, brightness and cash-flow stepping in their prefixes.
void UpDivide(CalcState& s) {
  int p = Prefix(s);
  if (p == PrefixStore) {
    Prefix(s) = PrefixStoreDivide;
  } else if (IsShiftedState(p)) {
    Prefix(s) = PrefixNone;
    s.Constant.Mode = 0;
    Reciprocal(s);
  } else if (p == PrefixMantissa) {
    Prefix(s) = PrefixNone;
  } else {
    Operator(s, kDivide);
  }
}

void UpMultiply(CalcState& s) {
  int p = Prefix(s);
  if (p == PrefixStore) {
    Prefix(s) = PrefixStoreMultiply;
  } else if (IsShiftedNotRecall(p)) {
    // A power needs a second number, so unlike the shifted functions of ÷, + and − it goes through
    // ApplyOperator.
    Operator(s, u'^');
  } else if (p == PrefixRecallShift || p == PrefixMantissa) {
    Prefix(s) = PrefixNone;
  } else {
    Operator(s, kTimes);
  }
}

void PlusMinusKey(CalcState& s, bool plus) {
  int p = Prefix(s);
  switch (p) {
    case PrefixStore:
      Prefix(s) = plus ? PrefixStoreAdd : PrefixStoreSubtract;
      return;
    case PrefixShift:
    case PrefixFinancialShift:
    case PrefixStoreShift:
      Prefix(s) = PrefixNone;
      s.Constant.Mode = 0;
      if (plus) {
        Square(s);
      } else {
        SquareRoot(s);
      }
      return;
    case PrefixExponent:
      // The prefix is not ended here, so the sign belongs to the exponent and no addition or
      // subtraction begins.
      ExponentSign(s, plus ? u"+" : u"\u2212");
      return;
    case PrefixRecallShift:
      Prefix(s) = PrefixNone;
      AdjustSkinBrightness(s, plus);
      return;
    case PrefixRecallFlow:
      Prefix(s) = PrefixNone;
      StepFlow(s, plus ? 1 : -1);
      RecallFlowAmount(s);
      return;
    case PrefixStoreFlow:
      Prefix(s) = PrefixNone;
      StepFlow(s, plus ? 1 : -1);
      StoreCashFlowAt(s);
      return;
    case PrefixMantissa:
      Prefix(s) = PrefixNone;
      return;
    default:
      Operator(s, plus ? u'+' : kMinus);
      return;
  }
}

void UpMinus(CalcState& s) { PlusMinusKey(s, false); }
void UpPlus(CalcState& s) { PlusMinusKey(s, true); }

void UpShift(CalcState& s) {
  // SHIFT after RCL, STO or a financial key moves to the shifted twin of that state, so the next
  // key still knows what came before. From states not listed, PrefixExponent and PrefixStats
  // included, it starts a plain SHIFT.
  switch (Prefix(s)) {
    case PrefixRecall:
      Prefix(s) = PrefixRecallShift;
      return;
    case PrefixStore:
      Prefix(s) = PrefixStoreShift;
      return;
    case PrefixFinancial:
      Prefix(s) = PrefixFinancialShift;
      return;
    case PrefixShift:
    case PrefixMantissa:
    case PrefixRecallShift:
    case PrefixFinancialShift:
    case PrefixStoreShift:
      Prefix(s) = PrefixNone;
      return;
    default:
      Prefix(s) = PrefixShift;
      return;
  }
}

void UpStats(CalcState& s) { Prefix(s) = Prefix(s) == PrefixStats ? PrefixNone : PrefixStats; }

void UpCLR(CalcState& s) {
  int p = Prefix(s);
  Prefix(s) = PrefixNone;
  if (IsShiftedState(p)) {
    ClearAll(s);
  } else {
    ClearCalculation(s);
  }
}

void UpOFF(CalcState& s) {
  int p = Prefix(s);
  Prefix(s) = PrefixNone;
  // The application closes at once from PrefixNone; in other states, RCL SHIFT apart, the first
  // press just ends the prefix and it takes a second one to close.
  if (p == PrefixNone) {
    HostCloseApplication(s);
  } else if (p == PrefixRecallShift) {
    // Finishes the calculation first, so the comparison is made on the value it leaves: exactly 10
    // resets the calculator, 9 or 10.5 closes the application, and an error code does neither.
    int code = CompleteCalculation(s);
    if (code != MsgNone) {
      ShowError(s, code);
    } else if (s.XValue == 10.0) {
      ResetCalculator(s);
      ShowNotice(s, MsgCalculatorReset);
    } else {
      HostCloseApplication(s);
    }
  }
}

void UpPoint(CalcState& s) {
  int p = Prefix(s);
  if (p == PrefixRecallFlow || p == PrefixStoreFlow) {
    // Remembered for SelectFlow; the prefix stays, so that the next digit is still taken as an
    // index.
    s.IndexTensPending = 1;
    return;
  }
  if (p == PrefixExponent) return;
  Prefix(s) = PrefixNone;
  if (IsShiftedState(p)) {
    ToggleRadix(s);
  } else if (p != PrefixDisplay && p != PrefixMantissa) {
    KeyRadixPoint(s);
  }
}

void UpEquals(CalcState& s) {
  int p = Prefix(s);
  switch (p) {
    case PrefixAmortization:
      // The prefix is left to ShowNextAmortFigure; as long as it remains, each further = lands
      // here again.
      ShowNextAmortFigure(s);
      return;
    case PrefixConstant:
      Prefix(s) = PrefixNone;
      ConstantEquals(s);
      return;
    case PrefixRecallShift:
      Prefix(s) = PrefixNone;
      ApplyDisplayColours(s);
      return;
    case PrefixShift:
    case PrefixFinancialShift:
    case PrefixStoreShift:
      // Now a digit goes to SetDisplayDigits, while the touch of a second = calls ShowMantissa.
      Prefix(s) = PrefixDisplay;
      return;
    case PrefixMantissa:
      // Ends the state in which the mantissa is held on the line. The host is called before the
      // prefix ends and the line is refreshed; a host without HoldMantissa skips that step.
      HostHoldMantissa(s);
      Prefix(s) = PrefixNone;
      RefreshDisplayLine(s);
      return;
    default:
      Prefix(s) = PrefixNone;
      Equals(s);
      return;
  }
}

void UpSigma(CalcState& s) { ShiftedOrPlain<RemoveStatPoint, AddStatPoint>(s); }
void UpToM(CalcState& s) { ShiftedOrPlain<ClearSums, StoreToMemory>(s); }
void UpRM(CalcState& s) { ShiftedOrPlain<OpenLevel, RecallMemory>(s); }
void UpMPlus(CalcState& s) { ShiftedOrPlain<CloseLevel, AddToMemory>(s); }

}  // namespace

// Entries stand in the order that PressedKey and TouchKey compute as row * kKeyColumns + column,
// so moving one moves the key on the pad. Keys that reach DigitAction need a KeyText beginning
// with a digit.
const KeyEntry KeyTable[kKeyCount] = {
    {.UpAction = UpN, .DownAction = EndPairResetAmortization, .KeyText = u""},
    {.UpAction = UpIYr, .DownAction = EndPairResetAmortization, .KeyText = u""},
    {.UpAction = UpPV, .DownAction = EndPairResetAmortization, .KeyText = u""},
    {.UpAction = UpPMT, .DownAction = EndPairResetAmortization, .KeyText = u""},
    {.UpAction = UpFV, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpK, .DownAction = EndPairUnlessShift, .KeyText = u""},
    {.UpAction = UpInput, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpMU, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpCST, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpPRC, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpMAR, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpSigma, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpPercent, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpRCL, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpCFj, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpToM, .DownAction = EndPair, .KeyText = u")"},
    {.UpAction = UpRM, .DownAction = EndPair, .KeyText = u"("},
    {.UpAction = UpMPlus, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpSign, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = UpBackspace, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = StatisticsDigit<ShowMeans, 14>, .DownAction = EndPair, .KeyText = u"7"},
    {.UpAction = StatisticsDigit<SampleDeviations, 15>, .DownAction = EndPair, .KeyText = u"8"},
    {.UpAction = StatisticsDigit<PopulationDeviations, 16>, .DownAction = EndPair, .KeyText = u"9"},
    {.UpAction = UpDivide, .DownAction = EndPair, .KeyText = u"\u00F7"},
    {.UpAction = UpShift, .DownAction = NoTouchAction, .KeyText = u""},
    {.UpAction = UpStats, .DownAction = NoTouchAction, .KeyText = u""},
    {.UpAction = StatisticsDigit<EstimateX, 11>, .DownAction = EndPair, .KeyText = u"4"},
    {.UpAction = StatisticsDigit<EstimateY, 12>, .DownAction = EndPair, .KeyText = u"5"},
    {.UpAction = StatisticsDigit<ShowWeightedMean, 13>, .DownAction = EndPair, .KeyText = u"6"},
    {.UpAction = UpMultiply, .DownAction = EndPair, .KeyText = u"\u00D7"},
    {.UpAction = UpCLR, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = DigitAction, .DownAction = EndPair, .KeyText = u"000"},
    {.UpAction = Up1, .DownAction = EndPair, .KeyText = u"1"},
    {.UpAction = FunctionDigit<NaturalLog>, .DownAction = EndPair, .KeyText = u"2"},
    {.UpAction = FunctionDigit<Factorial>, .DownAction = EndPair, .KeyText = u"3"},
    {.UpAction = UpMinus, .DownAction = EndPair, .KeyText = u"\u2212"},
    {.UpAction = UpOFF, .DownAction = EndPair, .KeyText = u""},
    {.UpAction = DigitAction, .DownAction = EndPair, .KeyText = u"00"},
    {.UpAction = Up0, .DownAction = EndPair, .KeyText = u"0"},
    {.UpAction = UpPoint, .DownAction = EndPairUnlessShift, .KeyText = u"."},
    {.UpAction = UpEquals, .DownAction = EqualsDown, .KeyText = u"="},
    {.UpAction = UpPlus, .DownAction = EndPair, .KeyText = u"+"},
};

namespace {

struct AnnunciatorRow {
  int State;
  AnnunciatorPair Texts;
};

// PrefixFinancial shows nothing and PrefixFinancialShift looks like plain SHIFT, so these texts do
// not tell whether a financial key will compute or store.
constexpr AnnunciatorRow kAnnunciators[kPrefixStateCount] = {
    {.State = PrefixNone, .Texts = {u"", u""}},
    {.State = PrefixShift, .Texts = {u"SHIFT", u""}},
    {.State = PrefixStore, .Texts = {u"", u"STO"}},
    {.State = PrefixRecall, .Texts = {u"", u"RCL"}},
    {.State = PrefixExponent, .Texts = {u"", u""}},
    {.State = PrefixDisplay, .Texts = {u"", u"DISP"}},
    {.State = PrefixMantissa, .Texts = {u"", u""}},
    {.State = PrefixConstant, .Texts = {u"", u""}},
    {.State = PrefixRecallShift, .Texts = {u"SHIFT", u"RCL"}},
    {.State = PrefixFinancial, .Texts = {u"", u""}},
    {.State = PrefixFinancialShift, .Texts = {u"SHIFT", u""}},
    {.State = PrefixRecallFlow, .Texts = {u"", u"RCL CF"}},
    {.State = PrefixStoreFlow, .Texts = {u"", u"STO CF"}},
    {.State = PrefixStoreShift, .Texts = {u"SHIFT", u"STO"}},
    {.State = PrefixAmortization, .Texts = {u"", u""}},
    {.State = PrefixStoreAdd, .Texts = {u"", u"STO +"}},
    {.State = PrefixStoreSubtract, .Texts = {u"", u"STO \u2212"}},
    {.State = PrefixStoreMultiply, .Texts = {u"", u"STO \u00D7"}},
    {.State = PrefixStoreDivide, .Texts = {u"", u"STO \u00F7"}},
    {.State = PrefixStats, .Texts = {u"", u"STATS"}},
};

// Needed because AnnunciatorTexts looks rows up by index and does not read State. A missing row
// fails too, since unfilled rows at the end have State 0.
constexpr bool AnnunciatorsInOrder() {
  for (int i = 0; i < kPrefixStateCount; ++i) {
    if (kAnnunciators[i].State != i) return false;
  }
  return true;
}
static_assert(AnnunciatorsInOrder(), "annunciator rows must be in prefix-state order");

}  // namespace

AnnunciatorPair AnnunciatorTexts(int prefixState) {
  // Any int is accepted; outside the known states both texts are empty, so no prefix annunciator
  // is lit.
  if (prefixState < 0 || prefixState >= kPrefixStateCount) return {};
  return kAnnunciators[prefixState].Texts;
}

bool IsShiftedState(int p) {
  return p == PrefixShift || p == PrefixRecallShift || p == PrefixFinancialShift || p == PrefixStoreShift;
}

std::vector<LitAnnunciator> LitAnnunciators(const CalcState& s) {
  // Indicators combine freely: STO SHIFT with EndMode 0 and nothing else set gives SHIFT, STO,
  // BEGIN, in that order.
  std::vector<LitAnnunciator> lit;
  AnnunciatorPair texts = AnnunciatorTexts(s.Mode.PrefixState);
  if (!texts.ShiftText.empty()) lit.push_back({AnnunciatorSlot::Shift, texts.ShiftText});
  if (!texts.PrefixText.empty()) lit.push_back({AnnunciatorSlot::Prefix, texts.PrefixText});
  if (s.Constant.Mode == 2 || s.Constant.Mode == 3) lit.push_back({AnnunciatorSlot::Constant, u"K"});
  if (s.InputPending) lit.push_back({AnnunciatorSlot::Input, u"INPUT"});
  if (s.Mode.EndMode == 0) lit.push_back({AnnunciatorSlot::Begin, u"BEGIN"});
  if (s.Pair.PairMode == 2) lit.push_back({AnnunciatorSlot::Stat, u"STAT"});
  return lit;
}

void TouchKey(CalcState& s, int row, int column) {
  // Rejected before anything is stored, so the key recorded earlier stays recorded and no search
  // is interrupted.
  if (row < 0 || row >= kKeyRows || column < 0 || column >= kKeyColumns) return;
  s.PressedRow = row;
  s.PressedColumn = column;
  // A touch stops a running search; its result is posted before this key acts.
  s.InterruptRequested.store(1);
  // Waits before taking the lock: a worker that needs s.Lock to post its result could otherwise
  // never finish.
  WaitForWorker(s);
  std::lock_guard<std::mutex> lock(s.Lock);
  // Runs with s.Lock held. A std::mutex is not recursive, so no action may lock it again or call
  // TouchKey, LiftKey or TimedMessageExpired.
  KeyTable[row * kKeyColumns + column].DownAction(s);
}

void LiftKey(CalcState& s) {
  WaitForWorker(s);
  std::lock_guard<std::mutex> lock(s.Lock);
  // This lift just dismisses the message: the key's UpAction is skipped, though its DownAction has
  // run. TimedMessageDone keeps a later timer call from restoring the display again. Unlike the
  // timer, this path does not clear the prefix itself.
  if (s.Mode.EntryStatus == EntryTimedMessage) {
    s.TimedMessageDone = 1;
    RestoreDisplay(s);
    return;
  }
  PressedKey(s).UpAction(s);
}

void TimedMessageExpired(CalcState& s) {
  std::lock_guard<std::mutex> lock(s.Lock);
  // Stopped before the check, so the timer also ends when a lift has already dismissed the
  // message.
  HostStopMessageTimer(s);
  if (s.TimedMessageDone) return;
  s.TimedMessageDone = 1;
  s.Mode.PrefixState = PrefixNone;
  RestoreDisplay(s);
}
