// Sums and differences with the rounding noise below the twelfth digit removed: the result
// is rounded to the digits the larger operand can carry.
#include "numeric/rounded_sum.h"

#include <charconv>
#include <cmath>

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
  // The digits printf's %.*e gives, read back: std::to_chars with a precision rounds
  // exactly as printf does and std::from_chars reads as strtod does, without the locale
  // and format-string work of either.
  char buffer[64];
  const std::to_chars_result printed = std::to_chars(buffer, buffer + sizeof buffer, s, std::chars_format::scientific, places);
  double v = 0;
  std::from_chars(buffer, printed.ptr, v);
  return v;
}

}  // namespace

double AddRounded(double a, double b) { return RoundedCombination(a, b, a + b); }

double SubtractRounded(double a, double b) { return RoundedCombination(a, b, a - b); }
