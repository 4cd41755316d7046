// The operations the key rules name that exist only on the keypad: a digit key's digit
// turned into a register or flow number, an operator key dropping the K constant first, the
// held mantissa, and the like. Each calls the operations of the calculator, finance, cash
// flow and statistics modules; none decides a prefix state (the rules do).
#pragma once

#include "calculator/calc_state.h"
#include "calculator/registers.h"
#include "finance/tvm_keys.h"

using KeyOperation = void (*)(CalcState&);

// The TVM registers by the key's register.
template <TvmRegister R>
void StoreTvm(CalcState& s) {
  StoreTvmValue(s, R);
}
template <TvmRegister R>
void RecallTvm(CalcState& s) {
  RecallTvmValue(s, R);
}
template <TvmRegister R>
void ComputeTvm(CalcState& s) {
  ComputeTvmValue(s, R);
}

// The digit keys, by the digit of the key touched (0 for "00" and "000").
void AppendKeyDigits(CalcState& s);           // the key's text joins the number keyed
void AppendKeyExponentDigits(CalcState& s);   // ... or its exponent
void StoreKeyRegister(CalcState& s);          // STO n
void RecallKeyRegister(CalcState& s);         // RCL n
void SetKeyDisplayDigits(CalcState& s);       // DISP n
void RecallKeyFlow(CalcState& s);             // RCL CF n
void StoreKeyFlow(CalcState& s);              // STO CF n
template <StoreOp Op>
void StoreArithmeticKey(CalcState& s);        // STO + − × ÷ n
// STATS then 4..9: the statistics sum in register R.
template <int R>
void RecallSum(CalcState& s) {
  RecallStatSum(s, R);
}

// The operator keys drop the K constant before they act.
template <char16_t Op>
void OperatorKey(CalcState& s);
void OpenParenthesisKey(CalcState& s);
void CloseParenthesisKey(CalcState& s);
void ReciprocalKey(CalcState& s);
void SquareKey(CalcState& s);
void SquareRootKey(CalcState& s);
// While an exponent is keyed, + and − give its sign.
void ExponentPlus(CalcState& s);
void ExponentMinus(CalcState& s);
// RCL SHIFT + and RCL SHIFT −: one brightness step, when the value is exactly 10.
void BrighterSkin(CalcState& s);
void DarkerSkin(CalcState& s);

// The cash-flow list reviewed and corrected from RCL CF and STO CF.
void RecallFlowAmount(CalcState& s);      // RCL CF CFj: the current flow
void RecallFlowCount(CalcState& s);       // RCL SHIFT CFj: the current flow's count
void RecallNextFlow(CalcState& s);        // RCL CF +
void RecallPreviousFlow(CalcState& s);    // RCL CF −
void StoreNextFlow(CalcState& s);         // STO CF +
void StorePreviousFlow(CalcState& s);     // STO CF −
void MarkFlowTens(CalcState& s);          // "." in RCL CF and STO CF: the next digit means 10..19
void ForgetFlowTens(CalcState& s);        // entering RCL or STO forgets a pending "."

// OFF and RCL SHIFT OFF (the calculator reset when the value is 10, else close).
void CloseCalculator(CalcState& s);
void ResetOrClose(CalcState& s);

// The lift of = while the 12 mantissa digits show: they stay for a second more (the
// one-second timer ends the hold; keys touched meanwhile act after it).
void HoldMantissa(CalcState& s);
