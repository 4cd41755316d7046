// The four tables and their text forms.
#include "desk/tables.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>

#include "calculator/functions.h"
#include "calculator/messages.h"
#include "calculator/number_format.h"
#include "calculator/text.h"
#include "cash_flows/npv_irr.h"
#include "finance/amortization.h"
#include "keypad/key_session.h"
#include "numeric/rate_factors.h"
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

Table ScheduleTable(const CalcState& s) {
  Table t{.Columns = {"period", "payment", "interest", "principal", "balance"}, .Rows = {}, .Note = {}};
  const double n = s.Finance.N;
  const double perYear = s.Mode.PaymentsPerYear;
  if (!PaymentsPerYearValid(perYear)) {
    t.Note = "invalid input: P/YR must be a whole number from 1 to 999";
    return t;
  }
  if (s.Finance.IYr / perYear <= kRateLimit) {
    t.Note = ToUtf8(MessageTextOf(MsgPeriodicRate));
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

  double balance = in.StartBalance;
  double yearBalance = balance;  // the balance before the year's first period
  double yearPayments = 0.0;
  double allPayments = 0.0;
  t.Rows.reserve(static_cast<size_t>(periods + periods / year + 2));
  for (int k = 1; k <= periods; ++k) {
    AmortFigures f{.Balance = balance, .Interest = 0.0, .Principal = 0.0};
    AmortizePeriods(in, k, 1, f, never);
    balance = f.Balance;
    yearPayments = rd(yearPayments + payment);
    allPayments = rd(allPayments + payment);
    t.Rows.push_back({.Kind = RowKind::Plain,
                      .Cells = {Count(k), Amount(payment), Amount(f.Interest), Amount(f.Principal), Amount(f.Balance)}});
    if (k % year == 0 || k == periods) {
      // The year as AMORT shows it: its periods amortized as one group.
      const int first = k - (k - 1) % year;
      AmortFigures g{.Balance = yearBalance, .Interest = 0.0, .Principal = 0.0};
      AmortizePeriods(in, first, k - first + 1, g, never);
      t.Rows.push_back({.Kind = RowKind::Subtotal,
                        .Cells = {Text(Numbered("year ", (k - 1) / year + 1)), Amount(yearPayments),
                                  Amount(g.Interest), Amount(g.Principal), Amount(g.Balance)}});
      yearBalance = balance;
      yearPayments = 0.0;
    }
  }
  AmortFigures all{.Balance = in.StartBalance, .Interest = 0.0, .Principal = 0.0};
  AmortizePeriods(in, 1, periods, all, never);
  t.Rows.push_back({.Kind = RowKind::Total,
                    .Cells = {Text("total"), Amount(allPayments), Amount(all.Interest), Amount(all.Principal),
                              Amount(all.Balance)}});
  return t;
}

Table FlowsTable(const CalcState& s) {
  Table t{.Columns = {"flow", "amount", "count", "first period", "last period"}, .Rows = {}, .Note = {}};
  const FinanceBlock& f = s.Finance;
  const int last = std::min(f.FlowIndex, kFlowCount - 1);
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
    t.Rows.push_back({.Kind = RowKind::Total, .Cells = {Text("NPV"), Amount(npv)}});
  }
  const IrrRecord& irr = s.LastIrr;
  if (irr.Found && irr.FlowIndex == f.FlowIndex && irr.PaymentsPerYear == perYear &&
      std::equal(std::begin(irr.Amounts), std::end(irr.Amounts), std::begin(f.FlowAmounts)) &&
      std::equal(std::begin(irr.Counts), std::end(irr.Counts), std::begin(f.FlowCounts))) {
    t.Rows.push_back({.Kind = RowKind::Total, .Cells = {Text("IRR/YR"), Amount(irr.IYr)}});
  }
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
