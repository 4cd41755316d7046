// Sums and differences with the rounding noise below the twelfth digit removed: the result
// is printed to the digits the larger operand can carry and read back.
#include "numeric/rounded_sum.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

double RoundedCombination(double a, double b, double s) {
  if (s == 0) return 0;
  // An overflowed or undefined sum has no digits to clean; the caller's normalizing turns
  // it into the largest value. (1e300 squared in the statistics sums gets here.)
  if (!std::isfinite(s)) return s;
  double m = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
  // Truncation toward zero, not floor: the documented behaviour below 1 depends on it.
  int e1 = static_cast<int>(std::log10(m));
  int e2 = static_cast<int>(std::log10(std::fabs(s)));
  if (e1 - e2 > 12) return 0;
  int places = e2 - e1 + 12;
  if (places < 0) places = 0;  // e2 can exceed e1 by at most one, so this never bites
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", places, s);
  return std::strtod(buffer, nullptr);
}

}  // namespace

double AddRounded(double a, double b) { return RoundedCombination(a, b, a + b); }

double SubtractRounded(double a, double b) { return RoundedCombination(a, b, a - b); }
