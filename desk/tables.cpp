// The four tables and their text forms.
#include "desk/tables.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calculator/functions.h"
#include "calculator/messages.h"
#include "calculator/number_format.h"
#include "calculator/text.h"
#include "cash_flows/cash_flow_list.h"
#include "cash_flows/npv_irr.h"
#include "finance/amortization.h"
#include "numeric/rate_factors.h"
#include "numeric/rounded_sum.h"
#include "numeric/rounding.h"

namespace {

TableCell Text(std::string text) { return {.Kind = CellKind::Text, .Number = 0.0, .Text = std::move(text)}; }
TableCell Amount(double v) { return {.Kind = CellKind::Amount, .Number = v + 0.0, .Text = {}}; }
TableCell Count(double v) { return {.Kind = CellKind::Count, .Number = v, .Text = {}}; }
TableCell Blank() { return {}; }

// Text a spreadsheet would take for a formula is kept as text: the standard guard is a
// leading apostrophe before "=", "+", "-" and "@".
std::string GuardedText(const std::string& text) {
  if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) return "'" + text;
  return text;
}

std::string ExportCell(const TableCell& c) {
  switch (c.Kind) {
    case CellKind::Text: return GuardedText(c.Text);
    case CellKind::Amount: return ExportNumber(c.Number);
    case CellKind::Count: return ExportNumber(c.Number);
    case CellKind::Empty: break;
  }
  return {};
}

// A tab or line break inside a cell would split it: in TSV they become spaces.
std::string TsvField(std::string text) {
  for (char& ch : text) {
    if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
  }
  return text;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char ch : text) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + "\"";
}

template <typename Field>
std::string Join(const Table& t, char separator, const char* newline, Field field) {
  std::string out;
  auto line = [&](const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) out += separator;
      out += field(cells[i]);
    }
    out += newline;
  };
  line(t.Columns);
  for (const TableRow& row : t.Rows) {
    std::vector<std::string> cells;
    for (const TableCell& c : row.Cells) cells.push_back(ExportCell(c));
    // Every line has the header's fields: a footer row of two cells ends in empty ones, so
    // a spreadsheet reads the same number of columns on every line.
    if (cells.size() < t.Columns.size()) cells.resize(t.Columns.size());
    line(cells);
  }
  return out;
}

// Built by appending: GCC 12 at -O3 misreads "text" + a temporary string as overlapping copies.
std::string Numbered(const char* prefix, int n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

std::string FlowName(int j) { return Numbered("CF", j); }

}  // namespace

std::string_view DeskPageName(DeskPage page) {
  switch (page) {
    case DeskPage::Tape: return "tape";
    case DeskPage::Schedule: return "schedule";
    case DeskPage::Flows: return "flows";
    case DeskPage::Registers: return "registers";
  }
  return "tape";
}

std::string ExportNumber(double v) {
  if (!std::isfinite(v)) return {};
  // Plain digits where a spreadsheet user expects them (100000, not 1E+05); E notation
  // only for the very large and the very small.
  const double a = std::fabs(v);
  const bool plain = a == 0 || (a >= 1e-6 && a < 1e15);
  char buffer[400];
  const auto r = plain ? std::to_chars(buffer, buffer + sizeof buffer, v + 0.0, std::chars_format::fixed)
                       : std::to_chars(buffer, buffer + sizeof buffer, v + 0.0);
  std::string text(buffer, r.ptr);
  for (char& ch : text) {
    if (ch == 'e') ch = 'E';
  }
  return text;
}

std::string ToTsv(const Table& table) { return Join(table, '\t', "\n", TsvField); }

std::string ToCsv(const Table& table) { return Join(table, ',', "\r\n", CsvField); }

std::u16string ShownCell(const CalcState& s, const TableCell& cell) {
  switch (cell.Kind) {
    case CellKind::Text: return FromUtf8(cell.Text);
    case CellKind::Amount: return FormatNumber(s, cell.Number);
    case CellKind::Count: return Widen(ShortestText(cell.Number));
    case CellKind::Empty: break;
  }
  return {};
}

Table TapeTable(const CalcState& s) { return TapeTable(s.Tape); }

Table TapeTable(const TapeRecord& tape) {
  Table t{.Columns = {"value", "label"}, .Rows = {}, .Note = {}};
  t.Rows.reserve(tape.Lines.size());
  for (const TapeLine& line : tape.Lines) {
    t.Rows.push_back({.Kind = RowKind::Plain, .Cells = {line.HasValue ? Amount(line.Value) : Blank(), Text(line.Label)}});
  }
  return t;
}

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

}  // namespace

Table ScheduleTable(const CalcState& s) {
  Table t{.Columns = {"period", "payment", "interest", "principal", "balance"}, .Rows = {}, .Note = {}};
  const double n = s.Finance.N;
  const double perYear = s.Mode.PaymentsPerYear;
  if (const MessageCode refusal = AmortRefusal(s.Finance.IYr, perYear); refusal != MsgNone) {
    t.Note = ToUtf8(MessageTextOf(refusal));
    return t;
  }
  if (!(n >= 1) || n != std::floor(n)) {
    t.Note = "invalid n: N = " + ToUtf8(FormatNumber(s, n)) + " is not a whole number of periods from 1 on";
    return t;
  }
  int periods = static_cast<int>(std::min(n, static_cast<double>(kScheduleLimit)));
  if (n > kScheduleLimit) {
    t.Note = "N = " + ToUtf8(FormatNumber(s, n)) + ": the schedule stops at period 999, as AMORT's range does";
  }

  const AmortInputs in = ReadAmortInputs(s);
  const std::atomic<int> never{0};
  auto rd = [&in](double x) { return RoundToDisplay(in.Display, x); };
  const double payment = rd(in.PMT);
  const int year = static_cast<int>(perYear);
  // The interest column carries the interest's own sign, the one that makes payment =
  // interest + principal on every row, so the table adds up in a spreadsheet. AMORT shows
  // interest by its size with the sign of PMT; the two differ where the interest has the
  // payment's sign (a savings plan, a negative rate, periods past the loan), and the note
  // says where.
  auto interestOf = [&rd, payment](double principal) { return rd(payment - principal); };
  PeriodRuns differing;

  double balance = in.StartBalance;
  double yearPayments = 0.0;
  double yearPrincipal = 0.0;
  double allPayments = 0.0;
  double allPrincipal = 0.0;
  t.Rows.reserve(static_cast<size_t>(periods + periods / year + 2));
  for (int k = 1; k <= periods; ++k) {
    AmortFigures f{.Balance = balance, .Interest = 0.0, .Principal = 0.0};
    AmortizePeriods(in, k, 1, f, never);
    balance = f.Balance;
    const double interest = interestOf(f.Principal);
    if (interest != f.Interest) differing.Add(k);
    yearPayments = rd(yearPayments + payment);
    yearPrincipal = rd(yearPrincipal + f.Principal);
    allPayments = rd(allPayments + payment);
    allPrincipal = rd(allPrincipal + f.Principal);
    t.Rows.push_back({.Kind = RowKind::Plain,
                      .Cells = {Count(k), Amount(payment), Amount(interest), Amount(f.Principal), Amount(f.Balance)}});
    if (k % year == 0 || k == periods) {
      // A year of more than one period gets its subtotal; one of a single period would
      // only repeat its row.
      const int first = k - (k - 1) % year;
      if (k > first) {
        t.Rows.push_back({.Kind = RowKind::Subtotal,
                          .Cells = {Text(Numbered("year ", (k - 1) / year + 1)), Amount(yearPayments),
                                    Amount(rd(yearPayments - yearPrincipal)), Amount(yearPrincipal),
                                    Amount(balance)}});
      }
      yearPayments = 0.0;
      yearPrincipal = 0.0;
    }
  }
  t.Rows.push_back({.Kind = RowKind::Total,
                    .Cells = {Text("total"), Amount(allPayments), Amount(rd(allPayments - allPrincipal)),
                              Amount(allPrincipal), Amount(balance)}});
  if (!differing.Empty()) {
    AddNote(t, "interest carries its own sign here, so that payment = interest + principal; AMORT, which "
               "gives interest the sign of PMT, shows the opposite sign for " + differing.Text());
  }
  return t;
}

namespace {

// What the sign changes of the amounts say of the list's rates where it is not simply one:
// as many rates above -100 % as sign changes at most, so with several only the one IRR/YR
// found is known (the page starts no search).
std::string RatesNote(const FinanceBlock& f, int changes, bool irrShown) {
  const bool anyAmount = std::any_of(f.FlowAmounts, f.FlowAmounts + kFlowCount, [](double a) { return a != 0; });
  if (!anyAmount) return "every amount is 0: NPV is 0 at every rate";
  if (changes <= 1) return {};
  return "the amounts change sign " + std::to_string(changes) + " times: up to " + std::to_string(changes) +
         " rates, " + (irrShown ? "of which IRR/YR found the one shown; the others are not known"
                                : "of which IRR/YR finds one from its guess");
}

// NPV rounded at the twelfth digit of the largest amount, as a rounded sum is: the
// discounting leaves noise there, and an NPV that is zero to the list's precision (at the
// rate IRR/YR found) is 0, not -0.000000004 among amounts of thousands.
double NpvAtListPrecision(const FinanceBlock& f, double npv) {
  double largest = 0.0;
  for (int j = 0; j < kFlowCount; ++j) largest = std::fmax(largest, std::fabs(f.FlowAmounts[j]));
  return AddRounded(largest, npv) == largest && std::fabs(npv) < largest ? 0.0 : npv;
}

}  // namespace

int LastListedFlow(const CalcState& s) { return LastCountedFlow(s.Finance); }

Table FlowsTable(const CalcState& s) {
  Table t{.Columns = {"flow", "amount", "count", "first period", "last period"}, .Rows = {}, .Note = {}};
  const FinanceBlock& f = s.Finance;
  const int last = LastListedFlow(s);
  if (last < 0) {
    t.Note = "no cash flows: key an amount and CFj";
    return t;
  }
  int period = 0;
  for (int j = 0; j <= last; ++j) {
    if (j == 0) {
      t.Rows.push_back({.Kind = RowKind::Plain, .Cells = {Text(FlowName(0)), Amount(f.FlowAmounts[0]), Count(1), Count(0), Count(0)}});
      continue;
    }
    const int count = WholePeriods(f.FlowCounts[j]);
    t.Rows.push_back({.Kind = RowKind::Plain,
                      .Cells = {Text(FlowName(j)), Amount(f.FlowAmounts[j]), Count(f.FlowCounts[j]), Count(period + 1),
                                Count(period + count)}});
    period += count;
  }
  const double perYear = s.Mode.PaymentsPerYear;
  t.Rows.push_back({.Kind = RowKind::Subtotal, .Cells = {Text("I/YR"), Amount(f.IYr)}});
  if (PaymentsPerYearValid(perYear) && f.IYr / perYear > kRateLimit) {
    const double npv = NormalizeResult(NetPresentValue(ReadNpvList(s), RateFactors::Nominal(f.IYr, perYear)));
    t.Rows.push_back({.Kind = RowKind::Total, .Cells = {Text("NPV"), Amount(NpvAtListPrecision(f, npv))}});
  }
  // The rate found for this very list: its amounts, counts and P/YR (a review with RCL CF
  // moves FlowIndex but changes nothing NPV counts).
  const IrrRecord& irr = s.LastIrr;
  const bool irrShown = irr.Found && irr.PaymentsPerYear == perYear && (irr.FlowIndex < 0) == (f.FlowIndex < 0) &&
                        std::equal(std::begin(irr.Amounts), std::end(irr.Amounts), std::begin(f.FlowAmounts)) &&
                        std::equal(std::begin(irr.Counts), std::end(irr.Counts), std::begin(f.FlowCounts));
  if (irrShown) t.Rows.push_back({.Kind = RowKind::Total, .Cells = {Text("IRR/YR"), Amount(irr.IYr)}});
  // As many rates as sign changes at most: with one there is exactly one.
  const int changes = SignChanges(f.FlowAmounts, kFlowCount);
  t.Rows.push_back({.Kind = RowKind::Total, .Cells = {Text("sign changes"), Count(changes)}});
  t.Note = RatesNote(f, changes, irrShown);
  return t;
}

Table RegistersTable(const CalcState& s) {
  Table t{.Columns = {"register", "value"}, .Rows = {}, .Note = {}};
  auto row = [&t](std::string name, TableCell value) {
    t.Rows.push_back({.Kind = RowKind::Plain, .Cells = {Text(std::move(name)), std::move(value)}});
  };
  const double* r = s.Registers.StorageRegisters;
  for (int i = 0; i < 10; ++i) row(Numbered("R", i), Amount(r[i]));
  row("M", Amount(r[kMemoryRegister]));
  const FinanceBlock& f = s.Finance;
  row("N", Amount(f.N));
  row("I/YR", Amount(f.IYr));
  row("PV", Amount(f.PV));
  row("PMT", Amount(f.PMT));
  row("FV", Amount(f.FV));
  row("P/YR", Count(s.Mode.PaymentsPerYear));
  row("BEGIN/END", Text(s.Mode.EndMode ? "END" : "BEGIN"));
  row("EFF%", Amount(f.EffPct));
  const BusinessBlock& b = s.Business;
  row("CST", Amount(b.Cost));
  row("PRC", Amount(b.Price));
  row(b.MarginMarkupKind == KindMargin ? "MAR%" : "MU%", Amount(b.MarginMarkup));
  static constexpr const char* kSums[] = {"n", "\u03A3x", "\u03A3y", "\u03A3x\u00B2", "\u03A3y\u00B2", "\u03A3xy"};
  for (int i = 0; i < 6; ++i) row(kSums[i], i == 0 ? Count(r[kStatCountRegister]) : Amount(r[kStatCountRegister + i]));
  return t;
}

Table PageTable(const CalcState& s, DeskPage page) {
  switch (page) {
    case DeskPage::Tape: return TapeTable(s);
    case DeskPage::Schedule: return ScheduleTable(s);
    case DeskPage::Flows: return FlowsTable(s);
    case DeskPage::Registers: return RegistersTable(s);
  }
  return TapeTable(s);
}
