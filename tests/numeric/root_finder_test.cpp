// RootFind on small functions: found, not found, interrupted, and the limits of its series.
#include "numeric/root_finder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace {

// NPV of -1000 now and 300 at the end of each of the next four periods, r in percent.
double Npv(double r) {
  double v = 1.0 / (1.0 + r * 0.01);
  double npv = -1000.0;
  double d = 1.0;
  for (int k = 0; k < 4; ++k) {
    d *= v;
    npv += 300.0 * d;
  }
  return npv;
}

TEST(RootFind, ZeroEverywhereReturnsTheStart) {
  std::atomic<int> flag{0};
  RootResult r = RootFind([](double) { return 0.0; }, 3.5, flag);
  EXPECT_EQ(r.Status, RootStatus::Found);
  EXPECT_EQ(r.Point, 3.5);
}

TEST(RootFind, FindsTheRateOfACashFlowList) {
  std::atomic<int> flag{0};
  RootResult r = RootFind(Npv, 0.0, flag);
  EXPECT_EQ(r.Status, RootStatus::Found);
  EXPECT_LE(std::fabs(Npv(r.Point)), kRootTolerance);
  EXPECT_NEAR(r.Point, 7.7138472952, 1e-4);
}

TEST(RootFind, NoRootInReachEndsNotFound) {
  std::atomic<int> flag{0};
  int evaluations = 0;
  RootResult r = RootFind([&](double x) { ++evaluations; return 1.0 + x * x; }, 2.0, flag);
  EXPECT_EQ(r.Status, RootStatus::NotFound);
  EXPECT_TRUE(std::isfinite(r.Point));
  EXPECT_LT(evaluations, 2000);
}

// A constant function only ever asks for flat steps: 19 of them, alternately 95.53 times
// ahead and half back, then the 20th request ends the search where the 19th left B.
TEST(RootFind, FlatSeriesEndsAfterNineteenSteps) {
  std::atomic<int> flag{0};
  RootResult r = RootFind([](double) { return 5.0; }, 1.0, flag);
  EXPECT_EQ(r.Status, RootStatus::NotFound);
  double a = 1.1;  // no bracket: the second point is the start + 0.1, and the tie keeps B
  double b = 1.0;
  for (int k = 0; k < 19; ++k) {
    double f = k % 2 == 0 ? 95.53 : -0.5;
    double next = b + (b - a) * f;
    a = b;
    b = next;
  }
  EXPECT_EQ(r.Point, b);
}

// Like a payment of -1e300 over 111 periods: the value fades towards -0.1 so slowly that
// the secant steps run past the largest double before it turns flat, and, as the
// calculator's functions do, "no number" is answered with 1e300. That looks like a sign
// change at infinity; the search must end there, not chase it with Brent runs to the end
// of its step budget (some fifty million calls, half a minute per start).
TEST(RootFind, AStepPastTheLargestDoubleEndsTheSearch) {
  std::atomic<int> flag{0};
  long evaluations = 0;
  auto fading = [&](double x) {
    ++evaluations;
    return std::isfinite(x) ? -0.1 - 1e302 / (1.0 + std::fabs(x)) : 1e300;
  };
  RootResult r = RootFind(fading, 10.0, flag);
  EXPECT_EQ(r.Status, RootStatus::NotFound);
  EXPECT_FALSE(std::isfinite(r.Point));
  EXPECT_LT(evaluations, 2000);
}

TEST(RootFind, InterruptionDuringTheSearchKeepsTheCurrentPoint) {
  std::atomic<int> flag{0};
  int evaluations = 0;
  auto f = [&](double x) {
    if (++evaluations == 12) flag.store(1);  // a touch in the middle of the main loop
    return Npv(x);
  };
  RootResult r = RootFind(f, 50.0, flag);
  EXPECT_EQ(r.Status, RootStatus::Interrupted);
  EXPECT_TRUE(std::isfinite(r.Point));
}

TEST(RootFind, InterruptionBeforeTheFirstStepReturnsTheStartPair) {
  std::atomic<int> flag{1};
  // From 0 the expansion widens [0, 1] to [0, 2.6], [0, 6.76] and [0, 17.576], where NPV
  // changes sign; stopped before the first step, B is the end with the smaller |NPV|.
  RootResult r = RootFind(Npv, 0.0, flag);
  EXPECT_EQ(r.Status, RootStatus::Interrupted);
  ASSERT_LT(std::fabs(Npv(17.576)), std::fabs(Npv(0.0)));
  EXPECT_NEAR(r.Point, 17.576, 1e-12);
}

}  // namespace
