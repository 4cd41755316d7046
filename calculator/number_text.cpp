// Numbers as text: the display format, rounding on decimal text, the shortest text.
// All rounding for display is done on decimal text, half up; stored values never change.
#include "calculator/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "calculator/text.h"
#include "numeric/rounding.h"

namespace {

// The magnitude printed with twelve decimals. Large enough for any finite double, so a
// value that slips past the range checks can never overrun it.
std::string TwelveDecimals(double magnitude) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%#.12f", magnitude);
  return buffer;
}

// Adds one unit at index i of a digit string, carrying left over the point. Returns true
// when the carry ran out of the leftmost digit.
bool AddUnitAt(std::string& t, int i) {
  while (i >= 0) {
    if (t[i] == '.') {
      --i;
      continue;
    }
    if (t[i] < '9') {
      ++t[i];
      return false;
    }
    t[i] = '0';
    --i;
  }
  return true;
}

char DigitAt(const std::string& t, size_t i) { return i < t.size() ? t[i] : '0'; }

std::string RoundText(double x, int d, bool firstDigit) {
  std::string sign;
  if (!(x >= 0)) {
    sign = "-";
    x = -x;
  }
  std::string t = TwelveDecimals(std::fabs(x));  // a negative zero prints without a sign
  size_t p = t.find('.');
  if (p == std::string::npos) return sign + t;  // inf or nan: nothing sensible to round
  bool overflow = false;
  size_t cut = p + d + 1;
  if (firstDigit && DigitAt(t, p + d) >= '5') {
    t[p + d] = '0';
    overflow = AddUnitAt(t, static_cast<int>(p + d) - 1);
  } else if (DigitAt(t, p + d + 1) >= '5') {
    // For d = 0 the unit goes to the last integer digit.
    overflow = AddUnitAt(t, static_cast<int>(d > 0 ? p + d : p - 1));
  }
  if (firstDigit && d > 0 && DigitAt(t, p + d) == '0') cut = p + d;
  if (cut < t.size()) t.resize(cut);
  if (overflow) t.insert(t.begin(), '1');
  return sign + t;
}

std::u16string WithRadix(const DisplayMode& m, const std::string& t) {
  std::u16string out;
  for (char c : t) {
    if (c == '.') {
      out.push_back(RadixChar(m));
    } else if (c == '-') {
      out.push_back(kMinus);
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::u16string FormatScientific(const DisplayMode& mode, double a, bool negative) {
  int dd = mode.Digits;
  double e0 = std::floor(std::log10(a));
  double e = std::floor(std::log10(a + 0.5 / std::pow(10.0, dd - e0)));
  double m = NormalizeResult(a / std::pow(10.0, e));
  std::string t = RoundToPlaces(m, dd);
  if (t.find('.') == std::string::npos) t.push_back('.');
  std::u16string out;
  if (negative) out.push_back(kMinus);
  out += WithRadix(mode, t);
  int exponent = static_cast<int>(e);
  if (exponent >= 0) {
    out += Printf16("E%d", exponent);
  } else {
    out.push_back(u'E');
    out.push_back(kMinus);
    out += Printf16("%d", -exponent);
  }
  return out;
}

}  // namespace

std::string RoundToPlaces(double x, int d) { return RoundText(x, d, false); }

std::string RoundToFirstDigit(double x, int d) { return RoundText(x, d, true); }

char16_t RadixChar(const DisplayMode& m) { return m.RadixComma ? u',' : u'.'; }
char16_t GroupingChar(const DisplayMode& m) { return m.RadixComma ? u'.' : u','; }

void AppendGrouped(const DisplayMode& m, std::u16string& out, std::u16string_view text, size_t n) {
  for (size_t i = 0; i < n && i < text.size(); ++i) {
    if (i > 0 && i % 3 == n % 3) out.push_back(GroupingChar(m));
    out.push_back(text[i]);
  }
}

std::u16string FormatNumber(const DisplayMode& m, double x) {
  // Outside the calculator's range (values on their way to a result, such as a bound a
  // statistic is checked against) a number shows as the result it would become: the
  // scientific form's rounding has no room next to the largest double or below the
  // smallest normal one.
  if (!std::isfinite(x) || std::fabs(x) > 1e300 || (x != 0 && std::fabs(x) < 1e-300)) x = NormalizeResult(x);
  int dd = m.Digits;
  double a = std::fabs(x);
  if ((a > 0 && a < 5e-12) || a >= 1e12) return FormatScientific(m, a, !(x >= 0));
  if (a < 1) {
    if (a != 0 && a <= std::pow(10.0, -dd)) {
      return WithRadix(m, RoundToFirstDigit(x, static_cast<int>(-std::floor(std::log10(a)))));
    }
    return WithRadix(m, RoundToPlaces(x, dd));
  }
  std::u16string out;
  if (!(x >= 0)) out.push_back(kMinus);
  int c = static_cast<int>(std::log10(a) + 1);
  int places = c + dd <= 12 ? dd : (c > 12 ? 0 : 12 - c);
  std::u16string t = WithRadix(m, RoundToPlaces(a, places));
  size_t n = t.find(RadixChar(m));
  if (n == std::u16string::npos) n = t.size();
  AppendGrouped(m, out, t, n);
  out.append(t, n, std::u16string::npos);
  return out;
}

std::string ShortestText(double x) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}
