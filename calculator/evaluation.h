// Chain arithmetic left to right with parentheses, "=", the K constant and the expression text.
#pragma once

#include <string>

#include "calculator/calc_state.h"
#include "calculator/messages.h"

constexpr size_t kExpressionLimit = 300;

void ApplyOperator(CalcState& s, char16_t op);
void OpenParenthesis(CalcState& s);
void CloseParenthesis(CalcState& s);
void Equals(CalcState& s);
void ConstantKey(CalcState& s);
void ConstantEquals(CalcState& s);
MessageCode EvaluateStep(CalcState& s);
MessageCode CompleteCalculation(CalcState& s);
// The operand fetch of most operations: the whole pending calculation completed, or its
// error shown (false) so the operation does nothing more.
bool CompleteOrShowError(CalcState& s);
// a op x through the rounded sums and NormalizeResult; returns a MessageCode.
MessageCode ApplyArithmetic(double a, char16_t op, double x, double& result);
double ConstantValue(const CalcState& s);
void RebuildExpressionText(CalcState& s);
bool AppendOperandText(CalcState& s, double v);
bool AppendOperatorText(CalcState& s, char16_t c);
void TrimLastOperand(CalcState& s);
void TrimInnermostLevel(CalcState& s);
// The current operand: XValue once final, else the keyed text parsed.
double CurrentOperand(const CalcState& s);
bool IsArithmeticOperator(char16_t c);
// Characters of a formatted operand in the expression text: digits, ",", ".", "E", "−".
bool IsNumberCharacter(char16_t c);

// True while an algebraic operation is pending.
bool CalculationPending(const CalcState& s);
// The INPUT key: completes the calculation and keeps the value for a two-value operation.
void InputKey(CalcState& s);
