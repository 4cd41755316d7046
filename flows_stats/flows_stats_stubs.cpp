// Placeholders for NPV and IRR/YR until they land on the root finder.
#include "engine/key_operations.h"

void ComputeNpv(CalcState&) {}
void StartIrr(CalcState&) {}
void StoreGuessAndIrr(CalcState&) {}
