// Number entry: digits, radix point, sign, exponent, backspace, CLR and CLEAR ALL.
#pragma once

#include <string>

#include "calculator/calc_state.h"

constexpr size_t kNumberTextLimit = 300;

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
