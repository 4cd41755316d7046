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

}  // namespace

double Log1p(double x) {
  if (x <= -1.0) return 0.0;
  return GrowthLog(x);
}

double AnnuityFactor(double r, double n) {
  double i = r * 0.01;
  if (i == 0) return n;
  if (i <= -1.0) return 1e300;
  double L = GrowthLog(i);
  // 1 - e^-x as -expm1(-x): the difference of two numbers near 1 keeps only the digits of x
  // above the sixteenth decimal, half of them at 1e-10 % a month, none below 1e-16.
  return -std::expm1(-(L * n)) / i;
}

double AccumulationFactor(double r, double n) {
  double i = r * 0.01;
  if (i == 0) return n;
  if (i <= -1.0) return 1e300;
  return std::expm1(GrowthLog(i) * n) / i;
}

double DiscountFactor(double r, double n) {
  double i = r * 0.01;
  if (i == 0 || n == 0) return 1.0;
  if (i <= -1.0) return 1e300;
  double L = GrowthLog(i);
  return std::exp(-(L * n));
}

bool RateInRange(double r) { return r > kRateLimit && r < 2000.0; }

bool PaymentsPerYearValid(double p) { return p >= 1.0 && p <= 999.0 && p == std::floor(p); }
