// Growth, discount and annuity factors on ln(1 + i), and the limits of rates and P/YR.
#include "numeric/rate_factors.h"

#include <cmath>

namespace {

// ln(1 + i) in the accurate form, shared by both factors.
double GrowthLog(double i) {
  double w = i + 1.0;
  if (w == 1.0) return i;
  return std::log(w) * i / (w - 1.0);
}

// 10^k, exact for 0 <= k <= 22.
double ExactPowerOfTen(int k) {
  double p = 1.0;
  for (int j = 0; j < k; ++j) p *= 10.0;
  return p;
}

}  // namespace

double Log1p(double x) {
  if (x <= -1.0) return 0.0;
  return GrowthLog(x);
}

double GrowthLogOfPercent(double x, double d) {
  const double base = 100.0 * d;
  const double g = x / base;
  if (g <= -1.0) return 0.0;
  // Above -50 % the rounding of x / (100 d) costs 1 + g no more than its last digit.
  if (!(g < -0.5)) return Log1p(g);
  // x = m / 10^k with m a whole number of twelve digits; 100 d 10^k + m is then exact, and
  // so is the growth up to the one rounding of the division.
  const int k = 11 - static_cast<int>(std::floor(std::log10(std::fabs(x))));
  const double limit = 0x1p53;
  if (k < 0 || k > 22) return Log1p(g);
  const double scale = ExactPowerOfTen(k);
  const double whole = base * scale;
  const double m = std::nearbyint(x * scale);
  if (!(whole < limit) || !(std::fabs(m) < limit)) return Log1p(g);
  const double rest = whole + m;
  if (!(rest > 0)) return Log1p(g);
  return std::log(rest / whole);
}

RateFactors RateFactors::Nominal(double iyr, double perYear) {
  RateFactors f(iyr / perYear);
  if (f.i_ != 0 && !(f.i_ <= -1.0)) f.log_ = GrowthLogOfPercent(iyr, perYear);
  return f;
}

RateFactors::RateFactors(double r) : i_(r * 0.01), log_(0.0) {
  if (i_ != 0 && !(i_ <= -1.0)) log_ = GrowthLog(i_);
}

double RateFactors::Annuity(double n) const {
  if (i_ == 0) return n;
  if (i_ <= -1.0) return 1e300;
  // 1 - e^-x as -expm1(-x): the difference of two numbers near 1 keeps only the digits of x
  // above the sixteenth decimal, half of them at 1e-10 % a month, none below 1e-16.
  return -std::expm1(-(log_ * n)) / i_;
}

double RateFactors::Accumulation(double n) const {
  if (i_ == 0) return n;
  if (i_ <= -1.0) return 1e300;
  return std::expm1(log_ * n) / i_;
}

double RateFactors::Discount(double n) const {
  if (i_ == 0 || n == 0) return 1.0;
  if (i_ <= -1.0) return 1e300;
  return std::exp(-(log_ * n));
}

bool RateFactors::FactorsFinite(double periods) const {
  if (!(periods >= 0 && periods < 1e8)) return false;
  if (i_ <= -1.0) return true;  // both are 1e300
  // Only a negative rate makes them grow: with x = -ln(1 + i) n, (1 + i)^-n = e^x, and
  // a(n, i) = expm1(x) / |i| <= 2n e^x because |i| >= min(1, |ln(1 + i)|) / 2. Below x = 690
  // both stay far under the largest double (1.8e308) for n under 1e8.
  return log_ * periods >= -690.0;  // false for a rate that is not a number
}

bool RateInRange(double r) { return r > kRateLimit && r < 2000.0; }

bool PaymentsPerYearValid(double p) { return p >= 1.0 && p <= 999.0 && p == std::floor(p); }
