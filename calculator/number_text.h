// Numbers as text, from the value and the display's settings alone: the twelve-digit
// display format with its grouping and radix, rounding half up on decimal text, and the
// shortest text that reads back as the same double. Nothing here reads the calculator's
// state, so the tables and the clipboard format as the display does without the keypad.
#pragma once

#include <string>

// How numbers are shown: the decimal places of DISP and the radix convention.
struct DisplayMode {
  int Digits;       // decimal places, 0..9
  bool RadixComma;  // "," as radix and "." for grouping; else the other way round
};

std::u16string FormatNumber(const DisplayMode& mode, double x);
// Decimal text of x rounded half up to d places ("-" for negatives; the point always there).
std::string RoundToPlaces(double x, int d);
std::string RoundToFirstDigit(double x, int d);
// The shortest decimal text that reads back as x ("0.1", "-1e+300").
std::string ShortestText(double x);
// The grouping and radix characters of a mode.
char16_t RadixChar(const DisplayMode& m);
char16_t GroupingChar(const DisplayMode& m);
// Writes the n integer characters of text with the grouping character between threes.
void AppendGrouped(const DisplayMode& m, std::u16string& out, std::u16string_view text, size_t n);
