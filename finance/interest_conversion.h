// NOM% and EFF%: the nominal annual rate (the I/YR register) and the effective annual rate
// it gives when compounded P/YR times a year, and the conversion between them.
#pragma once

#include "calculator/calc_state.h"
#include "calculator/messages.h"

struct RateConversion {
  double Rate;  // the converted rate as a fraction, when Code is 0
  MessageCode Code;  // MsgNone, MsgInvalidInput (bad P/YR) or MsgPeriodicRate (rate <= -100%)
};

// NOM% from EFF% and EFF% from NOM%, the rate given in percent as the register holds it,
// compounded p times a year.
RateConversion NominalFromEffective(double effPercent, double p);
RateConversion EffectiveFromNominal(double nomPercent, double p);

// The keys: store the value (SHIFT), show the register (RCL SHIFT), or compute it from the
// other rate (SHIFT right after a financial result). The keypad sets PrefixFinancial after.
void StoreNominalRate(CalcState& s);
void ShowNominalRate(CalcState& s);
void ComputeNominalRate(CalcState& s);
void StoreEffectiveRate(CalcState& s);
void ShowEffectiveRate(CalcState& s);
void ComputeEffectiveRate(CalcState& s);
