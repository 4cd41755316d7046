// The schedule handed to a client: the balance closed to 0 against figures computed apart
// (closed_schedule_reference.py), payment dates for every P/YR across month ends and leap
// years, calendar years and the year view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "desk/calendar.h"
#include "desk/tables.h"
#include "support/key_tables.h"

namespace {

Table Schedule(const std::string& keys, const ScheduleOptions& options) {
  DrivenCalculator d;
  d.Keys(keys);
  return ScheduleTable(d.State(), options);
}

// The options by name: closed, the first date ("" none), calendar years, the year view.
ScheduleOptions With(bool close, const char* first = "", ScheduleYears years = ScheduleYears::Loan,
                     bool yearView = false) {
  ScheduleOptions o;
  o.CloseBalance = close;
  if (*first != '\0') o.FirstDate = ParseIsoDate(first);
  o.Years = years;
  o.YearView = yearView;
  return o;
}

const TableRow& TotalRow(const Table& t) { return t.Rows.back(); }

std::vector<const TableRow*> PeriodRows(const Table& t) {
  std::vector<const TableRow*> rows;
  for (const TableRow& row : t.Rows) {
    if (row.Kind == RowKind::Plain || row.Kind == RowKind::Closing) rows.push_back(&row);
  }
  return rows;
}

CalendarDate Date(const char* iso) {
  const std::optional<CalendarDate> d = ParseIsoDate(iso);
  EXPECT_TRUE(d.has_value()) << iso;
  return d.value_or(CalendarDate{});
}

// ---- The balance closed. ----

struct ClosedCase {
  const char* Keys;
  int Periods;
  double LastPayment;
  double LastInterest;   // the table's sign: the payment's
  double BalanceBefore;  // what the period before the last leaves
  double TotalPayment;
  double TotalInterest;
};

// Printed by closed_schedule_reference.py: END and BEGIN, balloons (FV) and a fractional N
// (a last, smaller payment), at two decimals and at none.
constexpr ClosedCase kClosed[] = {
    {"360 N 6.5 I/YR 300000 PV 0 FV PMT", 360, -1900.91, -10.24, 1890.67, -682636.71, -382636.71},
    {"SHIFT MAR 360 N 6.5 I/YR 300000 PV 0 FV PMT", 360, -1884.08, -10.15, 1873.93, -678954.49, -378954.49},
    {"60 N 7.25 I/YR 25000 PV 10000 +/- FV PMT", 60, -10359.02, -62.21, 10296.81, -31552.41, -6552.41},
    {"SHIFT MAR 48 N 5 I/YR 40000 PV 15000 +/- FV PMT", 48, -15573.55, -64.62, 15508.93, -45445.81, -5445.81},
    {"6 I/YR 100000 PV 1000 +/- PMT 0 FV N", 139, -975.73, -4.85, 970.88, -138975.73, -38975.73},
    {"SHIFT = 0 SHIFT MAR 9 I/YR 5000 PV 150 +/- PMT 0 FV N", 39, -27, 0, 27, -5727, -727},
};

TEST(ClosedBalance, EndsAtZeroAsTheReferenceDoes) {
  for (const ClosedCase& c : kClosed) {
    SCOPED_TRACE(c.Keys);
    const Table t = Schedule(c.Keys, With(true));
    const std::vector<const TableRow*> rows = PeriodRows(t);
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.Periods)) << t.Note;
    const TableRow& last = *rows.back();
    EXPECT_EQ(last.Kind, RowKind::Closing);
    EXPECT_EQ(last.Cells[0].Number, c.Periods);
    EXPECT_EQ(last.Cells[1].Number, c.LastPayment);
    EXPECT_EQ(last.Cells[2].Number, c.LastInterest);
    EXPECT_EQ(last.Cells[3].Number, -c.BalanceBefore);
    EXPECT_EQ(last.Cells[4].Number, 0.0);
    EXPECT_EQ(rows[rows.size() - 2]->Cells[4].Number, c.BalanceBefore);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TableRow* r) { return r->Kind == RowKind::Closing; }), 1);
    // The totals follow: all the principal is the loan, and the balance is 0.
    const TableRow& total = TotalRow(t);
    EXPECT_EQ(total.Cells[1].Number, c.TotalPayment);
    EXPECT_EQ(total.Cells[2].Number, c.TotalInterest);
    EXPECT_NEAR(total.Cells[3].Number, c.TotalPayment - c.TotalInterest, 1e-6);
    EXPECT_EQ(total.Cells[4].Number, 0.0);
    EXPECT_NE(t.Note.find(" closes the balance: its payment is "), std::string::npos) << t.Note;
  }
}

// Off, the same loan keeps AMORT's last balance (the table AMORT matches); the option
// changes nothing but the last row and what sums it.
TEST(ClosedBalance, OffByDefaultAndOnlyTheLastRowChanges) {
  const char* keys = kClosed[0].Keys;
  const Table open = Schedule(keys, {});
  const Table closed = Schedule(keys, With(true));
  ASSERT_EQ(open.Rows.size(), closed.Rows.size());
  EXPECT_EQ(PeriodRows(open).back()->Kind, RowKind::Plain);
  EXPECT_EQ(PeriodRows(open).back()->Cells[4].Number, 4.71);  // owed after the 360th payment
  EXPECT_EQ(open.Note, "");
  for (size_t i = 0; i + 3 < open.Rows.size(); ++i) {
    EXPECT_EQ(ToTsv({.Columns = {}, .Rows = {open.Rows[i]}, .Note = {}}),
              ToTsv({.Columns = {}, .Rows = {closed.Rows[i]}, .Note = {}}));
  }
  EXPECT_EQ(closed.Note, "period 360 closes the balance: its payment is \u22121,900.91 where the others are \u22121,896.20");
  const Table balloon = Schedule(kClosed[2].Keys, With(true));
  EXPECT_NE(balloon.Note.find("(FV is paid with it)"), std::string::npos) << balloon.Note;
}

// A payment larger than the loan needs clears it early: the closing period is the one whose
// regular payment would go past 0, and it pays what the reference's fractional N does.
TEST(ClosedBalance, AnOverpaidLoanStopsWhereTheBalanceIsCleared) {
  const Table t = Schedule("360 N 6 I/YR 100000 PV 1000 +/- PMT", With(true));
  const std::vector<const TableRow*> rows = PeriodRows(t);
  ASSERT_EQ(rows.size(), 139u);
  EXPECT_EQ(rows.back()->Kind, RowKind::Closing);
  EXPECT_EQ(rows.back()->Cells[1].Number, kClosed[4].LastPayment);
  EXPECT_EQ(t.Note, "the balance is cleared at period 139 of 360: its payment is \u2212975.73 where the others are "
                    "\u22121,000.00");
}

TEST(ClosedBalance, WhereItCannotClose) {
  const struct {
    const char* Keys;
    const char* Note;
    size_t PeriodRowCount;
  } cases[] = {
      {"0 N", "invalid n: N = 0.00 is no number of periods above 0", 0},
      {"1200 N 6 I/YR 100000 PV PMT",
       "N = 1,200.00: the schedule stops at period 999, as AMORT's range does, and leaves the balance open", 999},
      {"12 N 1300 +/- I/YR", "periodic int. <= -100%", 0},
  };
  for (const auto& c : cases) {
    const Table t = Schedule(c.Keys, With(true));
    EXPECT_EQ(t.Note, c.Note) << c.Keys;
    const std::vector<const TableRow*> rows = PeriodRows(t);
    EXPECT_EQ(rows.size(), c.PeriodRowCount) << c.Keys;
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const TableRow* r) { return r->Kind == RowKind::Closing; }))
        << c.Keys;
  }
}

// ---- Dates. ----

TEST(Calendar, ReadsOnlyRealIsoDates) {
  const struct {
    const char* Text;
    bool Valid;
  } cases[] = {
      {"2024-02-29", true},  {"2023-02-29", false}, {"1900-02-29", false}, {"2000-02-29", true},
      {"2024-04-31", false}, {"2024-12-31", true},  {"2024-13-01", false}, {"2024-00-10", false},
      {"2024-2-29", false},  {"2024-02-29 ", false}, {"2024/02/29", false}, {"+024-02-29", false},
      {"1899-12-31", false}, {"1900-01-01", true},  {"8999-12-31", true},  {"9000-01-01", false},
      {"", false},           {"20240229", false},
  };
  for (const auto& c : cases) {
    const std::optional<CalendarDate> d = ParseIsoDate(c.Text);
    EXPECT_EQ(d.has_value(), c.Valid) << c.Text;
    if (d) {
      EXPECT_EQ(IsoDateText(*d), c.Text);
    }
  }
}

TEST(Calendar, DayNumbersCountEveryDay) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber({2000, 1, 1}), 10957);
  EXPECT_EQ(DayNumber({1900, 1, 1}), -25567);
  // Every day from 1900 to the last year a schedule reaches follows the one before.
  CalendarDate expected{1900, 1, 1};
  for (long n = DayNumber(expected); n <= DayNumber({9999, 12, 31}); ++n) {
    ASSERT_EQ(DateOfDayNumber(n), expected) << n;
    ASSERT_EQ(DayNumber(expected), n);
    if (++expected.Day > DaysInMonth(expected.Year, expected.Month)) {
      expected.Day = 1;
      if (++expected.Month > 12) {
        expected.Month = 1;
        ++expected.Year;
      }
    }
  }
}

struct DateCase {
  const char* First;
  int PerYear;
  int Period;
  const char* Expected;
};

// Month ends kept as month ends, leap days, twice a month, and day steps.
constexpr DateCase kDates[] = {
    // Monthly: a day the month lacks is its last; a first date at a month's end stays there.
    {"2024-01-31", 12, 2, "2024-02-29"}, {"2024-01-31", 12, 3, "2024-03-31"}, {"2024-01-31", 12, 4, "2024-04-30"},
    {"2024-01-31", 12, 14, "2025-02-28"}, {"2023-01-30", 12, 2, "2023-02-28"}, {"2023-01-30", 12, 3, "2023-03-30"},
    {"2024-02-29", 12, 2, "2024-03-31"}, {"2024-02-29", 12, 13, "2025-02-28"}, {"2024-02-29", 12, 49, "2028-02-29"},
    {"2023-02-28", 12, 2, "2023-03-31"}, {"2023-02-28", 12, 13, "2024-02-29"}, {"2024-04-30", 12, 2, "2024-05-31"},
    {"2023-12-15", 12, 2, "2024-01-15"}, {"2023-12-15", 12, 360, "2053-11-15"},
    // Quarterly, yearly.
    {"2023-11-30", 4, 2, "2024-02-29"}, {"2023-11-30", 4, 3, "2024-05-31"}, {"2024-01-15", 4, 5, "2025-01-15"},
    {"2024-02-29", 1, 2, "2025-02-28"}, {"2024-02-29", 1, 5, "2028-02-29"}, {"2023-03-01", 1, 3, "2025-03-01"},
    {"2024-08-31", 2, 2, "2025-02-28"}, {"2024-08-31", 2, 3, "2025-08-31"},
    // Twice a month.
    {"2024-01-01", 24, 2, "2024-01-16"}, {"2024-01-01", 24, 3, "2024-02-01"}, {"2024-01-01", 24, 4, "2024-02-16"},
    {"2024-01-14", 24, 2, "2024-01-29"}, {"2024-01-14", 24, 4, "2024-02-29"}, {"2023-01-14", 24, 4, "2023-02-28"},
    {"2024-01-15", 24, 2, "2024-01-31"}, {"2024-01-15", 24, 3, "2024-02-15"}, {"2024-01-15", 24, 4, "2024-02-29"},
    {"2024-01-31", 24, 2, "2024-02-15"}, {"2024-01-31", 24, 3, "2024-02-29"}, {"2024-01-31", 24, 4, "2024-03-15"},
    {"2024-01-20", 24, 2, "2024-02-05"}, {"2024-01-20", 24, 3, "2024-02-20"}, {"2024-12-31", 24, 25, "2025-12-31"},
    // Fortnightly, weekly, daily, and other P/YR by days.
    {"2024-12-20", 26, 2, "2025-01-03"}, {"2024-12-20", 26, 3, "2025-01-17"}, {"2024-02-22", 52, 2, "2024-02-29"},
    {"2024-02-22", 52, 3, "2024-03-07"}, {"2023-12-31", 365, 2, "2024-01-01"}, {"2023-12-31", 365, 61, "2024-02-29"},
    {"2024-01-01", 13, 6, "2024-05-20"},   // every 28 days
    {"2024-03-01", 100, 10, "2024-04-06"}, // every 4 days
    {"2024-03-01", 999, 2, "2024-03-02"},  // at least a day
};

TEST(Calendar, PaymentDatesForEachPaymentsPerYear) {
  for (const DateCase& c : kDates) {
    EXPECT_EQ(IsoDateText(PaymentDate(Date(c.First), c.Period, c.PerYear)), c.Expected)
        << c.First << " P/YR " << c.PerYear << " period " << c.Period;
    EXPECT_EQ(IsoDateText(PaymentDate(Date(c.First), 1, c.PerYear)), c.First);
  }
}

// The schedule's date column and its ISO text in TSV and CSV; the dates of a year row.
TEST(ScheduleDates, EachRowHasItsDateExportedAsIso) {
  const char* loan = "24 N 6 I/YR 10000 PV 0 FV PMT";
  const Table t = Schedule(loan, With(false, "2024-01-31"));
  ASSERT_EQ(t.Columns, (std::vector<std::string>{"period", "date", "payment", "interest", "principal", "balance"}));
  const std::string tsv = ToTsv(t);
  EXPECT_NE(tsv.find("\n1\t2024-01-31\t-443.21\t-50\t-393.21\t9606.79\n"), std::string::npos) << tsv;
  EXPECT_NE(tsv.find("\n2\t2024-02-29\t"), std::string::npos);
  EXPECT_NE(tsv.find("\n24\t2025-12-31\t"), std::string::npos);
  EXPECT_NE(tsv.find("\nyear 1\t\t-5318.52\t"), std::string::npos) << tsv;
  EXPECT_NE(ToCsv(t).find("\r\n13,2025-01-31,"), std::string::npos);
  // The date column does not move the figures: they are those of the table without dates.
  const Table plain = Schedule(loan, {});
  ASSERT_EQ(plain.Rows.size(), t.Rows.size());
  for (size_t i = 0; i < t.Rows.size(); ++i) {
    for (size_t c = 1; c < plain.Rows[i].Cells.size(); ++c) {
      EXPECT_EQ(plain.Rows[i].Cells[c].Number, t.Rows[i].Cells[c + 1].Number) << i;
    }
  }
}

std::vector<std::string> Labels(const Table& t, RowKind kind) {
  std::vector<std::string> labels;
  for (const TableRow& row : t.Rows) {
    if (row.Kind == kind) labels.push_back(row.Cells[0].Text);
  }
  return labels;
}

TEST(ScheduleYears, CalendarYearsFollowThePaymentDates) {
  const char* loan = "24 N 6 I/YR 10000 PV 0 FV PMT";
  const ScheduleOptions calendar = With(false, "2024-10-01", ScheduleYears::Calendar);
  const Table t = Schedule(loan, calendar);
  EXPECT_EQ(Labels(t, RowKind::Subtotal), (std::vector<std::string>{"2024", "2025", "2026"}));
  EXPECT_EQ(t.Note, "");
  // The subtotal of 2024 sums periods 1 to 3 (October to December).
  const TableRow* y2024 = nullptr;
  for (const TableRow& row : t.Rows) {
    if (row.Kind == RowKind::Subtotal && row.Cells[0].Text == "2024") y2024 = &row;
  }
  ASSERT_NE(y2024, nullptr);
  EXPECT_EQ(y2024->Cells[2].Number, -1329.63);  // three payments of -443.21
  EXPECT_EQ(y2024->Cells[5].Number, t.Rows[2].Cells[5].Number);

  const Table years = Schedule(loan, With(false, "2024-10-01", ScheduleYears::Calendar, true));
  const std::string head = "year\tperiods\tfirst date\tlast date\tpayment\tinterest\tprincipal\tbalance\n"
                           "2024\t1\u20133\t2024-10-01\t2024-12-01\t-1329.63\t";
  EXPECT_EQ(ToTsv(years).substr(0, head.size()), head);
  EXPECT_EQ(years.Rows[0].Cells[7].Number, y2024->Cells[5].Number);
  EXPECT_EQ(Labels(years, RowKind::Plain), (std::vector<std::string>{"2024", "2025", "2026"}));
  EXPECT_EQ(years.Rows.back().Cells[1].Text, "1\u201324");

  // Without a date there are no calendar years: loan years, and the note says why.
  const Table undated = Schedule(loan, With(false, "", ScheduleYears::Calendar));
  EXPECT_EQ(Labels(undated, RowKind::Subtotal), (std::vector<std::string>{"year 1", "year 2"}));
  EXPECT_EQ(undated.Note, "calendar years need the first payment's date: years of P/YR periods shown");
}

// The year view holds the same schedule: each year row sums that year's periods of the
// periods' view (a year of one period too), and the total is the same.
TEST(ScheduleYears, TheYearViewSumsTheSameSchedule) {
  const struct {
    const char* Keys;
    int PerYear;
  } cases[] = {{"360 N 6.5 I/YR 300000 PV 0 FV PMT", 12},
               {"1 SHIFT PMT 10 N 5 I/YR 1000 PV 0 FV PMT", 1},
               {"12 SHIFT PMT 13 N 5 I/YR 1000 PV 0 FV PMT", 12}};
  for (const auto& c : cases) {
    for (bool close : {false, true}) {
      SCOPED_TRACE(std::string(c.Keys) + (close ? " closed" : ""));
      const Table periods = Schedule(c.Keys, With(close));
      const Table years = Schedule(c.Keys, With(close, "", ScheduleYears::Loan, true));
      const std::vector<const TableRow*> rows = PeriodRows(periods);
      const size_t yearCount = (rows.size() + c.PerYear - 1) / c.PerYear;
      ASSERT_EQ(years.Rows.size(), yearCount + 1);
      for (size_t y = 0; y < yearCount; ++y) {
        const TableRow& year = years.Rows[y];
        EXPECT_EQ(year.Kind, RowKind::Plain);
        EXPECT_EQ(year.Cells[0].Text, "year " + std::to_string(y + 1));
        double payment = 0;
        double principal = 0;
        const size_t end = std::min(rows.size(), (y + 1) * c.PerYear);
        for (size_t i = y * c.PerYear; i < end; ++i) {
          payment += rows[i]->Cells[1].Number;
          principal += rows[i]->Cells[3].Number;
        }
        EXPECT_NEAR(year.Cells[2].Number, payment, 1e-6) << y;
        EXPECT_NEAR(year.Cells[4].Number, principal, 1e-6) << y;
        EXPECT_NEAR(year.Cells[3].Number, payment - principal, 1e-6) << y;
        EXPECT_EQ(year.Cells[5].Number, rows[end - 1]->Cells[4].Number) << y;
      }
      const TableRow& total = years.Rows.back();
      for (size_t col = 1; col < 5; ++col) EXPECT_EQ(total.Cells[col + 1].Number, periods.Rows.back().Cells[col].Number);
      EXPECT_EQ(total.Cells[1].Text, "1\u2013" + std::to_string(rows.size()));
    }
  }
}

}  // namespace
