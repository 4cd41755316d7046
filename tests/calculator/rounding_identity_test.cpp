// The roundings done with arithmetic give bit for bit what the old roundings gave, which
// printed each number and read it back; those old bodies are kept here as the reference.
// Millions of values: random bit patterns over the whole range, random calculator-sized
// amounts, short decimals and their neighbours one unit in the last place away, exact
// halfway cases at every decimal place, the powers of ten, the limits of the range,
// subnormals, zeros of both signs, infinities and NaN.
// KALVEX_ROUNDING_VALUES sets how many random values each check draws (default 1,000,000).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calculator/calc_state.h"
#include "calculator/functions.h"
#include "calculator/number_format.h"
#include "calculator/result.h"
#include "numeric/rounded_sum.h"

namespace {

// ---- The old bodies, as they were. ----

double OldNormalizeResult(double x) {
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

double OldRoundedCombination(double a, double b, double s) {
  if (s == 0) return 0;
  if (!std::isfinite(s)) return s;
  double m = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
  int e1 = static_cast<int>(std::log10(m));
  int e2 = static_cast<int>(std::log10(std::fabs(s)));
  if (e1 - e2 > 12) return 0;
  int places = e2 - e1 + 12;
  if (places < 0) places = 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", places, s);
  return std::strtod(buffer, nullptr);
}

double OldRoundToDisplay(const CalcState& s, double x) {
  double a = std::fabs(x);
  if (!(a < 1e12)) return KeepInRange(x);
  if (a < 5e-12) return 0;
  std::u16string t = FormatNumber(s, a);
  char16_t radix = s.Mode.RadixComma ? u',' : u'.';
  std::string plain;
  int places = -1;
  for (char16_t c : t) {
    if (c == radix) {
      plain.push_back('.');
      places = 0;
    } else if (c >= u'0' && c <= u'9') {
      if (places >= s.Mode.DisplayDigits) break;
      plain.push_back(static_cast<char>(c));
      if (places >= 0) ++places;
    }
  }
  double v = std::strtod(plain.c_str(), nullptr);
  return x < 0 ? -v : v;
}

// ---- The values. ----

size_t RandomCount() {
  const char* text = std::getenv("KALVEX_ROUNDING_VALUES");
  const long n = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
  return n > 0 ? static_cast<size_t>(n) : 1000000;
}

std::vector<double> EdgeValues() {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> v{0.0,
                        -0.0,
                        kInf,
                        -kInf,
                        std::numeric_limits<double>::quiet_NaN(),
                        -std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::min(),
                        std::numeric_limits<double>::denorm_min(),
                        1e300,
                        1e-300,
                        5e-12,
                        1e12,
                        0.5,
                        2.0 / 3};
  // Neighbours within a few units in the last place.
  auto around = [&v](double x) {
    double up = x, down = x;
    for (int i = 0; i < 4; ++i) {
      up = std::nextafter(up, INFINITY);
      down = std::nextafter(down, -INFINITY);
      v.push_back(up);
      v.push_back(down);
    }
    v.push_back(x);
  };
  for (int k = -320; k <= 308; ++k) around(std::pow(10.0, k));  // powers of ten, the limits
  for (double x : {1e300, 1e-300, 5e-12, 1e12, 5e-301, 2.2250738585072014e-308, 1.7976931348623157e308}) around(x);
  for (int k = 0; k < 60; ++k) around(std::ldexp(1.0, -1074 + 17 * k));  // subnormals and up
  // Exact halfway cases of twelve decimals (k/8192 has thirteen) and of every display
  // place (m + 5·10^-(d+1), with its neighbours).
  for (int k = 1; k < 8192; k += 7) {
    for (double whole : {0.0, 1.0, 7.0, 123.0, 99999.0, 123456789.0}) around(whole + k / 8192.0);
  }
  for (int d = 0; d <= 12; ++d) {
    for (long long m : {0LL, 1LL, 2LL, 9LL, 15LL, 99LL, 100LL, 12345LL, 999999LL}) {
      around((m + 0.5) / std::pow(10.0, d));
      around(m / std::pow(10.0, d) + 0.05 / std::pow(10.0, d));
    }
  }
  // Amounts ending in 5 and 9s that carry, at many scales.
  for (int e = -12; e <= 12; ++e) {
    for (double m : {1.5, 2.5, 2.675, 1.005, 9.995, 9.9999999999995, 0.9999999999999, 4.4999999999995, 1.23456789012345}) {
      around(m * std::pow(10.0, e));
    }
  }
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
  return v;
}

// Random values of several shapes, reproducible.
class Draw {
 public:
  explicit Draw(uint64_t seed) : engine_(seed) {}
  double Next() {
    switch (engine_() % 5) {
      case 0:  // any bit pattern: every exponent, NaNs and infinities included
        return std::bit_cast<double>(engine_());
      case 1: {  // calculator-sized magnitudes
        std::uniform_real_distribution<double> exponent(-14, 14);
        return Signed(std::pow(10.0, exponent(engine_)));
      }
      case 2: {  // short decimals, as keyed, and the results of sums of them
        const long long digits = static_cast<long long>(engine_() % 10000000000ULL);
        return Signed(static_cast<double>(digits) / std::pow(10.0, static_cast<int>(engine_() % 13)));
      }
      case 3: {  // a short decimal one or two units in the last place away
        const long long digits = static_cast<long long>(engine_() % 100000000ULL);
        double x = static_cast<double>(digits) / std::pow(10.0, static_cast<int>(engine_() % 11));
        for (int i = static_cast<int>(engine_() % 5) - 2; i != 0; i += i > 0 ? -1 : 1) {
          x = std::nextafter(x, i > 0 ? INFINITY : -INFINITY);
        }
        return Signed(x);
      }
      default: {  // amortization-like: money amounts times a periodic rate
        std::uniform_real_distribution<double> amount(0, 1e6);
        std::uniform_real_distribution<double> rate(0, 0.02);
        return Signed(std::round(amount(engine_) * 100) / 100 * rate(engine_));
      }
    }
  }
  int Places() { return static_cast<int>(engine_() % 10); }

 private:
  double Signed(double x) { return engine_() % 2 != 0 ? -x : x; }
  std::mt19937_64 engine_;
};

// Bit for bit, except that any NaN matches any NaN: the sum of two NaNs is whichever the
// compiled addition passes on, and every NaN is treated alike downstream.
bool Same(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

// ---- The checks. ----

TEST(RoundingIdentity, RoundToDisplayAsTheTextReadBack) {
  CalcState s;
  int wrong = 0;
  auto check = [&](double x, int places, bool comma) {
    s.Mode.DisplayDigits = places;
    s.Mode.RadixComma = comma;
    const double want = OldRoundToDisplay(s, x);
    const double got = RoundToDisplay(s, x);
    if (!Same(want, got) && ++wrong <= 20) {
      ADD_FAILURE() << "RoundToDisplay(" << std::hexfloat << x << ", " << places << " places) = " << got << ", was "
                    << want;
    }
  };
  for (double x : EdgeValues()) {
    for (int places = 0; places <= 9; ++places) check(x, places, places % 2 != 0);
  }
  Draw draw(20240611);
  for (size_t i = RandomCount(); i > 0; --i) check(draw.Next(), draw.Places(), i % 7 == 0);
  EXPECT_EQ(wrong, 0);
}

TEST(RoundingIdentity, NormalizeResultAsBefore) {
  int wrong = 0;
  auto check = [&](double x) {
    const double want = OldNormalizeResult(x);
    const double got = NormalizeResult(x);
    if (!Same(want, got) && ++wrong <= 20) {
      ADD_FAILURE() << "NormalizeResult(" << std::hexfloat << x << ") = " << got << ", was " << want;
    }
  };
  for (double x : EdgeValues()) check(x);
  Draw draw(19700101);
  for (size_t i = 4 * RandomCount(); i > 0; --i) check(draw.Next());
  EXPECT_EQ(wrong, 0);
}

TEST(RoundingIdentity, RoundedSumsAsPrintedAndReadBack) {
  int wrong = 0;
  auto check = [&](double a, double b) {
    for (int subtract = 0; subtract < 2; ++subtract) {
      const double want = OldRoundedCombination(a, b, subtract ? a - b : a + b);
      const double got = subtract ? SubtractRounded(a, b) : AddRounded(a, b);
      if (!Same(want, got) && ++wrong <= 20) {
        ADD_FAILURE() << (subtract ? "SubtractRounded(" : "AddRounded(") << std::hexfloat << a << ", " << b
                      << ") = " << got << ", was " << want;
      }
    }
  };
  const std::vector<double> edges = EdgeValues();
  // Pairs of a sample of the edge values, and each edge value alone and with a random
  // partner.
  Draw draw(31415926);
  for (size_t i = 0; i < edges.size(); i += 211) {
    for (size_t j = 0; j < edges.size(); j += 199) check(edges[i], edges[j]);
  }
  for (double x : edges) {
    check(x, 0.0);  // the value alone, subnormals included
    check(x, draw.Next());
  }
  for (size_t i = RandomCount(); i > 0; --i) {
    const double a = draw.Next();
    // Partners near a make the cancellations the rounding is there to clean.
    const double b = i % 3 == 0 ? draw.Next() : -a * (1 + std::ldexp(static_cast<double>(i % 1024) - 512, -40));
    check(a, b);
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
