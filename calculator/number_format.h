// Number display formatting: display modes, grouping, the display line and the mantissa view.
#pragma once

#include <string>

#include "calculator/calc_state.h"

// How numbers are shown: the decimal places of DISP and the radix convention.
struct DisplayMode {
  int Digits;       // decimal places, 0..9
  bool RadixComma;  // "," as radix and "." for grouping; else the other way round
};
DisplayMode DisplayModeOf(const CalcState& s);

std::u16string FormatNumber(const DisplayMode& mode, double x);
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
