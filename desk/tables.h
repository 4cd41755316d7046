// The desk's tables: the tape, the amortization schedule, the cash-flow list and the
// registers, built from the calculator's state alone, for the panel beside the picture and
// for kalvex-keys; written out as tab-separated text (what spreadsheets paste into
// columns) or CSV.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/calc_state.h"
#include "desk/calendar.h"

enum class CellKind {
  Text,    // a name or a note
  Amount,  // shown as the display shows numbers (DISP, radix); exported in full precision
  Count,   // a period number or a count: shown as a whole number
  Date,    // a calendar day (Number: DayNumber); exported as ISO 8601, shown as the desktop writes dates
  Empty,
};

struct TableCell {
  CellKind Kind = CellKind::Empty;
  double Number = 0.0;
  std::string Text;  // UTF-8, for Text cells
};

// What a row is, so the panel can set subtotals and totals apart, the schedule's period
// whose payment was changed to close the balance, and the job the calculator is working in.
enum class RowKind { Plain, Subtotal, Total, Closing, Current };

struct TableRow {
  RowKind Kind = RowKind::Plain;
  std::vector<TableCell> Cells;
};

struct Table {
  std::vector<std::string> Columns;
  std::vector<TableRow> Rows;
  // Why the table is empty or cut short ("invalid n: ..."), empty otherwise.
  std::string Note;
};

// The jobs page lists the jobs the calculator keeps; its rows come from the program's
// folders, not from the state (JobsTable).
enum class DeskPage { Tape = 0, Schedule = 1, Flows = 2, Registers = 3, Statistics = 4, Jobs = 5 };
constexpr int kDeskPageCount = 6;
// "tape", "schedule", "flows", "registers", "statistics", "jobs"
std::string_view DeskPageName(DeskPage page);

// The schedule covers what AMORT's INPUT range can: periods 1 to 999.
constexpr int kScheduleLimit = 999;

// How the schedule is laid out, beyond what the calculator holds. The defaults give the
// table AMORT matches row by row.
enum class ScheduleYears { Loan, Calendar };
struct ScheduleOptions {
  // The last payment is whatever clears the balance to 0 (a fractional N gets a last,
  // smaller payment; with FV the balloon is paid with it); that row is RowKind::Closing.
  bool CloseBalance = false;
  // The first payment's date: each period gets its date, a step of P/YR apart.
  std::optional<CalendarDate> FirstDate;
  // Years of P/YR periods from the first, or calendar years by the payments' dates (which
  // needs FirstDate).
  ScheduleYears Years = ScheduleYears::Loan;
  // One row per year instead of one per period.
  bool YearView = false;
  friend bool operator==(const ScheduleOptions&, const ScheduleOptions&) = default;
};

Table TapeTable(const CalcState& s);
Table TapeTable(const TapeRecord& tape);
// Period, payment, interest, principal, balance for periods 1..N, computed with the AMORT
// key's own rounding (the DISP setting), with a subtotal row per P/YR periods (what AMORT
// shows for that year) and a total row. The options add a date column, close the balance,
// group by calendar years or show the years alone.
Table ScheduleTable(const CalcState& s, const ScheduleOptions& options = {});
// CF0..CFn with count and period range; NPV at the current I/YR; IRR/YR when it was found
// for this very list.
Table FlowsTable(const CalcState& s);
// The row of the last flow the cash-flow page lists, which is the last one NPV and IRR/YR
// count (not FlowIndex, which a review with RCL CF moves back); -1 when the list is empty.
// The flow rows are 0..LastListedFlow, flow j in row j.
int LastListedFlow(const CalcState& s);
Table RegistersTable(const CalcState& s);
// Every Σ+ and Σ− kept (entry number, x, y with two-variable data, the key), then the
// results n, x̄, sx (and ȳ, sy, r, m with two-variable data) as the keys give them.
Table StatisticsTable(const CalcState& s);

// A statistics result as its key gives it: the value, or the key's message.
struct StatResult {
  std::string Name;   // "n", "x̄", ...
  bool Ok = false;
  double Value = 0.0;
  std::string Error;  // UTF-8: "empty list", "error: statistics"
};
// The results the statistics page lists, worked out by the keys' own operations on a copy
// of the values (so always the digits the keys show).
std::vector<StatResult> StatisticsResults(const CalcState& s);
// The points the sums hold now, as far as the list knows them: each Σ+ not taken back by
// a later Σ− of the same point, in the order entered.
std::vector<StatPoint> LivePoints(const StatPointList& list);
// Whether the list accounts for every point the sums hold (nothing dropped, no point
// entered before the list was kept); when not, StatisticsTable's note says so.
bool PointListComplete(const CalcState& s);
// The pages of the calculator's own state; the jobs page is JobsTable's.
Table PageTable(const CalcState& s, DeskPage page, const ScheduleOptions& schedule = {});
// The entry of a statistics table row (the list's index), or -1 for a result row.
int StatEntryOfRow(const CalcState& s, int row);

// One line that says what a job holds: "PV 300,000.00 · 360 N · 6.50 %", "5 flows · NPV
// 1,646.35", "12 points", amounts as the display shows them.
std::string JobSummary(const CalcState& s);
// A job as the jobs page lists it.
struct JobRow {
  std::string Name;       // the user's text; a line break shows as "⏎"
  long DayChanged = -1;   // DayNumber of the day its state last changed; -1 unknown
  std::string Summary;    // JobSummary of its state
  bool Current = false;   // the job the calculator is working in
};
Table JobsTable(const std::vector<JobRow>& jobs);
// A job's name on one line: line breaks and other control characters as visible marks.
std::string OneLineName(const std::string& name);

// A number as it leaves the program: full precision (the shortest text that reads back as
// the same double), "." radix, no grouping, E notation where needed.
std::string ExportNumber(double v);
// Tab-separated text: a header line, then one line per row, each ending in "\n".
std::string ToTsv(const Table& table);
// CSV (RFC 4180): fields with a comma, quote or line break are quoted, lines end in "\r\n".
std::string ToCsv(const Table& table);
// A cell as the panel shows it, with the calculator's DISP and radix settings.
std::u16string ShownCell(const CalcState& s, const TableCell& cell);
