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
#include "desk/table_cells.h"
#include "calculator/number_text.h"
#include "numeric/rate_factors.h"
#include "numeric/rounded_sum.h"
#include "numeric/rounding.h"

namespace {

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
    case CellKind::Date: return IsoDateText(DateOfDayNumber(static_cast<long>(c.Number)));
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

std::string FlowName(int j) { return Numbered("CF", j); }

}  // namespace

std::string_view DeskPageName(DeskPage page) {
  switch (page) {
    case DeskPage::Tape: return "tape";
    case DeskPage::Schedule: return "schedule";
    case DeskPage::Flows: return "flows";
    case DeskPage::Registers: return "registers";
    case DeskPage::Statistics: return "statistics";
    case DeskPage::Jobs: return "jobs";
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
    case CellKind::Date: return Widen(IsoDateText(DateOfDayNumber(static_cast<long>(cell.Number))));
    case CellKind::Empty: break;
  }
  return {};
}

Table TapeTable(const CalcState& s) { return TapeTable(s.Tape); }

Table TapeTable(const TapeRecord& tape) {
  Table t{.Columns = {"value", "label"}, .Rows = {}, .Note = {}};
  t.Rows.reserve(tape.Lines.size());
  for (const TapeLine& line : tape.Lines) {
    t.Rows.push_back({.Kind = RowKind::Plain, .Cells = {line.HasValue ? AmountCell(line.Value) : BlankCell(), TextCell(line.Label)}});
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
      t.Rows.push_back({.Kind = RowKind::Plain, .Cells = {TextCell(FlowName(0)), AmountCell(f.FlowAmounts[0]), CountCell(1), CountCell(0), CountCell(0)}});
      continue;
    }
    const int count = WholePeriods(f.FlowCounts[j]);
    t.Rows.push_back({.Kind = RowKind::Plain,
                      .Cells = {TextCell(FlowName(j)), AmountCell(f.FlowAmounts[j]), CountCell(f.FlowCounts[j]), CountCell(period + 1),
                                CountCell(period + count)}});
    period += count;
  }
  const double perYear = s.Mode.PaymentsPerYear;
  t.Rows.push_back({.Kind = RowKind::Subtotal, .Cells = {TextCell("I/YR"), AmountCell(f.IYr)}});
  if (PaymentsPerYearValid(perYear) && f.IYr / perYear > kRateLimit) {
    const double npv = NormalizeResult(NetPresentValue(ReadNpvList(s), RateFactors::Nominal(f.IYr, perYear)));
    t.Rows.push_back({.Kind = RowKind::Total, .Cells = {TextCell("NPV"), AmountCell(NpvAtListPrecision(f, npv))}});
  }
  // The rate found for this very list: its amounts, counts and P/YR (a review with RCL CF
  // moves FlowIndex but changes nothing NPV counts).
  const IrrRecord& irr = s.LastIrr;
  const bool irrShown = irr.Found && irr.PaymentsPerYear == perYear && (irr.FlowIndex < 0) == (f.FlowIndex < 0) &&
                        std::equal(std::begin(irr.Amounts), std::end(irr.Amounts), std::begin(f.FlowAmounts)) &&
                        std::equal(std::begin(irr.Counts), std::end(irr.Counts), std::begin(f.FlowCounts));
  if (irrShown) t.Rows.push_back({.Kind = RowKind::Total, .Cells = {TextCell("IRR/YR"), AmountCell(irr.IYr)}});
  // As many rates as sign changes at most: with one there is exactly one.
  const int changes = SignChanges(f.FlowAmounts, kFlowCount);
  t.Rows.push_back({.Kind = RowKind::Total, .Cells = {TextCell("sign changes"), CountCell(changes)}});
  t.Note = RatesNote(f, changes, irrShown);
  if (PaymentsPerYearValid(perYear) && f.IYr / perYear > kRateLimit) {
    // The rate NPV discounts by, since P/YR set for another job changes it silently.
    const std::string periodic = "NPV at " + ShortestText(NormalizeResult(f.IYr / perYear)) + " % per period (I/YR " +
                                 ShortestText(f.IYr) + " \u00F7 " + ShortestText(perYear) + " P/YR)";
    t.Note = t.Note.empty() ? periodic : t.Note + "; " + periodic;
  }
  return t;
}

Table RegistersTable(const CalcState& s) {
  Table t{.Columns = {"register", "value"}, .Rows = {}, .Note = {}};
  auto row = [&t](std::string name, TableCell value) {
    t.Rows.push_back({.Kind = RowKind::Plain, .Cells = {TextCell(std::move(name)), std::move(value)}});
  };
  const double* r = s.Registers.StorageRegisters;
  for (int i = 0; i < 10; ++i) row(Numbered("R", i), AmountCell(r[i]));
  row("M", AmountCell(r[kMemoryRegister]));
  const FinanceBlock& f = s.Finance;
  row("N", AmountCell(f.N));
  row("I/YR", AmountCell(f.IYr));
  row("PV", AmountCell(f.PV));
  row("PMT", AmountCell(f.PMT));
  row("FV", AmountCell(f.FV));
  row("P/YR", CountCell(s.Mode.PaymentsPerYear));
  row("BEGIN/END", TextCell(s.Mode.EndMode ? "END" : "BEGIN"));
  row("EFF%", AmountCell(f.EffPct));
  const BusinessBlock& b = s.Business;
  row("CST", AmountCell(b.Cost));
  row("PRC", AmountCell(b.Price));
  row(b.MarginMarkupKind == KindMargin ? "MAR%" : "MU%", AmountCell(b.MarginMarkup));
  static constexpr const char* kSums[] = {"n", "\u03A3x", "\u03A3y", "\u03A3x\u00B2", "\u03A3y\u00B2", "\u03A3xy"};
  for (int i = 0; i < 6; ++i) row(kSums[i], i == 0 ? CountCell(r[kStatCountRegister]) : AmountCell(r[kStatCountRegister + i]));
  return t;
}

Table PageTable(const CalcState& s, DeskPage page, const ScheduleOptions& schedule) {
  switch (page) {
    case DeskPage::Tape: return TapeTable(s);
    case DeskPage::Schedule: return ScheduleTable(s, schedule);
    case DeskPage::Flows: return FlowsTable(s);
    case DeskPage::Registers: return RegistersTable(s);
    case DeskPage::Statistics: return StatisticsTable(s);
    case DeskPage::Jobs: return JobsTable({});
  }
  return TapeTable(s);
}

std::string OneLineName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == '\n') {
      out += "\u23CE";  // ⏎
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string JobSummary(const CalcState& s) {
  const FinanceBlock& f = s.Finance;
  std::vector<std::string> parts;
  if (const int last = LastListedFlow(s); last >= 0) {
    parts.push_back(std::to_string(last + 1) + (last == 0 ? " flow" : " flows"));
    for (const TableRow& row : FlowsTable(s).Rows) {
      if (!row.Cells.empty() && row.Cells[0].Text == "NPV") parts.push_back("NPV " + ShownNumber(s, row.Cells[1].Number));
    }
  } else if (f.N != 0 || f.PV != 0 || f.PMT != 0 || f.FV != 0) {
    if (f.PV != 0) parts.push_back("PV " + ShownNumber(s, f.PV));
    if (f.PV == 0 && f.PMT != 0) parts.push_back("PMT " + ShownNumber(s, f.PMT));
    if (f.PV == 0 && f.PMT == 0 && f.FV != 0) parts.push_back("FV " + ShownNumber(s, f.FV));
    if (f.N != 0) parts.push_back(ShortestText(f.N) + " N");
    if (f.IYr != 0) parts.push_back(ShownNumber(s, f.IYr) + " %");
  }
  if (const double n = s.Registers.StorageRegisters[kStatCountRegister]; n != 0) {
    parts.push_back(ShortestText(n) + (n == 1 ? " point" : " points"));
  }
  if (parts.empty()) return "nothing kept yet";
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " \u00B7 ") + p;
  return out;
}

Table JobsTable(const std::vector<JobRow>& jobs) {
  Table t{.Columns = {"job", "last changed", "summary"}, .Rows = {}, .Note = {}};
  for (const JobRow& job : jobs) {
    TableCell day = job.DayChanged >= 0
                        ? TableCell{.Kind = CellKind::Date, .Number = static_cast<double>(job.DayChanged), .Text = {}}
                        : BlankCell();
    t.Rows.push_back({.Kind = job.Current ? RowKind::Current : RowKind::Plain,
                      .Cells = {TextCell(OneLineName(job.Name)), std::move(day), TextCell(job.Summary)}});
  }
  return t;
}
