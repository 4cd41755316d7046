// The keypad's own small operations: digits by key, operators without the constant, the
// cash-flow review steps, OFF, and the held mantissa.
#include "keypad/key_functions.h"

#include <string>

#include "calculator/display_settings.h"
#include "calculator/evaluation.h"
#include "calculator/functions.h"
#include "calculator/host.h"
#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/resets.h"
#include "calculator/result.h"
#include "calculator/text.h"
#include "cash_flows/cash_flow_list.h"
#include "keypad/key_table.h"

namespace {

// Adapts key presses to the calculator and cash-flow operations, whose arguments come from the
// state and the key last touched. The digit handlers look that key up by PressedRow and
// PressedColumn, so a touch must have recorded them first. The flow handlers select or step the
// current flow before they recall or store it. Operator handlers switch the constant off and then
// pass the work on.
std::u16string PressedText(const CalcState& s) {
  return std::u16string(KeyTable[s.PressedRow * kKeyColumns + s.PressedColumn].KeyText);
}

// The digit a digit key stands for: "00" and "000" count as 0.
int PressedDigit(const CalcState& s) {
  const std::u16string text = PressedText(s);
  // The result stays within 0..9 whatever the key: "7" gives 7, while a longer text or a single
  // character that is no digit gives 0.
  return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9' ? text[0] - u'0' : 0;
}

void DropConstant(CalcState& s) { s.Constant.Mode = ConstantOff; }

}  // namespace

void AppendKeyDigits(CalcState& s) { AppendDigits(s, PressedText(s)); }

void AppendKeyExponentDigits(CalcState& s) { AppendExponentDigits(s, PressedText(s)); }

void StoreKeyRegister(CalcState& s) {
  StoreRegister(s, PressedDigit(s));
  RefreshDisplayLine(s);
}

void RecallKeyRegister(CalcState& s) {
  // Leaves the keying status first, so the recalled value does not pass for a number still being
  // keyed.
  s.Mode.EntryStatus = EntryFinal;
  RecallRegister(s, PressedDigit(s));
  RefreshDisplayLine(s);
}

void SetKeyDisplayDigits(CalcState& s) { SetDisplayDigits(s, PressedDigit(s)); }

void RecallKeyFlow(CalcState& s) {
  // A pending "." from MarkFlowTens counts here: "." and then 3 selects flow 13, and 3 alone
  // selects flow 3.
  SelectFlow(s, PressedDigit(s));
  RecallFlowAmount(s);
}

void StoreKeyFlow(CalcState& s) {
  SelectFlow(s, PressedDigit(s));
  StoreCashFlowAt(s);
}

template <StoreOp Op>
void StoreArithmeticKey(CalcState& s) {
  StoreArithmetic(s, PressedDigit(s), Op);
}
// The template's body is in this file and the header only declares it, so each operation a key
// rule names needs its instantiation here, or the program does not link.
template void StoreArithmeticKey<StoreOp::Add>(CalcState&);
template void StoreArithmeticKey<StoreOp::Subtract>(CalcState&);
template void StoreArithmeticKey<StoreOp::Multiply>(CalcState&);
template void StoreArithmeticKey<StoreOp::Divide>(CalcState&);

template <char16_t Op>
void OperatorKey(CalcState& s) {
  DropConstant(s);
  ApplyOperator(s, Op);
}
template void OperatorKey<u'+'>(CalcState&);
template void OperatorKey<kMinus>(CalcState&);
template void OperatorKey<kTimes>(CalcState&);
template void OperatorKey<kDivide>(CalcState&);
template void OperatorKey<u'^'>(CalcState&);

void OpenParenthesisKey(CalcState& s) {
  DropConstant(s);
  OpenParenthesis(s);
}

void CloseParenthesisKey(CalcState& s) {
  DropConstant(s);
  CloseParenthesis(s);
}

void ReciprocalKey(CalcState& s) {
  DropConstant(s);
  Reciprocal(s);
}

void SquareKey(CalcState& s) {
  DropConstant(s);
  Square(s);
}

void SquareRootKey(CalcState& s) {
  DropConstant(s);
  SquareRoot(s);
}

void ExponentPlus(CalcState& s) { ExponentSign(s, u"+"); }
// The sign passed on is U+2212, the minus of the display, not the ASCII hyphen.
void ExponentMinus(CalcState& s) { ExponentSign(s, u"\u2212"); }

void BrighterSkin(CalcState& s) { AdjustSkinBrightness(s, true); }
void DarkerSkin(CalcState& s) { AdjustSkinBrightness(s, false); }

void RecallFlowAmount(CalcState& s) {
  s.Mode.EntryStatus = EntryFinal;
  RecallCashFlow(s, FlowForm::Amount);
}

void RecallFlowCount(CalcState& s) {
  s.Mode.EntryStatus = EntryFinal;
  RecallCashFlow(s, FlowForm::Count);
}

void RecallNextFlow(CalcState& s) {
  StepFlow(s, 1);
  RecallFlowAmount(s);
}

void RecallPreviousFlow(CalcState& s) {
  StepFlow(s, -1);
  RecallFlowAmount(s);
}

void StoreNextFlow(CalcState& s) {
  // The step comes before the store, so the value goes into the neighbouring flow and the one
  // current until now keeps its amount.
  StepFlow(s, 1);
  StoreCashFlowAt(s);
}

void StorePreviousFlow(CalcState& s) {
  StepFlow(s, -1);
  StoreCashFlowAt(s);
}

void MarkFlowTens(CalcState& s) { s.IndexTensPending = 1; }
void ForgetFlowTens(CalcState& s) { s.IndexTensPending = 0; }

void CloseCalculator(CalcState& s) { HostCloseRequested(s); }

void ResetOrClose(CalcState& s) {
  // Pending work is completed first, so the test below sees its result: a pending 4 + 6 becomes 10
  // and resets. If completing fails, the error is shown and the calculator neither resets nor
  // closes.
  MessageCode code = CompleteCalculation(s);
  if (code != MsgNone) {
    ShowError(s, code);
  } else if (s.XValue == 10.0) {
    ResetCalculator(s);
    ShowNotice(s, MsgCalculatorReset);
  } else {
    HostCloseRequested(s);
  }
}

void HoldMantissa(CalcState& s) {
  // The hold is set only when the timer has started: while MantissaHeld is set, touches and lifts
  // are queued, and it is the timer's end that lets them act.
  if (HostStartSecondTimer(s)) {
    s.MantissaHeld = 1;
    return;
  }
  // Nothing would end a hold: the display returns at once.
  s.Mode.PrefixState = PrefixNone;
  RefreshDisplayLine(s);
}
