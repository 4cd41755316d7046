// Number entry: digits, radix point, sign, exponent, backspace, CLR and CLEAR ALL.
#pragma once

#include <string>

#include "calculator/calc_state.h"

// The longest number text kept while keying. Beyond it a number's value no longer changes:
// 400 integer digits are past the largest value, 400 fraction digits past the twelve that
// count or past the smallest value, and so are 400 exponent digits.
constexpr size_t kNumberTextLimit = 400;

void AppendDigits(CalcState& s, const std::u16string& text);
void AppendExponentDigits(CalcState& s, const std::u16string& text);
void KeyRadixPoint(CalcState& s);
void ChangeSign(CalcState& s);
void StartExponent(CalcState& s);
void ExponentSign(CalcState& s, const std::u16string& text);
void ExponentBackspace(CalcState& s);
void Backspace(CalcState& s);
void ClearCalculation(CalcState& s);
void ClearAll(CalcState& s);
// The one-second reminder of P/YR and BEGIN/END that ends CLEAR ALL.
void ShowPaymentMode(CalcState& s);
double ParseNumberText(const CalcState& s);

// The keyed number made the current value (1), or nothing when none is being keyed (0).
int FinishEntry(CalcState& s);
// The number being keyed emptied (ClearEntry), or set to a formatted 0 (ZeroEntry).
void ClearEntry(CalcState& s);
void ZeroEntry(CalcState& s);
// A fresh start of keying: no prefix, no expression text, no sign, point or exponent.
void ResetEntryState(CalcState& s);
