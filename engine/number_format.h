// Number display formatting: display modes, grouping, the display line and the mantissa view.
#pragma once

#include <string>

#include "engine/calc_state.h"

std::u16string FormatNumber(const CalcState& s, double x);
std::u16string FormatKeyedNumber(const CalcState& s);
void RefreshDisplayLine(CalcState& s);
void ShowMantissa(CalcState& s);
void SetDisplayDigits(CalcState& s, int n);
void ToggleRadix(CalcState& s);
// Decimal text of x rounded half up to d places ("-" for negatives; the point always there).
std::string RoundToPlaces(double x, int d);
std::string RoundToFirstDigit(double x, int d);

constexpr size_t kDisplayLineLimit = 18;  // characters shown before "..." shortening
