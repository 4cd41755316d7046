// Payment dates: the Gregorian calendar as a schedule needs it, the date of each period
// from the first payment's date and P/YR, and dates read and written as ISO 8601
// (YYYY-MM-DD), the form files and the command line carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct CalendarDate {
  int Year = 1970;
  int Month = 1;  // 1..12
  int Day = 1;    // 1..the month's length
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The years a date may have: a loan of 999 periods a year apart from the last of them
// still ends before 10000, so every date is four digits.
constexpr int kFirstDateYear = 1900;
constexpr int kLastDateYear = 8999;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Days since 1970-01-01 (negative before), and back.
long DayNumber(const CalendarDate& d);
CalendarDate DateOfDayNumber(long days);

// "2025-01-31" with the year kFirstDateYear..kLastDateYear and a day the month has, else
// nothing. Nothing else is accepted: no spaces, no other separators, no missing zeros.
std::optional<CalendarDate> ParseIsoDate(std::string_view text);
std::string IsoDateText(const CalendarDate& d);

// How P/YR steps from one payment to the next.
enum class PaymentStepKind {
  Months,       // P/YR 1, 2, 3, 4, 6, 12: every 12/P/YR months on the first date's day
  HalfMonths,   // P/YR 24: twice a month, fifteen days apart within the month
  Days,         // any other P/YR: a fixed number of days
};
struct PaymentStep {
  PaymentStepKind Kind = PaymentStepKind::Months;
  int Count = 1;  // months (Months) or days (Days); 1 for HalfMonths
};
// The calendar step P/YR means: 12 monthly, 4 quarterly, 2 half-yearly, 1 yearly (and 3, 6
// every four and two months), 24 semi-monthly, 26 fortnightly, 52 weekly, 365 daily; any
// other P/YR from 1 to 999 every round(365.25 / P/YR) days (at least one).
PaymentStep StepForPaymentsPerYear(int perYear);

// The date of payment `period` (1 for the first) of a schedule whose first payment falls on
// `first`. Month steps count from the first date, so a day the month lacks is the month's
// last (Jan 31, Feb 28, Mar 31), and a first date at a month's end keeps every payment at
// the month's end (Apr 30, May 31, Jun 30). Twice a month: a first day d up to the 14th
// pays on d and d + 15; the 15th or a month's end pays on the 15th and the month's end; a
// day from the 16th on pays on that day and fifteen days before it.
CalendarDate PaymentDate(const CalendarDate& first, int period, int perYear);
