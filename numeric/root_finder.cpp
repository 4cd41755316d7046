// The one root finder of the rate searches: bracket expansion and scan, start pair, then a
// main loop of Brent runs, limited secant steps, and flat and parabola recovery steps.
#include "numeric/root_finder.h"

#include <cmath>

namespace {

constexpr double kRateFloor = -100.0;          // no bracket search uses a rate at or below it
constexpr double kIntervalRelative = 6e-12;
constexpr double kIntervalAbsolute = 5e-13;
constexpr double kFlatness = 3e-12;
constexpr double kSecantLimit = 95.53;         // also the first flat-step factor
constexpr double kFlatBack = -0.5;             // the other flat-step factor
constexpr int kFlatSeriesLength = 20;          // the 20th request of a series gives up
constexpr int kParabolaSeriesLength = 3;       // the 3rd request of a series gives up
constexpr double kParabolaCloseness = 3e-12;
constexpr int kBrentIterations = 500;
constexpr double kExpansionFactor = 1.6;
constexpr int kExpansionRounds = 100;
constexpr double kScanOffset = 1.6;
constexpr double kScanStep = 16.0;
constexpr int kScanRounds = 100;
constexpr double kFallbackOffset = 0.1;
// Every step of the main loop either converges, gives up or moves the pair, and the series
// limits stop the loops without progress; this cap only guards against a function so
// irregular that accepted secant steps never settle, so the worker always ends.
constexpr int kMainLoopGuard = 100000;

struct Pair {
  double X0;
  double X1;
};

// Widens [x, x + 1] towards the smaller magnitude until f changes sign.
bool ExpandBracket(const RateFunction& f, double x, Pair& out) {
  double x1 = x;
  double x2 = x + 1.0;
  double y1 = f(x1);
  double y2 = f(x2);
  for (int round = 0; round < kExpansionRounds; ++round) {
    if (!(y1 * y2 > 0)) break;
    if (!(x1 > kRateFloor)) return false;
    if (!(x2 > kRateFloor)) break;
    if (std::fabs(y1) < std::fabs(y2)) {
      x1 = x1 + kExpansionFactor * (x1 - x2);
      y1 = f(x1);
    } else {
      x2 = x2 + kExpansionFactor * (x2 - x1);
      y2 = f(x2);
    }
  }
  if (x1 > kRateFloor && x2 > kRateFloor && y1 * y2 <= 0) {
    out = {x1, x2};
    return true;
  }
  return false;
}

// Probes alternately below and above x, 16 further out each time, for a sign change.
bool ScanBracket(const RateFunction& f, double x, Pair& out) {
  double a = x;
  double b = x + kScanOffset;
  double step = -kScanStep;
  double fa = f(a);
  double fb = f(b);
  if (!(a > kRateFloor)) return false;
  for (int round = 0; b > kRateFloor && fa * fb > 0 && round < kScanRounds; ++round) {
    double c = ((a - b) + step) + b;
    a = b;
    b = c;
    step = -step;
    fa = fb;  // f is pure: the new a is the old b
    fb = f(b);
    if (a <= kRateFloor) break;
  }
  if (a > kRateFloor && b > kRateFloor && fa * fb <= 0) {
    out = {a, b};
    return true;
  }
  return false;
}

double IntervalTolerance(double b) { return std::fabs(b) * kIntervalRelative + kIntervalAbsolute; }

// Brent's method on the bracket A, B. Converges only on |f(b)| <= tolerance (the bracket
// width alone never stops it); A and B follow its a and b however it ends.
bool BrentSearch(const RateFunction& f, double& A, double& B) {
  double a = A;
  double b = B;
  double fa = f(a);
  double fb = f(b);
  double c = b;
  double fc = fb;
  double d = 0.0;
  double e = 0.0;
  for (int iteration = 0; iteration < kBrentIterations; ++iteration) {
    if (fb * fc > 0) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    if (!(std::fabs(fb) > kRootTolerance)) {
      A = a;
      B = b;
      return true;
    }
    double tol1 = IntervalTolerance(b);
    double xm = (c - b) * 0.5;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      double s = fb / fa;
      double p;
      double q;
      if (a == c) {
        p = 2.0 * xm * s;
        q = 1.0 - s;
      } else {
        q = fa / fc;
        double r = fb / fc;
        p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
        q = (q - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      double min1 = 3.0 * xm * q - std::fabs(tol1 * q);
      double min2 = std::fabs(e * q);
      if (2.0 * p < (min1 < min2 ? min1 : min2)) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    if (std::fabs(d) > tol1) {
      b += d;
    } else {
      b += xm >= 0 ? std::fabs(tol1) : -std::fabs(tol1);
    }
    if (!std::isfinite(b)) break;  // see the main loop
    fb = f(b);
  }
  A = a;
  B = b;
  return false;
}

// The working values of one search that outlive a single step.
struct Series {
  bool Flat = false;        // a flat-step series is running
  double FlatFactor = kSecantLimit;
  int FlatCount = 0;
  bool Parabola = false;    // a parabola-step series is running
  int ParabolaCount = 0;
};

// Jumps out of a stretch where f does not change, alternately far ahead and back.
bool FlatStep(Series& series, double& A, double& B) {
  if (series.Flat) {
    if (++series.FlatCount >= kFlatSeriesLength) return true;
    series.FlatFactor = series.FlatFactor == kSecantLimit ? kFlatBack : kSecantLimit;
  } else {
    series.Flat = true;
    series.FlatCount = 1;
    series.FlatFactor = kSecantLimit;
  }
  double oldA = A;
  A = B;
  B = B + (B - oldA) * series.FlatFactor;
  return false;
}

// Moves A to the vertex of the parabola through A, Z and B when a secant step did not help.
bool ParabolaStep(const RateFunction& f, Series& series, double& A, double Z, double fZ,
                  double& B, double fB) {
  if (series.Parabola) {
    if (++series.ParabolaCount >= kParabolaSeriesLength) {
      B = A;
      return true;
    }
  } else {
    series.Parabola = true;
    series.ParabolaCount = 1;
  }
  double fA = f(A);  // the stored value of A may belong to an older A
  double den = (fZ - fB) * (Z - A) - (fZ - fA) * (Z - B);
  double V = Z;
  if (den != 0) {
    double za = Z - A;
    double zb = Z - B;
    V = Z - 0.5 * ((fZ - fB) * za * za - (fZ - fA) * zb * zb) / den;
  }
  A = V;
  if (std::fabs(V - B) > kParabolaCloseness) return false;
  B = V;
  return true;
}

bool Interrupted(const std::atomic<int>& interrupt) {
  return interrupt.load(std::memory_order_relaxed) != 0;
}

}  // namespace

double SearchValue(double v) {
  if (std::isfinite(v)) return v;
  return v < 0 ? -kNoNumber : kNoNumber;
}

bool SignChangesBeside(RateFunction f, double r) {
  const double v = SearchValue(f(r));
  if (v == 0) return true;
  for (double beside : {std::nextafter(r, -INFINITY), std::nextafter(r, INFINITY)}) {
    const double w = SearchValue(f(beside));
    if (w == 0 || (w < 0) != (v < 0)) return true;
  }
  return false;
}

RootResult RootInBracket(RateFunction rateFunction, double a, double b) {
  const auto read = [rateFunction](double r) { return SearchValue(rateFunction(r)); };
  const RateFunction f(read);
  double A = a;
  double B = b;
  BrentSearch(f, A, B);
  if (std::isfinite(B) && std::fabs(f(B)) <= kRootTolerance) return {B, RootStatus::Found};
  // Where the function changes by more than the tolerance from one double to the next (a
  // root a millionth of a percent above -100 %), no rate brings it within the tolerance:
  // halving the bracket down to two neighbouring doubles finds the rate as closely as a
  // double can hold it.
  double low = a;
  double high = b;
  const bool lowNegative = f(low) < 0;
  for (int step = 0; step < 2200 && std::nextafter(low, high) != high; ++step) {
    const double middle = low + (high - low) / 2;
    if (middle == low || middle == high) break;
    const double v = f(middle);
    if (v == 0) return {middle, RootStatus::Found};
    ((v < 0) == lowNegative ? low : high) = middle;
  }
  const double best = std::fabs(f(low)) <= std::fabs(f(high)) ? low : high;
  return {best, SignChangesBeside(rateFunction, best) ? RootStatus::Found : RootStatus::NotFound};
}

RootResult RootFind(RateFunction rateFunction, double start, const std::atomic<int>& interrupt) {
  const auto read = [rateFunction](double r) { return SearchValue(rateFunction(r)); };
  const RateFunction f(read);
  Pair pair{start, start};
  if (!ExpandBracket(f, start, pair) && !ScanBracket(f, start, pair)) {
    pair = {start, start + kFallbackOffset};
  }

  // The start pair: B is the better of the two points; a tie keeps the start as B.
  double x0 = pair.X0;
  double q = pair.X1;
  if (q == x0) q = x0 == 0 ? 0.01 : 0.99 * x0;
  double A;
  double B;
  double fq = f(q);
  double f0 = f(x0);
  double fa;
  double fb;
  if (std::fabs(f0) > std::fabs(fq)) {
    A = x0;
    B = q;
    fa = f0;
    fb = fq;
  } else {
    A = q;
    B = x0;
    fa = fq;
    fb = f0;
  }

  Series series;
  bool done = Interrupted(interrupt);
  for (int step = 0; !done && step < kMainLoopGuard; ++step) {
    if (!(std::fabs(fb) > kRootTolerance)) break;
    if (std::fabs((B - A) * 0.5) < IntervalTolerance(B)) break;
    if (fb * fa < 0) {
      done = BrentSearch(f, A, B);
      fb = f(B);
    } else if (std::fabs(fb - fa) <= std::fabs(fb) * kFlatness) {
      series.Parabola = false;
      done = FlatStep(series, A, B);
      fb = f(B);
    } else {
      double h = ((A - B) * fb) / (fb - fa);
      double limit = std::fabs(A - B) * kSecantLimit;
      if (std::fabs(h) > limit) h = limit;  // the limited step always goes up
      double Z = h + B;
      double fz = f(Z);
      if (fb * fz >= 0 && std::fabs(fz) >= std::fabs(fb)) {
        series.Flat = false;
        done = ParabolaStep(f, series, A, Z, fz, B, fb);
        fb = f(B);
      } else {
        fa = fb;
        A = B;
        B = Z;
        fb = fz;
        series.Parabola = false;
      }
    }
    if (Interrupted(interrupt)) break;
    // A step past the largest double leaves nothing to search: every later step is infinite
    // or no number, and the functions' stand-in for that (1e300) would feign a sign change
    // that Brent's runs chase for the whole step budget, tens of millions of calls.
    if (!std::isfinite(B)) break;
  }

  double v = f(B);
  RootStatus status = Interrupted(interrupt) ? RootStatus::Interrupted
               : std::isfinite(B) && std::fabs(v) <= kRootTolerance ? RootStatus::Found
                                                                    : RootStatus::NotFound;
  return {B, status};
}
