// Conversion between a nominal annual rate and the effective annual rate it gives when
// compounded p times a year (rates as fractions).
#pragma once

struct RateConversion {
  double Rate;  // the converted rate as a fraction, when Code is 0
  int Code;     // MsgNone, MsgInvalidInput (bad P/YR) or MsgPeriodicRate (rate <= -100%)
};

RateConversion NominalFromEffective(double e, double p);
RateConversion EffectiveFromNominal(double n, double p);
