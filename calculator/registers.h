// Storage registers R0..R9, the memory register and the STATS recall of the sums.
#pragma once

#include "calculator/calc_state.h"

enum class StoreOp { Add, Subtract, Multiply, Divide };

void StoreRegister(CalcState& s, int index);
void RecallRegister(CalcState& s, int index);
void StoreArithmetic(CalcState& s, int index, StoreOp op);
void StoreToMemory(CalcState& s);
void RecallMemory(CalcState& s);
void AddToMemory(CalcState& s);
void RecallStatSum(CalcState& s, int index);
