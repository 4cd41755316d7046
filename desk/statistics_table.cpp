// The statistics page: the points as entered, and the results as the keys give them.
#include <cmath>
#include <functional>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "calculator/messages.h"
#include "calculator/number_entry.h"
#include "calculator/text.h"
#include "desk/table_cells.h"
#include "desk/tables.h"
#include "statistics/statistics.h"

namespace {

constexpr const char* kAdd = "\u03A3+";
constexpr const char* kRemove = "\u03A3\u2212";

bool TwoVariable(const CalcState& s) { return s.Mode.TwoVariableData == 1; }

// Commas go in from the right, so the positions still to come don't shift: "1234567" becomes
// "1234,567" at 4, then "1,234,567" at 1. Three digits or fewer start at 0 or below and stay as
// they are.
std::string Count(uint64_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

// A copy of the values with nothing pending, on which a key's operation runs as if the key
// were pressed on a cleared line.
struct Scratch {
  CalcState State;
  explicit Scratch(const CalcState& s) {
    // Only the CalcValues part is copied; the rest of State stays as constructed, and the caller's
    // state is untouched by whatever the operation does.
    static_cast<CalcValues&>(State) = s;
    ClearCalculation(State);
    State.XValue = 0.0;
  }
};

// Reads an operation's outcome from the scratch state: the main figure from XValue, a second one
// from Pair. `partner` may be null. An error's message goes to both results, and without a pair
// the partner is left as it came.
template <typename Operation>
void Run(const CalcState& s, Operation operation, StatResult& shown, StatResult* partner) {
  Scratch scratch(s);
  CalcState& c = scratch.State;
  operation(c);
  if (c.Mode.EntryStatus == EntryError) {
    shown.Error = ToUtf8(c.MessageText);
    if (partner) partner->Error = shown.Error;
    return;
  }
  shown.Ok = true;
  shown.Value = c.XValue;
  if (partner && c.Pair.PairMode == PairWithPartner) {
    partner->Ok = true;
    partner->Value = c.Pair.OtherValue;
  }
}

}  // namespace

std::vector<StatResult> StatisticsResults(const CalcState& s) {
  const bool pair = TwoVariable(s);
  auto named = [](const char* name) {
    StatResult r;
    r.Name = name;
    return r;
  };
  StatResult n = named("n");
  n.Ok = true;
  n.Value = s.Registers.StorageRegisters[kStatCountRegister];
  StatResult xbar = named("x\u0304"), ybar = named("y\u0304"), sx = named("sx"), sy = named("sy");
  StatResult r = named("r"), m = named("m"), unused;
  Run(s, ShowMeans, xbar, &ybar);
  Run(s, ShowSampleDeviations, sx, &sy);
  if (!pair) return {n, xbar, sx};
  // The estimates themselves are thrown away: r and m are the partner values these two operations
  // leave beside them, which is why both share `unused`.
  Run(s, ShowEstimateX, unused, &r);
  Run(s, ShowEstimateY, unused, &m);
  return {n, xbar, ybar, sx, sy, r, m};
}

// The surviving points in entry order. With A, A, Σ− A the backward walk notes one removal, spends
// it on the second A and keeps the first. A Σ− with no equal point before it removes nothing.
std::vector<StatPoint> LivePoints(const StatPointList& list) {
  // From the newest entry back: a Σ− waits for the latest Σ+ of its point before it. Only
  // the points taken out are looked up, so a list without Σ− costs a copy.
  struct PointHash {
    size_t operator()(const std::pair<double, double>& p) const {
      return std::hash<double>()(p.first) * 31u + std::hash<double>()(p.second);
    }
  };
  std::unordered_map<std::pair<double, double>, size_t, PointHash> waiting;
  std::vector<bool> live(list.Size(), false);
  size_t count = 0;
  // The test comes before the decrement, so the unsigned index runs from Size() - 1 to 0 and an
  // empty list is skipped.
  for (size_t i = list.Size(); i-- > 0;) {
    const StatPoint& p = list[i];
    // Adding 0.0 turns -0 into 0, so both zeros make one key.
    const std::pair<double, double> key{p.X + 0.0, p.Y + 0.0};
    if (p.Removal) {
      ++waiting[key];
      continue;
    }
    if (!waiting.empty()) {
      const auto found = waiting.find(key);
      // A spent key stays in the map with 0, so finding it is not enough.
      if (found != waiting.end() && found->second > 0) {
        --found->second;
        continue;
      }
    }
    live[i] = true;
    ++count;
  }
  std::vector<StatPoint> kept;
  kept.reserve(count);
  for (size_t i = 0; i < list.Size(); ++i) {
    if (live[i]) kept.push_back(list[i]);
  }
  return kept;
}

bool PointListComplete(const CalcState& s) {
  return s.Points.Dropped() == 0 && s.Points.NetCount() == s.Registers.StorageRegisters[kStatCountRegister];
}

Table StatisticsTable(const CalcState& s) {
  const bool pair = TwoVariable(s);
  Table t;
  t.Columns = pair ? std::vector<std::string>{"entry", "x", "y", "key"} : std::vector<std::string>{"entry", "x", "key"};
  const StatPointList& list = s.Points;
  // Eight spare rows cover the results, seven at most.
  t.Rows.reserve(list.Size() + 8);
  for (size_t i = 0; i < list.Size(); ++i) {
    const StatPoint& p = list[i];
    TableRow row{.Kind = RowKind::Plain, .Cells = {}};
    row.Cells.reserve(t.Columns.size());
    // Numbering continues past the dropped entries: with 5 dropped, the first row listed is 6.
    row.Cells.push_back(CountCell(static_cast<double>(list.Dropped() + i + 1)));
    row.Cells.push_back(AmountCell(p.X));
    if (pair) row.Cells.push_back(p.Pair ? AmountCell(p.Y) : BlankCell());
    row.Cells.push_back(TextCell(p.Removal ? kRemove : kAdd));
    t.Rows.push_back(std::move(row));
  }
  // These rows hold just a name and a figure; the text export pads them to the header's width.
  for (const StatResult& r : StatisticsResults(s)) {
    TableRow row{.Kind = RowKind::Total, .Cells = {TextCell(r.Name)}};
    if (r.Name == "n") {
      row.Cells.push_back(CountCell(r.Value));
    } else {
      row.Cells.push_back(r.Ok ? AmountCell(r.Value) : TextCell(r.Error));
    }
    t.Rows.push_back(std::move(row));
  }
  const double n = s.Registers.StorageRegisters[kStatCountRegister];
  if (list.Empty() && n == 0) {
    t.Note = "no points: key x and \u03A3+ (x INPUT y \u03A3+ for two variables), or paste a column";
  } else if (list.Dropped() > 0) {
    t.Note = "the newest " + Count(kStatPointLimit) + " entries are listed, " + Count(list.Dropped()) +
             " older ones are not; the results come from the sums, which hold them all";
  } else if (!PointListComplete(s)) {
    // The state file and the list beside it from different times (one of them lost).
    t.Note = list.NetCount() < n ? "the sums hold points entered before this list was kept; the results come from the sums"
                                 : "the list holds points the sums no longer do; the results come from the sums";
  }
  return t;
}

// Entries come first in the table, one row each, so a row number is also the list index; the
// result rows below them give -1.
int StatEntryOfRow(const CalcState& s, int row) {
  return row >= 0 && static_cast<size_t>(row) < s.Points.Size() ? row : -1;
}
