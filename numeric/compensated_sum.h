// A running sum that keeps the rounding error of its additions (Neumaier's compensated
// summation): Value + Compensation holds the sum of the terms to about twice the precision
// of a double, whatever their order and signs.
#pragma once

#include <cmath>

struct CompensatedSum {
  double Value = 0.0;
  double Compensation = 0.0;  // what the additions to Value rounded away

  void Add(double term) {
    const double t = Value + term;
    Compensation += std::fabs(Value) >= std::fabs(term) ? (Value - t) + term : (term - t) + Value;
    Value = t;
  }
  // The sum in the widest floating type at hand, for a difference that cancels.
  long double Total() const { return static_cast<long double>(Value) + Compensation; }
};
