// The growth, discount and annuity factors that every rate formula shares (time value of
// money, amortization, NPV, IRR, interest conversion), and the limits a rate must keep.
#pragma once

// A periodic rate at or below −100 % has no meaning: money would vanish or turn negative.
constexpr double kRateLimit = -100.0;

// ln(1 + x), accurate for tiny x; 0 for x <= -1.
double Log1p(double x);

// ln(1 + x / (100 d)), the growth of one period at x percent over d periods (d = 1: x is
// the rate of the period itself). x is read as the twelve-digit decimal that every register
// and keyed value holds: near -100 %, 1 + x / (100 d) is the difference of two nearly equal
// numbers, and the double nearest x is off by half a unit in its sixteenth digit, which
// there is the fifth or sixth digit of the difference. 0 for rates at or below -100 %.
double GrowthLogOfPercent(double x, double d);

// The factors at one periodic rate r in percent (i = r / 100), with ln(1 + i) worked out
// once: a formula takes several at the same rate, and a rate search evaluates its function
// hundreds of times, where the logarithm is as dear as a factor itself.
class RateFactors {
 public:
  explicit RateFactors(double r);
  // The factors of the rate I/YR ÷ P/YR as the registers hold it, with ln(1 + i) from the
  // decimal digits of I/YR (GrowthLogOfPercent), so that a rate near -100 % keeps them.
  static RateFactors Nominal(double iyr, double perYear);
  // a(n, i) = (1 - (1 + i)^-n) / i (n when i is 0, 1e300 when i <= -1). Formed with
  // expm1, so a tiny rate keeps every digit instead of losing them in 1 - (1 + i)^-n.
  double Annuity(double n) const;
  // s(n, i) = ((1 + i)^n - 1) / i, the growth of an annuity: n when i is 0, 1e300 when
  // i <= -1, formed with expm1 for the same reason.
  double Accumulation(double n) const;
  // (1 + i)^-n; exactly 1 when i or n is 0, 1e300 when i <= -1.
  double Discount(double n) const;
  // Whether a(n, i) and (1 + i)^-n are surely finite for every 0 <= n <= periods, so that a
  // zero amount times them is zero: false for rates far enough below 0 that they overflow,
  // for a rate that is not a number, and for periods outside 0..1e8.
  bool FactorsFinite(double periods) const;

 private:
  double i_;    // r / 100
  double log_;  // ln(1 + i) when i > -1 and i != 0
};

// The periodic rates a search may answer: -100 < r < 2000.
bool RateInRange(double r);

// P/YR as the calculator stores it: a whole number from 1 to 999. Anything else can only
// come from a damaged state file, and every formula refuses it.
bool PaymentsPerYearValid(double p);
