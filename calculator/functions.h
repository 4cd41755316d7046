// One-number functions, RND, percent and SWAP.
#pragma once

#include "calculator/calc_state.h"
#include "calculator/number_text.h"

void Reciprocal(CalcState& s);
void Square(CalcState& s);
void SquareRoot(CalcState& s);
void NaturalLog(CalcState& s);
void Exponential(CalcState& s);
void Factorial(CalcState& s);
void RoundKey(CalcState& s);
// x rounded to the places the display shows it with (what RND keeps).
double RoundToDisplay(const CalcState& s, double x);
double RoundToDisplay(const DisplayMode& mode, double x);
void Percent(CalcState& s);
void Swap(CalcState& s);
double Gamma(double v);
