// The one root finder of the rate searches (I/YR and IRR/YR): a bracket search, then Brent's
// method across a sign change, a limited secant step otherwise, and flat and parabola steps.
#pragma once

#include <atomic>
#include <type_traits>

// A borrowed reference to any callable double(double). RootFind evaluates its function
// hundreds of times per search, so the call goes through one plain function pointer and
// nothing is copied or allocated.
class RateFunction {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, RateFunction> &&
             !std::is_function_v<F> && std::is_invocable_r_v<double, const F&, double>)
  RateFunction(const F& f)  // implicit, so a lambda can be passed straight in
      : call_([](Target t, double r) -> double { return (*static_cast<const F*>(t.Object))(r); }) {
    target_.Object = &f;
  }
  RateFunction(double (*f)(double))  // a plain function
      : call_([](Target t, double r) -> double { return t.Function(r); }) {
    target_.Function = f;
  }

  double operator()(double r) const { return call_(target_, r); }

 private:
  union Target {
    const void* Object;            // a callable object owned by the caller
    double (*Function)(double);    // or a plain function
  };
  Target target_;
  double (*call_)(Target, double);  // invokes the target
};

// How a search ended. A search state, never a message: the callers choose what to show.
enum class RootStatus {
  Found,        // |f(point)| <= RootTolerance
  Interrupted,  // the interrupt flag was set when the search ended
  NotFound,     // the search gave up without reaching the tolerance
};

struct RootResult {
  double Point;       // the final best point B, whatever the status
  RootStatus Status;
};

constexpr double kRootTolerance = 0.001;  // in the currency units of the function

// What a rate function answers where it has no number (at or below -100 %, or where its
// factors pass the largest double): NaN or an infinity, as its own arithmetic gives. The
// searches read that here and nowhere else, as kNoNumber with the infinity's sign (NaN as
// +kNoNumber): a value far larger than any amount, which steers them away from such rates.
constexpr double kNoNumber = 1e300;
double SearchValue(double v);

// Searches a rate r (percent per period) with f(r) near zero, starting at start. Polls
// interrupt once per main-loop step; the bracket searches and a Brent run are not cut short.
RootResult RootFind(RateFunction f, double start, const std::atomic<int>& interrupt);

// Brent's method across a sign change of f between a and b, run until |f| is within the
// root tolerance (Found); where no double brings it there, halving down to two neighbouring
// doubles, Found where f changes sign beside the point. Not interrupted midway.
RootResult RootInBracket(RateFunction f, double a, double b);

// Whether f is 0 at r or changes sign between r and a neighbouring double: a root as
// closely as a double can hold it.
bool SignChangesBeside(RateFunction f, double r);
