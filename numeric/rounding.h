// Twelve-digit rounding of results and the calculator's range of ±1e300: what every computed
// value passes through before it is shown or stored.
#pragma once

// Rounds to 12 significant digits (halves away from zero), clamps to ±1e300, sends tiny
// values to 0 and NaN/∞ to the largest value of their sign (NaN counts as positive).
double NormalizeResult(double x);
// A result the formulas leave unrounded, kept inside the calculator's range: unchanged
// when finite and within ±1e300, else as NormalizeResult clamps it. Extreme inputs can
// overflow those formulas, and an infinite value must never become the current value.
double KeepInRange(double x);
