// The statistics page and the charts as data: the list of points against the keys, its
// paste and its Σ− from the page, and the geometry of each chart (ticks, the NPV profile's
// crossings, the schedule's balance) without pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "desk/charts.h"
#include "desk/tables.h"
#include "keypad/flow_edits.h"
#include "support/key_tables.h"

namespace {

class Desk : public DrivenCalculator {
 public:
  std::string Stats() { return ToTsv(StatisticsTable(State())); }
  // What the keys show for a statistics key, as the value it leaves.
  double KeyValue(const std::string& keys) {
    Keys("CLR " + keys);
    return State().XValue;
  }
};

// ---- The statistics page. ----

TEST(StatisticsPage, ResultsAreTheKeys) {
  struct Case {
    const char* Points;
    bool Pair;
  };
  for (const Case& c : {Case{"2 S+ 4 S+ 4 S+ 4 S+ 5 S+ 5 S+ 7 S+ 9 S+", false},
                        Case{"1 INPUT 2.1 S+ 2 INPUT 3.9 S+ 3 INPUT 6.2 S+ 4 INPUT 8 S+ 9 INPUT 1 S+ 9 INPUT 1 SHIFT S+", true},
                        Case{"1000000001 S+ 1000000002 S+ 1000000004 S+", false}}) {
    Desk d;
    d.Keys(c.Points);
    const std::vector<StatResult> results = StatisticsResults(d.State());
    ASSERT_EQ(results.size(), c.Pair ? 7u : 3u) << c.Points;
    // Each result against its key on the same calculator, read right after the key.
    const std::vector<std::pair<std::string, std::string>> keys =
        c.Pair ? std::vector<std::pair<std::string, std::string>>{{"x\u0304", "SHIFT 7"}, {"y\u0304", "SHIFT 7 SHIFT K"},
                                                                 {"sx", "SHIFT 8"},      {"sy", "SHIFT 8 SHIFT K"},
                                                                 {"r", "0 SHIFT 4 SHIFT K"}, {"m", "0 SHIFT 5 SHIFT K"}}
               : std::vector<std::pair<std::string, std::string>>{{"x\u0304", "SHIFT 7"}, {"sx", "SHIFT 8"}};
    for (const auto& [name, key] : keys) {
      const auto r = std::find_if(results.begin(), results.end(), [&](const StatResult& s) { return s.Name == name; });
      ASSERT_NE(r, results.end()) << name;
      ASSERT_TRUE(r->Ok) << c.Points << " " << name << ": " << r->Error;
      EXPECT_EQ(r->Value, d.KeyValue(key)) << c.Points << " " << name;
    }
  }
}

TEST(StatisticsPage, ListsEveryKeyAndSaysWhatTheKeysSay) {
  Desk d;
  d.Keys("3 S+ 5 S+ 3 SHIFT S+ 7 INPUT 8 S+");
  EXPECT_EQ(d.Stats(),
            "entry\tx\ty\tkey\n1\t3\t\tΣ+\n2\t5\t\tΣ+\n3\t3\t\tΣ−\n4\t7\t8\tΣ+\n"
            "n\t2\t\t\nx\u0304\t6\t\t\ny\u0304\t4\t\t\nsx\t1.41421356237\t\t\nsy\t5.65685424949\t\t\nr\t1\t\t\nm\t4\t\t\n");
  // The one-point case: the keys' own refusal, word for word.
  Desk one;
  one.Keys("4 S+");
  EXPECT_NE(one.Stats().find("sx\terror: statistics"), std::string::npos) << one.Stats();
  // CLEAR Σ empties the list with the sums.
  d.Keys("SHIFT >M");
  EXPECT_EQ(StatisticsTable(d.State()).Rows.size(), 3u);  // n, x̄ and sx alone
}

TEST(StatisticsPage, PastedColumnsAreTheKeys) {
  struct Case {
    const char* Text;
    const char* Keys;
  };
  for (const Case& c : {Case{"1\n2.5\n\n-3\n", "1 S+ 2.5 S+ 3 +/- S+"}, Case{"1\t2\r\n3\t4\n5\t6\t\n", "1 INPUT 2 S+ 3 INPUT 4 S+ 5 INPUT 6 S+"},
                        Case{"1,000\t7\n", "1000 INPUT 7 S+"}}) {
    Desk pasted, keyed;
    const PastedFlowsOutcome out = pasted.Session().PastePoints(c.Text);
    EXPECT_TRUE(out.Done) << c.Text << ": " << out.Message;
    keyed.Keys(c.Keys);
    EXPECT_EQ(pasted.Stats(), keyed.Stats()) << c.Text;
    // One step: Ctrl+Z takes the whole paste back.
    pasted.Session().Undo();
    EXPECT_EQ(pasted.State().Points.Size(), 0u);
  }
  // Refused whole, nothing changed: mixed columns, three columns, a word, a pending sum.
  for (const char* text : {"1\t2\n3\n", "1\t2\t3\n", "1\nabc\n"}) {
    Desk d;
    const PastedFlowsOutcome out = d.Session().PastePoints(text);
    EXPECT_FALSE(out.Done) << text;
    EXPECT_FALSE(out.Message.empty());
    EXPECT_EQ(d.State().Points.Size(), 0u) << text;
  }
  Desk pending;
  pending.Keys("2 +");
  EXPECT_FALSE(pending.Session().PastePoints("1\n").Done);
}

TEST(StatisticsPage, RemovingFromThePageIsTheKey) {
  Desk page, keyed;
  page.Keys("1 INPUT 2 S+ 3 INPUT 5 S+ 4 S+");
  keyed.Keys("1 INPUT 2 S+ 3 INPUT 5 S+ 4 S+ 3 INPUT 5 SHIFT S+");
  std::string refusal = "unset";
  page.Session().Edit("\u03A3\u2212", [&refusal](CalcState& s) { refusal = RemoveListedPoint(s, 1); });
  EXPECT_EQ(refusal, "");
  EXPECT_EQ(page.Stats(), keyed.Stats());
  EXPECT_EQ(page.State().Registers.StorageRegisters[kStatCountRegister], 2);
  // The tape saw it, and undo puts the point back in the sums and the list.
  EXPECT_EQ(page.State().Tape.Lines.back().Label, "\u03A3\u2212");
  page.Session().Undo();
  EXPECT_EQ(page.State().Points.Size(), 3u);
  EXPECT_EQ(page.State().Registers.StorageRegisters[kStatCountRegister], 3);
  // A Σ− row, a row past the list and a pending calculation are refused, changing nothing.
  page.Keys("4 SHIFT S+");
  for (size_t entry : {size_t{3}, size_t{9}}) EXPECT_NE(RemoveListedPoint(page.State(), entry), "");
  page.Keys("2 +");
  EXPECT_NE(RemoveListedPoint(page.State(), 0), "");
  EXPECT_EQ(page.State().Registers.StorageRegisters[kStatCountRegister], 2);
}

TEST(StatisticsPage, KeepsTheNewestEntriesAndSaysSo) {
  Desk d;
  d.Keys("1 S+");
  StatPointList& list = d.State().Points;
  // An undo step's copy shares the blocks; appending after it leaves the copy as it was.
  const StatPointList step = list;
  for (size_t i = 0; i < kStatPointLimit + 4; ++i) list.Append({.X = static_cast<double>(i % 7), .Y = 0, .Removal = false, .Pair = false});
  EXPECT_EQ(step.Size(), 1u);
  EXPECT_EQ(step[0].X, 1);
  EXPECT_EQ(list.Size(), kStatPointLimit);
  EXPECT_EQ(list.Dropped(), 5u);
  EXPECT_EQ(list[0].X, 4 % 7);
  const Table t = StatisticsTable(d.State());
  EXPECT_EQ(t.Rows.front().Cells[0].Number, 6);  // entries are numbered from the first ever
  EXPECT_NE(t.Note.find("100,000"), std::string::npos) << t.Note;
}

// ---- Ticks. ----

TEST(ChartTicks, AreRoundAndCoverTheRange) {
  struct Case {
    double Low, High;
    double Step, From, To;
  };
  for (const Case& c : {Case{0, 99.7, 20, 0, 100}, Case{-3.2, 7.9, 2, -4, 8}, Case{0.1, 0.37, 0.05, 0.1, 0.4},
                        Case{2024.9, 2055.1, 10, 2020, 2060}, Case{-599.55, 0, 100, -600, 0}, Case{5, 5, 0.2, 4.4, 5.6},
                        Case{1e-7, 9e-7, 2e-7, 0, 1e-6}}) {
    const TickScale t = RoundTicks(c.Low, c.High, 6);
    EXPECT_DOUBLE_EQ(t.Step, c.Step) << c.Low << " " << c.High;
    EXPECT_DOUBLE_EQ(t.Low, c.From) << c.Low << " " << c.High;
    EXPECT_DOUBLE_EQ(t.High, c.To) << c.Low << " " << c.High;
    EXPECT_LE(t.Ticks.size(), 8u);
    for (double v : t.Ticks) {
      // Round: the shortest text of each tick has no more digits than the step.
      const double k = v / t.Step;
      EXPECT_NEAR(k, std::round(k), 1e-9) << v;
    }
  }
  Desk d;
  EXPECT_EQ(TickText(d.State(), 0.30000000000000004, 0.05), u"0.30");
  EXPECT_EQ(TickText(d.State(), 150000, 50000), u"150,000");
  d.Keys("SHIFT .");  // the radix toggle: "," radix, "." grouping
  EXPECT_EQ(TickText(d.State(), 150000, 50000), u"150.000");
  EXPECT_EQ(TickText(d.State(), -2.5, 0.5), u"\u22122,5");
}

// ---- The NPV profile. ----

int SignChangesOf(const std::vector<ChartPoint>& samples) {
  int changes = 0;
  int last = 0;
  for (const ChartPoint& p : samples) {
    const int sign = p.Y > 0 ? 1 : (p.Y < 0 ? -1 : 0);
    if (sign != 0 && last != 0 && sign != last) ++changes;
    if (sign != 0) last = sign;
  }
  return changes;
}

// Whether two neighbouring samples of opposite signs lie about rate r: within a billionth
// of it (the key posts its rate rounded to twelve digits, which can fall a little beside the
// two doubles the sign changes between).
bool CrossesAt(const std::vector<ChartPoint>& samples, double r) {
  const double near = 1e-9 * std::max(1.0, std::fabs(r));
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    if (samples[i].X <= r + near && samples[i + 1].X >= r - near && samples[i].Y * samples[i + 1].Y <= 0) return true;
  }
  return false;
}

TEST(NpvProfile, ShowsEveryRateAsACrossing) {
  struct Case {
    const char* Keys;
    std::vector<double> Rates;  // I/YR where NPV is 0, worked out by hand from the flows' roots
  };
  // (1 + i) − 1.1 and (1 + i) − 1.2 multiplied out: -1000, 2300, -1320 has 10 % and 20 %; the
  // two rates 0.01 % apart (1.1 and 1.1001) must not fall between two samples; four rates
  // of a product of four; one rate, monthly, in I/YR.
  for (const Case& c : {Case{"1 SHIFT PMT 1000 +/- CFJ 2300 CFJ 1320 +/- CFJ", {10, 20}},
                        Case{"1 SHIFT PMT 1000 CFJ 2200.1 +/- CFJ 1210.11 CFJ", {10, 10.01}},
                        Case{"1 SHIFT PMT 1000 CFJ 4500 +/- CFJ 7587.5 CFJ 5681.25 +/- CFJ 1593.9 CFJ", {5, 10, 15, 20}},
                        Case{"12 SHIFT PMT 1000 +/- CFJ 1010 CFJ", {12}}}) {
    Desk d;
    d.Keys(c.Keys);
    const NpvProfile p = SampleNpvProfile(d.State());
    ASSERT_EQ(p.Roots.size(), c.Rates.size()) << c.Keys;
    EXPECT_EQ(SignChangesOf(p.Samples), static_cast<int>(c.Rates.size())) << c.Keys;
    for (size_t i = 0; i < c.Rates.size(); ++i) {
      EXPECT_NEAR(p.Roots[i], c.Rates[i], 1e-7) << c.Keys;
      EXPECT_TRUE(CrossesAt(p.Samples, p.Roots[i])) << c.Keys << " at " << p.Roots[i];
    }
    // The chart marks each rate, and spans them all.
    const Chart chart = NpvProfileChart(d.State());
    for (double r : c.Rates) {
      EXPECT_LE(chart.XMin, r);
      EXPECT_GE(chart.XMax, r);
    }
  }
}

TEST(NpvProfile, TheRateIrrFindsIsACrossingOfTheSamples) {
  Desk d;
  d.Keys("1 SHIFT PMT 1000 +/- CFJ 300 CFJ 3 SHIFT CFJ 500 CFJ SHIFT CST");
  const double irr = d.State().Finance.IYr;
  const NpvProfile p = SampleNpvProfile(d.State());
  ASSERT_EQ(p.Roots.size(), 1u);
  EXPECT_NEAR(p.Roots[0], irr, 1e-9 * std::fabs(irr));
  EXPECT_TRUE(CrossesAt(p.Samples, irr));
  // The samples are the key's NPV: at I/YR the chart's mark is where NPV puts it.
  d.Keys("10 I/YR SHIFT PRC");
  const Chart chart = NpvProfileChart(d.State());
  const auto mark = std::find_if(chart.Marks.begin(), chart.Marks.end(), [](const ChartMark& m) { return m.Label == "I/YR"; });
  ASSERT_NE(mark, chart.Marks.end());
  EXPECT_NEAR(mark->Y, d.State().Finance.PV, 1e-9);
}

// ---- The schedule and the points. ----

TEST(ScheduleChart, FollowsTheTable) {
  Desk d;
  d.Keys("360 N 6 I/YR 100000 PV 0 FV PMT");
  ScheduleOptions closed;
  closed.CloseBalance = true;
  const Table shown = ScheduleTable(d.State(), closed);
  const Chart c = ScheduleChart(d.State(), closed, shown, 0);
  ASSERT_EQ(c.Series.size(), 3u);
  const std::vector<ChartPoint>& balance = c.Series[0].Points;
  ASSERT_EQ(balance.size(), 361u);
  EXPECT_EQ(balance.front().Y, 100000);
  EXPECT_EQ(balance.back().Y, 0);  // closed to 0.00
  EXPECT_DOUBLE_EQ(balance.back().X, 30);
  // Interest and principal paid add up to every payment made.
  const Table t = ScheduleTable(d.State(), closed);
  double paid = 0;
  for (const TableRow& r : t.Rows) {
    if (r.Cells[0].Kind == CellKind::Count) paid -= r.Cells[1].Number;
  }
  EXPECT_NEAR(c.Series[1].Points.back().Y + c.Series[2].Points.back().Y, paid, 1e-6);
  EXPECT_DOUBLE_EQ(c.Series[2].Points.back().Y, 100000);
  ASSERT_EQ(c.Marks.size(), 1u);
  EXPECT_DOUBLE_EQ(c.Marks[0].X, 1.0 / 12);  // row 0: period 1
  // Dated: calendar years on the axis.
  ScheduleOptions dated;
  dated.FirstDate = CalendarDate{.Year = 2025, .Month = 2, .Day = 1};
  const Chart years = ScheduleChart(d.State(), dated, ScheduleTable(d.State(), dated), -1);
  EXPECT_NEAR(years.Series[0].Points[1].X, 2025.0 + 31.0 / 365, 1e-9);
  EXPECT_GE(years.XMax, 2055.0);
  EXPECT_TRUE(years.Marks.empty());
}

TEST(StatisticsChart, DrawsThePointsInTheSumsAndTheKeysLine) {
  Desk d;
  d.Keys("1 INPUT 2 S+ 2 INPUT 3.9 S+ 7 INPUT 7 S+ 3 INPUT 6.2 S+ 7 INPUT 7 SHIFT S+");
  const Chart c = StatisticsChart(d.State());
  ASSERT_EQ(c.Series.size(), 2u);
  EXPECT_EQ(c.Series[0].Points.size(), 3u);  // (7, 7) went out again
  for (const ChartPoint& p : c.Series[0].Points) EXPECT_NE(p.X, 7);
  const double m = d.KeyValue("0 SHIFT 5 SHIFT K");
  const double yhat = d.KeyValue("2.5 SHIFT 5");
  const std::vector<ChartPoint>& line = c.Series[1].Points;
  ASSERT_EQ(line.size(), 2u);
  EXPECT_NEAR((line[1].Y - line[0].Y) / (line[1].X - line[0].X), m, 1e-9);
  EXPECT_NEAR(line[0].Y + m * (2.5 - line[0].X), yhat, 1e-9);
  // One variable: a strip without a y scale.
  Desk one;
  one.Keys("2 S+ 4 S+ 4 S+");
  const Chart strip = StatisticsChart(one.State());
  EXPECT_FALSE(strip.YTicksShown);
  EXPECT_EQ(strip.Series.size(), 1u);
  EXPECT_EQ(strip.Series[0].Points.size(), 3u);
}

// ---- The charts in words, as a screen reader gives them. ----

TEST(ChartSummary, SaysWhatTheChartShowsInTheDisplaysFigures) {
  const struct {
    const char* Keys;
    DeskPage Page;
    int Row;
    const char* Said;
  } cases[] = {
      {"360 N 6 I/YR 100000 PV 0 FV PMT", DeskPage::Schedule, 0,
       "360 periods: the balance goes from 100,000.00 to 0.00; interest paid 115,838.45 and principal paid "
       "100,000.00 in all; period 1 marked, balance 99,900.45"},
      {"1 SHIFT PMT 1000 +/- CFJ 300 CFJ 400 CFJ 500 CFJ 10 I/YR", DeskPage::Flows, -1,
       "NPV 200.00 at I/YR 0 %; NPV is 0 (IRR/YR) at I/YR 8.90 %; NPV \u221221.04 at I/YR 10.00 %"},
      {"1 SHIFT PMT 100 +/- CFJ 230 CFJ 132 +/- CFJ 30 I/YR", DeskPage::Flows, -1,
       "NPV \u22122.00 at I/YR 0 %; NPV is 0 (IRR/YR) at I/YR 10.00 % and 20.00 %; NPV \u22121.18 at I/YR 30.00 %"},
      {"1 SHIFT PMT 100 CFJ 50 CFJ", DeskPage::Flows, -1, "NPV 150.00 at I/YR 0 %; NPV is 0 at no rate; NPV 150.00 at I/YR 0.00 %"},
      {"", DeskPage::Flows, -1, "no cash flows to draw"},
      {"1 INPUT 2 S+ 2 INPUT 3.9 S+ 3 INPUT 6.2 S+", DeskPage::Statistics, -1,
       "3 points, x from 1.00 to 3.00, y from 2.00 to 6.20; mean of x 2.00, mean of y 4.03; the regression line's "
       "slope m 2.10"},
      {"2 S+ 4 S+ 4 S+", DeskPage::Statistics, -1, "3 points, x from 2.00 to 4.00; mean of x 3.33"},
  };
  for (const auto& c : cases) {
    Desk d;
    d.Keys(c.Keys);
    ScheduleOptions closed;
    closed.CloseBalance = true;
    const Table shown = ScheduleTable(d.State(), closed);
    EXPECT_EQ(PageChart(d.State(), c.Page, closed, shown, c.Row).Words(), c.Said) << c.Keys;
  }
}

}  // namespace
