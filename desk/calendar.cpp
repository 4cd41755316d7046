// Payment dates from the first payment's date and P/YR.
#include "desk/calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Turns a first payment date, a period number and P/YR into that period's date. PaymentDate asks
// StepForPaymentsPerYear what kind of step applies, then either counts whole months and fits the
// day to the month reached, or goes through a serial day number and back. DayNumber and
// DateOfDayNumber are inverses and must share the same epoch and era constants. Nothing is stored
// between calls, so each date is computed from the first one and clipped days never accumulate.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[std::clamp(month, 1, 12) - 1];
}

// Counted in eras of 400 years, which repeat exactly (146,097 days each), from 0000-03-01 so
// that the leap day ends a year.
long DayNumber(const CalendarDate& d) {
  const long y = d.Year - (d.Month <= 2 ? 1 : 0);
  // Subtracting 399 makes the division round down for negative years: y = -1 gives era -1 and
  // yearOfEra 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the days before month m: 31 for April, 61 for May.
  const long dayOfYear = (153 * (d.Month + (d.Month > 2 ? -3 : 9)) + 2) / 5 + d.Day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate DateOfDayNumber(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters on an era's final day:
  // 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {.Year = year, .Month = month, .Day = day};
}

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&text](size_t at, size_t length, int& out) {
    out = 0;
    for (size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  CalendarDate d;
  if (!number(0, 4, d.Year) || !number(5, 2, d.Month) || !number(8, 2, d.Day)) return std::nullopt;
  // The month is checked before DaysInMonth, which would clamp a 13 to December.
  if (d.Year < kFirstDateYear || d.Year > kLastDateYear || d.Month < 1 || d.Month > 12 || d.Day < 1 ||
      d.Day > DaysInMonth(d.Year, d.Month)) {
    return std::nullopt;
  }
  return d;
}

std::string IsoDateText(const CalendarDate& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

PaymentStep StepForPaymentsPerYear(int perYear) {
  switch (perYear) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 12: return {.Kind = PaymentStepKind::Months, .Count = 12 / perYear};
    case 24: return {.Kind = PaymentStepKind::HalfMonths, .Count = 1};
    case 26: return {.Kind = PaymentStepKind::Days, .Count = 14};
    case 52: return {.Kind = PaymentStepKind::Days, .Count = 7};
    case 365: return {.Kind = PaymentStepKind::Days, .Count = 1};
    default: break;
  }
  // P/YR 5 gives 73 days; 999 rounds to 0 and is raised to 1 below, so that dates still advance.
  const int days = perYear > 0 ? static_cast<int>(std::lround(365.25 / perYear)) : 1;
  return {.Kind = PaymentStepKind::Days, .Count = std::max(1, days)};
}

namespace {

// The month `months` after the year and month of `d`, on `day`, or on the month's last day
// where it has fewer (or where `day` is 0).
CalendarDate MonthsLater(const CalendarDate& d, long months, int day) {
  // One running month count carries over years: November 2025 plus 3 is 24313, which is February
  // 2026.
  const long index = d.Year * 12L + (d.Month - 1) + months;
  const int year = static_cast<int>(index / 12);
  const int month = static_cast<int>(index % 12) + 1;
  const int last = DaysInMonth(year, month);
  return {.Year = year, .Month = month, .Day = day == 0 ? last : std::min(day, last)};
}

}  // namespace

CalendarDate PaymentDate(const CalendarDate& first, int period, int perYear) {
  const long k = std::max(1, period) - 1;
  const PaymentStep step = StepForPaymentsPerYear(perYear);
  const bool monthEnd = first.Day == DaysInMonth(first.Year, first.Month);
  switch (step.Kind) {
    case PaymentStepKind::Months:
      return MonthsLater(first, k * step.Count, monthEnd ? 0 : first.Day);
    case PaymentStepKind::HalfMonths: {
      // The month's early and late paying days (0: the month's end), and whether the first
      // payment is the late one.
      int early = first.Day;
      int late = first.Day + 15;
      bool startsLate = false;
      // Tested before the later-than-15 case, because a month's end such as the 31st would match
      // that too.
      if (first.Day == 15 || monthEnd) {
        early = 15;
        late = 0;
        startsLate = monthEnd;
      } else if (first.Day > 15) {
        early = first.Day - 15;
        late = first.Day;
        startsLate = true;
      }
      // Counts half-months from the early day of the first month: a start on January 20 has j = 1,
      // then j = 2 gives February 5.
      const long j = k + (startsLate ? 1 : 0);
      return MonthsLater(first, j / 2, j % 2 == 0 ? early : late);
    }
    case PaymentStepKind::Days: break;
  }
  return DateOfDayNumber(DayNumber(first) + k * step.Count);
}
