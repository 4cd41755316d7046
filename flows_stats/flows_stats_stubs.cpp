// Placeholders for the cash-flow and statistics keys until their module lands.
#include "engine/key_operations.h"

void AppendCashFlow(CalcState&) {}
void StoreCashFlowCount(CalcState&) {}
void StoreCashFlowAt(CalcState&) {}
void RecallCashFlow(CalcState&, FlowForm) {}
void ComputeNpv(CalcState&) {}
void StartIrr(CalcState&) {}
void StoreGuessAndIrr(CalcState&) {}
void AddStatPoint(CalcState&) {}
void RemoveStatPoint(CalcState&) {}
void ShowMeans(CalcState&) {}
void ShowDeviations(CalcState&, bool) {}
void ShowEstimate(CalcState&, bool) {}
void ShowWeightedMean(CalcState&) {}
