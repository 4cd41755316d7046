// One-number functions, RND, percent and SWAP.
#pragma once

#include "engine/calc_state.h"

// Works on the calculator state in place, except for RoundToDisplay, which just reads it, and
// Gamma, which needs no state; both return their result.
void Reciprocal(CalcState& s);
void Square(CalcState& s);
void SquareRoot(CalcState& s);
void NaturalLog(CalcState& s);
void Exponential(CalcState& s);
void Factorial(CalcState& s);
void RoundKey(CalcState& s);
double RoundToDisplay(const CalcState& s, double x);
void Percent(CalcState& s);
void Swap(CalcState& s);
double Gamma(double v);
