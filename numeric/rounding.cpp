// Twelve-digit rounding and the ±1e300 range of every result.
#include "numeric/rounding.h"

#include <cmath>

double NormalizeResult(double x) {
  if (std::isnan(x) || x == INFINITY) return 1e300;
  if (x == -INFINITY) return -1e300;
  if (x == 0) return 0.0;
  if (x > 1e300) return 1e300;
  if (x < -1e300) return -1e300;
  double a = std::fabs(x);
  if (a < 1e-300) return 0.0;
  double e = std::floor(std::log10(a));
  if (e <= -300) return 0.0;
  double places = (12 - e) - 1;
  double sign = x < 0 ? -1.0 : 1.0;
  if (places < 300 && places > -300) {
    double t = std::pow(10.0, places);
    return (std::floor(t * a + 0.5) / t) * sign;
  }
  return a * sign;
}

double KeepInRange(double x) { return std::isfinite(x) && std::fabs(x) <= 1e300 ? x : NormalizeResult(x); }
