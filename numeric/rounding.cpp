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
  // 10^n for n from -301 to 301 exactly as std::pow gives them, so the rounding below is
  // the one it always was, without a pow call for every result.
  struct PowersOfTen {
    double Of[603];
    PowersOfTen() {
      for (int n = -301; n <= 301; ++n) Of[n + 301] = std::pow(10.0, n);
    }
  };
  static const PowersOfTen kPowers;
  auto pow10 = [](int n) { return kPowers.Of[n + 301]; };
  // The decade of a, floor(log10(a)): counted from the binary exponent, and taken from
  // log10 itself only next to a power of ten, where its rounding could decide.
  int decade = static_cast<int>(std::floor(std::ilogb(a) * 0.30102999566398120));
  while (decade > -301 && a < pow10(decade)) --decade;
  while (decade < 300 && a >= pow10(decade + 1)) ++decade;
  double e = decade;
  if (!(a >= pow10(decade) * (1 + 1e-9) && a <= pow10(decade + 1) * (1 - 1e-9))) e = std::floor(std::log10(a));
  if (e <= -300) return 0.0;
  double places = (12 - e) - 1;
  double sign = x < 0 ? -1.0 : 1.0;
  if (places < 300 && places > -300) {
    double t = pow10(static_cast<int>(places));
    return (std::floor(t * a + 0.5) / t) * sign;
  }
  return a * sign;
}

double KeepInRange(double x) { return std::isfinite(x) && std::fabs(x) <= 1e300 ? x : NormalizeResult(x); }
