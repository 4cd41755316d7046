// Number display formatting of the calculator: its display mode, the keyed number, the
// display line and the mantissa view.
#pragma once

#include <string>

#include "calculator/calc_state.h"
#include "calculator/number_text.h"

DisplayMode DisplayModeOf(const CalcState& s);
std::u16string FormatNumber(const CalcState& s, double x);
std::u16string FormatKeyedNumber(const CalcState& s);
void RefreshDisplayLine(CalcState& s);
void ShowMantissa(CalcState& s);
void SetDisplayDigits(CalcState& s, int n);
void ToggleRadix(CalcState& s);

constexpr size_t kDisplayLineLimit = 18;  // characters shown before "..." shortening
