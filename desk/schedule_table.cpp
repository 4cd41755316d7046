// The amortization schedule: AMORT's own figures period by period, and what a schedule
// handed to a client needs besides: the balance closed to 0, payment dates, calendar years,
// and a view of the years alone.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calculator/functions.h"
#include "calculator/messages.h"
#include "calculator/number_format.h"
#include "calculator/text.h"
#include "desk/table_cells.h"
#include "desk/tables.h"
#include "finance/amortization.h"
#include "numeric/rounding.h"

namespace {

// Periods as the note lists them: "3", "5–9", "12–24", at most a few runs.
class PeriodRuns {
 public:
  void Add(int period) {
    if (!runs_.empty() && runs_.back().second == period - 1) {
      runs_.back().second = period;
    } else {
      runs_.emplace_back(period, period);
    }
  }
  bool Empty() const { return runs_.empty(); }
  // "period 3", "periods 5\u20139, 12".
  std::string Text() const {
    constexpr size_t kShown = 4;
    std::string text = runs_.size() == 1 && runs_[0].first == runs_[0].second ? "period " : "periods ";
    for (size_t r = 0; r < runs_.size() && r < kShown; ++r) {
      if (r > 0) text += ", ";
      text += std::to_string(runs_[r].first);
      if (runs_[r].second != runs_[r].first) text += "\u2013" + std::to_string(runs_[r].second);
    }
    if (runs_.size() > kShown) text += ", \u2026";
    return text;
  }

 private:
  std::vector<std::pair<int, int>> runs_;
};

void AddNote(Table& t, const std::string& note) {
  if (!t.Note.empty()) t.Note += "; ";
  t.Note += note;
}

// One period as the table shows it.
struct PeriodLine {
  int Period = 0;
  double Payment = 0;
  double Interest = 0;
  double Principal = 0;
  double Balance = 0;
  bool Closing = false;
};

// How many periods the schedule has: N, or with a closed balance N rounded up (the last
// payment is the smaller one that clears what is left); 0 when there are none, with the
// note saying why. `closable` is false where the schedule is cut short of N.
int ScheduleLength(const CalcState& s, const ScheduleOptions& o, Table& t, bool& closable) {
  const double n = s.Finance.N;
  closable = o.CloseBalance;
  if (const MessageCode refusal = AmortRefusal(s.Finance.IYr, s.Mode.PaymentsPerYear); refusal != MsgNone) {
    t.Note = ToUtf8(MessageTextOf(refusal));
    return 0;
  }
  const bool usable = o.CloseBalance ? std::isfinite(n) && n > 0 : n >= 1 && n == std::floor(n);
  if (!usable) {
    t.Note = "invalid n: N = " + ShownNumber(s, n) +
             (o.CloseBalance ? " is no number of periods above 0" : " is not a whole number of periods from 1 on");
    return 0;
  }
  const double wanted = std::ceil(n);
  if (wanted > kScheduleLimit) {
    t.Note = "N = " + ShownNumber(s, n) + ": the schedule stops at period 999, as AMORT's range does";
    if (o.CloseBalance) t.Note += ", and leaves the balance open";
    closable = false;
    return kScheduleLimit;
  }
  return static_cast<int>(wanted);
}

// The periods, with AMORT's rounding (every amount rounded as shown, period by period).
// With `close`, the last period, or the first whose regular payment would clear the
// balance or go past it, pays exactly what is owed then, interest included.
std::vector<PeriodLine> SchedulePeriods(const CalcState& s, int periods, bool close, PeriodRuns& differing) {
  const AmortInputs in = ReadAmortInputs(s);
  const std::atomic<int> never{0};
  auto rd = [&in](double x) { return RoundToDisplay(in.Display, x); };
  const double payment = rd(in.PMT);
  const double startSign = in.StartBalance > 0 ? 1.0 : (in.StartBalance < 0 ? -1.0 : 0.0);
  std::vector<PeriodLine> lines;
  lines.reserve(static_cast<size_t>(periods));
  double balance = in.StartBalance;
  for (int k = 1; k <= periods; ++k) {
    AmortFigures f{.Balance = balance, .Interest = 0.0, .Principal = 0.0};
    AmortizePeriods(in, k, 1, f, never);
    // The interest column carries the interest's own sign, the one that makes payment =
    // interest + principal on every row, so the table adds up in a spreadsheet. AMORT
    // shows interest by its size with the sign of PMT; the two differ where the interest
    // has the payment's sign (a savings plan, a negative rate, periods past the loan), and
    // the note says where.
    const double interest = rd(payment - f.Principal);
    if (interest != f.Interest) differing.Add(k);
    PeriodLine line{.Period = k, .Payment = payment, .Interest = interest, .Principal = f.Principal,
                    .Balance = f.Balance, .Closing = false};
    if (close && (k == periods || (startSign != 0 && f.Balance * startSign <= 0))) {
      line.Principal = -balance + 0.0;
      line.Payment = rd(interest + line.Principal);
      line.Balance = 0.0;
      line.Closing = true;
      lines.push_back(line);
      break;
    }
    lines.push_back(line);
    balance = f.Balance;
  }
  return lines;
}

// Running sums of payments and principal, rounded as AMORT rounds its totals; the interest
// is their difference, so every subtotal adds up as its rows do.
struct Sums {
  double Payment = 0;
  double Principal = 0;
  double Balance = 0;  // after the last period summed
  int First = 0;       // the first and last period summed
  int Last = 0;
};

// The years the periods fall in: their labels and period ranges.
struct YearGroup {
  std::string Label;
  size_t From = 0;  // indexes into the period lines, `To` past the last
  size_t To = 0;
};

std::vector<YearGroup> GroupYears(const std::vector<PeriodLine>& lines, int perYear, const ScheduleOptions& o) {
  const bool calendar = o.Years == ScheduleYears::Calendar && o.FirstDate;
  auto key = [&](const PeriodLine& line) {
    return calendar ? PaymentDate(*o.FirstDate, line.Period, perYear).Year : (line.Period - 1) / perYear + 1;
  };
  std::vector<YearGroup> groups;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int year = key(lines[i]);
    if (groups.empty() || key(lines[groups.back().From]) != year) {
      groups.push_back({.Label = calendar ? std::to_string(year) : Numbered("year ", year), .From = i, .To = i});
    }
    groups.back().To = i + 1;
  }
  return groups;
}

// "1–12": the periods a year row sums, as text a spreadsheet keeps as text.
std::string PeriodRange(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "\u2013" + std::to_string(last);
}

class ScheduleBuilder {
 public:
  ScheduleBuilder(const CalcState& s, const ScheduleOptions& o, std::vector<PeriodLine> lines)
      : s_(s), o_(o), lines_(std::move(lines)), perYear_(static_cast<int>(s.Mode.PaymentsPerYear)) {}

  Table Build(Table t) {
    const bool dated = o_.FirstDate.has_value();
    if (o_.YearView) {
      t.Columns = {"year", "periods"};
      if (dated) t.Columns.insert(t.Columns.end(), {"first date", "last date"});
    } else {
      t.Columns = {"period"};
      if (dated) t.Columns.push_back("date");
    }
    t.Columns.insert(t.Columns.end(), {"payment", "interest", "principal", "balance"});
    Sums all;
    for (const YearGroup& g : GroupYears(lines_, perYear_, o_)) {
      Sums year;
      for (size_t i = g.From; i < g.To; ++i) {
        const PeriodLine& line = lines_[i];
        Add(year, line);
        Add(all, line);
        if (!o_.YearView) {
          std::vector<TableCell> cells{CountCell(line.Period)};
          if (dated) cells.push_back(DateCell(DateOf(line.Period)));
          Figures(cells, line.Payment, line.Interest, line.Principal, line.Balance);
          t.Rows.push_back({.Kind = line.Closing ? RowKind::Closing : RowKind::Plain, .Cells = std::move(cells)});
        }
      }
      // In the periods' view a year of one period would only repeat its row.
      if (o_.YearView || g.To - g.From > 1) {
        t.Rows.push_back({.Kind = o_.YearView ? RowKind::Plain : RowKind::Subtotal, .Cells = SumCells(g.Label, year)});
      }
    }
    t.Rows.push_back({.Kind = RowKind::Total, .Cells = SumCells("total", all)});
    return t;
  }

 private:
  double Rd(double x) const { return RoundToDisplay(s_, x); }
  CalendarDate DateOf(int period) const { return PaymentDate(*o_.FirstDate, period, perYear_); }

  void Add(Sums& sums, const PeriodLine& line) const {
    if (sums.First == 0) sums.First = line.Period;
    sums.Last = line.Period;
    sums.Payment = Rd(sums.Payment + line.Payment);
    sums.Principal = Rd(sums.Principal + line.Principal);
    sums.Balance = line.Balance;
  }

  static void Figures(std::vector<TableCell>& cells, double payment, double interest, double principal, double balance) {
    cells.insert(cells.end(), {AmountCell(payment), AmountCell(interest), AmountCell(principal), AmountCell(balance)});
  }

  std::vector<TableCell> SumCells(const std::string& label, const Sums& sums) const {
    std::vector<TableCell> cells{TextCell(label)};
    const bool dated = o_.FirstDate.has_value();
    if (o_.YearView) {
      cells.push_back(TextCell(PeriodRange(sums.First, sums.Last)));
      if (dated) cells.insert(cells.end(), {DateCell(DateOf(sums.First)), DateCell(DateOf(sums.Last))});
    } else if (dated) {
      cells.push_back(BlankCell());
    }
    Figures(cells, sums.Payment, Rd(sums.Payment - sums.Principal), sums.Principal, sums.Balance);
    return cells;
  }

  const CalcState& s_;
  const ScheduleOptions& o_;
  std::vector<PeriodLine> lines_;
  int perYear_;
};

}  // namespace

Table ScheduleTable(const CalcState& s, const ScheduleOptions& options) {
  Table t{.Columns = {"period", "payment", "interest", "principal", "balance"}, .Rows = {}, .Note = {}};
  bool close = false;
  const int periods = ScheduleLength(s, options, t, close);
  if (periods == 0) return t;
  PeriodRuns differing;
  std::vector<PeriodLine> lines = SchedulePeriods(s, periods, close, differing);
  const PeriodLine last = lines.back();
  const double regular = RoundToDisplay(s, s.Finance.PMT);
  t = ScheduleBuilder(s, options, std::move(lines)).Build(std::move(t));
  if (options.Years == ScheduleYears::Calendar && !options.FirstDate) {
    AddNote(t, "calendar years need the first payment's date: years of P/YR periods shown");
  }
  if (last.Closing) {
    std::string note = last.Period < periods ? "the balance is cleared at period " + std::to_string(last.Period) +
                                                   " of " + std::to_string(periods)
                                             : "period " + std::to_string(last.Period) + " closes the balance";
    note += ": its payment is " + ShownNumber(s, last.Payment) + " where the others are " + ShownNumber(s, regular);
    if (s.Finance.FV != 0 && last.Period == periods) note += " (FV is paid with it)";
    AddNote(t, note);
  }
  if (!differing.Empty()) {
    AddNote(t, "interest carries its own sign here, so that payment = interest + principal; AMORT, which "
               "gives interest the sign of PMT, shows the opposite sign for " + differing.Text());
  }
  return t;
}
