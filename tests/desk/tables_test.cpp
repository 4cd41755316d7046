// The desk's tables: the tape as keys print it, the schedule against the AMORT key and
// against figures computed apart (schedule_reference.py), the cash-flow page's edits against
// the keys, and the TSV and CSV text byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "keypad/flow_edits.h"
#include "keypad/pasted_column.h"
#include "desk/tables.h"
#include "support/key_tables.h"

namespace {

// A calculator with its tables at hand.
class Desk : public DrivenCalculator {
 public:
  std::string Tsv(DeskPage page) { return ToTsv(PageTable(State(), page)); }
};

std::string TapeOf(const std::string& keys) {
  Desk d;
  d.Keys(keys);
  return d.Tsv(DeskPage::Tape);
}

struct TapeCase {
  const char* Keys;
  const char* Tape;  // without the header line
};
// The keys name the case in the test list.
std::ostream& operator<<(std::ostream& out, const TapeCase& c) { return out << c.Keys; }

class TapeLines : public testing::TestWithParam<TapeCase> {};

TEST_P(TapeLines, PrintAsThePrintingCalculatorWould) {
  EXPECT_EQ(TapeOf(GetParam().Keys), std::string("value\tlabel\n") + GetParam().Tape) << GetParam().Keys;
}

INSTANTIATE_TEST_SUITE_P(Keys, TapeLines, testing::Values(
    // Operands with their operators, the result marked *; a number alone prints nothing.
    TapeCase{"2 + 3 * 4 =", "2\t'+\n3\t×\n4\t'=\n20\t*\n"},
    TapeCase{"7 =", ""},
    // The parenthesis is one operand, printed when = takes it.
    TapeCase{"2 + SHIFT RM 3 * 4 SHIFT M+ =", "2\t'+\n3\t×\n12\t'=\n14\t*\n"},
    TapeCase{"9 SHIFT - SHIFT /", "9\t√x\n3\t*\n3\t1/x\n0.333333333333\t*\n"},
    // Registers by name; M and the statistics sums too.
    TapeCase{"5 SHIFT RCL 3 RCL 3 8 >M RM", "5\tSTO 3\n5\tRCL 3\n8\tSTO M\n8\tRCL M\n"},
    TapeCase{"4 SHIFT RCL + 3", "4\tSTO+ 3\n"},
    TapeCase{"3 S+ 5 S+ STATS 4", "3\tΣ+\n5\tΣ+\n2\tRCL n\n"},
    // Time value of money: stored, computed (*), recalled; P/YR and BEGIN/END.
    TapeCase{"360 N 6 I/YR 100000 PV 0 FV PMT RCL N",
             "360\tN\n6\tI/YR\n100000\tPV\n0\tFV\n-599.550525153\tPMT *\n360\tRCL N\n"},
    TapeCase{"1 SHIFT PMT SHIFT MAR", "1\tP/YR\n\tBEGIN\n"},
    // Cash flows, NPV and IRR/YR.
    // (The IRR/YR line is checked in Flows below against what the search answered.)
    TapeCase{"1 SHIFT PMT 100 +/- CFJ 60 CFJ 2 SHIFT CFJ 10 I/YR SHIFT PRC",
             "1\tP/YR\n-100\tCF0\n60\tCF1\n2\tN1\n10\tI/YR\n4.13223140496\tNPV *\n"},
    // AMORT figures under the periods they cover.
    TapeCase{"12 N 12 I/YR 1000 PV 0 FV PMT SHIFT FV = = =",
             "12\tN\n12\tI/YR\n1000\tPV\n0\tFV\n-88.8487886783\tPMT *\n-1000.01\tAMORT 1–12 PRIN\n"
             "-66.19\tAMORT 1–12 INT\n-0.01\tAMORT 1–12 BAL\n"},
    // Errors as the display says them; undo prints a line and deletes none.
    TapeCase{"1 / 0 =", "1\t÷\n0\t'=\n\terror: ÷0\n"},
    TapeCase{"5 SHIFT RCL 1 undo redo", "5\tSTO 1\n\tundo STO 1\n\tredo STO 1\n"},
    // CLEAR ALL is printed, and clears the registers, not the tape.
    TapeCase{"5 SHIFT RCL 1 SHIFT CLR", "5\tSTO 1\n\tCLEAR ALL\n"}));

TEST(Tape, KeepsTheNewestLinesAndCanTakeBackAClear) {
  Desk d;
  for (int i = 0; i < 1000; ++i) d.Keys("1 + 1 =");  // three lines each: 1 +, 1 =, 2 *
  TapeRecord& tape = d.State().Tape;
  ASSERT_EQ(tape.Lines.size(), kTapeLimit);
  EXPECT_EQ(tape.Lines.back().Label, "*");
  EXPECT_EQ(tape.Lines.front().Label, "=");  // the oldest 1,000 lines are gone
  ASSERT_TRUE(ClearTape(tape));
  EXPECT_TRUE(tape.Lines.empty());
  d.Keys("2 + 2 =");
  ASSERT_TRUE(RestoreTape(tape));
  EXPECT_EQ(tape.Lines.size(), kTapeLimit);  // the oldest give way to the four new lines
  EXPECT_EQ(tape.Lines.back().Value, 4.0);
  EXPECT_FALSE(RestoreTape(tape));
}

// ---- The schedule. ----

constexpr const char* kMortgage = "360 N 6 I/YR 100000 PV 0 FV PMT";

const TableRow* PeriodRow(const Table& t, int period) {
  for (const TableRow& row : t.Rows) {
    if (row.Kind == RowKind::Plain && row.Cells[0].Kind == CellKind::Count && row.Cells[0].Number == period) return &row;
  }
  return nullptr;
}

const TableRow* NamedRow(const Table& t, const std::string& name) {
  for (const TableRow& row : t.Rows) {
    if (row.Cells[0].Kind == CellKind::Text && row.Cells[0].Text == name) return &row;
  }
  return nullptr;
}

double Value(const SessionReport& r) { return ReportedValue(r); }

// Each period's row holds what AMORT shows for that period keyed as an INPUT range, and
// each year's subtotal what AMORT shows for that year's group.
TEST(Schedule, RowsAgreeWithTheAmortKey) {
  for (const char* setup : {kMortgage, "360 N 6 I/YR 100000 PV 0 FV PMT SHIFT MAR", "48 N 7.5 I/YR 25000 PV 5000 +/- FV PMT SHIFT = 4"}) {
    Desk table;
    table.Keys(setup);
    const Table t = ScheduleTable(table.State());
    for (int period : {1, 2, 13, 47, 48, 180, 360}) {
      if (period > table.State().Finance.N) continue;
      const TableRow* row = PeriodRow(t, period);
      ASSERT_NE(row, nullptr) << setup << " period " << period;
      const std::string range = " " + std::to_string(period) + " INPUT " + std::to_string(period) + " SHIFT FV";
      Desk keys;
      keys.Keys(std::string(setup) + range + " =");
      EXPECT_EQ(Value(keys.Report()), row->Cells[3].Number) << setup << " principal of " << period;
      keys.Keys("=");
      // AMORT shows the interest's size with the sign of PMT; the row, its own sign.
      EXPECT_EQ(std::fabs(Value(keys.Report())), std::fabs(row->Cells[2].Number)) << setup << " interest of " << period;
      keys.Keys("=");
      EXPECT_EQ(Value(keys.Report()), row->Cells[4].Number) << setup << " balance of " << period;
    }
    Desk years;
    years.Keys(std::string(setup) + " SHIFT FV SHIFT FV = =");
    const TableRow* year2 = NamedRow(t, "year 2");
    ASSERT_NE(year2, nullptr);
    EXPECT_EQ(Value(years.Report()), year2->Cells[2].Number) << setup << " interest of year 2";
    years.Keys("=");
    EXPECT_EQ(Value(years.Report()), year2->Cells[4].Number) << setup << " balance after year 2";
  }
}

// Year, interest, principal, balance after the year: printed by schedule_reference.py.
struct YearFigures {
  int Year;
  double Interest;
  double Principal;
  double Balance;
};
constexpr YearFigures kMortgageYears[] = {
    {1, -5966.60, -1228.00, 98772.00},
    {2, -5890.86, -1303.74, 97468.26},
    {10, -5090.17, -2104.43, 83685.79},
    {29, -633.19, -6561.41, 6966.56},
    {30, -228.49, -6966.11, 0.45},
};

TEST(Schedule, MatchesTheReferenceMortgage) {
  Desk d;
  d.Keys(kMortgage);
  const Table t = ScheduleTable(d.State());
  ASSERT_TRUE(t.Note.empty()) << t.Note;
  for (const YearFigures& y : kMortgageYears) {
    const TableRow* row = NamedRow(t, "year " + std::to_string(y.Year));
    ASSERT_NE(row, nullptr) << y.Year;
    EXPECT_EQ(row->Kind, RowKind::Subtotal);
    EXPECT_EQ(row->Cells[1].Number, -7194.6) << y.Year;  // twelve payments of -599.55
    EXPECT_EQ(row->Cells[2].Number, y.Interest) << y.Year;
    EXPECT_EQ(row->Cells[3].Number, y.Principal) << y.Year;
    EXPECT_EQ(row->Cells[4].Number, y.Balance) << y.Year;
  }
  const TableRow* last = PeriodRow(t, 360);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Cells[4].Number, 0.45);
  const TableRow& total = t.Rows.back();
  EXPECT_EQ(total.Kind, RowKind::Total);
  EXPECT_EQ(ToTsv({.Columns = {}, .Rows = {total}, .Note = {}}), "\ntotal\t-215838\t-115838.45\t-99999.55\t0.45\n");
  EXPECT_EQ(t.Rows.size(), 360u + 30u + 1u);
}

// Payment = interest + principal on every row, subtotal and total, and each subtotal is the
// sum of its rows, whatever the signs: loans, savings plans (the interest has the payment's
// sign), negative rates, periods past the loan, BEGIN, zero decimals; with the balance
// closed too. Where the interest column differs from AMORT's, only the sign differs, and
// the note names those periods.
TEST(Schedule, EveryRowAndSubtotalAddsUp) {
  const char* setups[] = {
      kMortgage,
      "24 N 6 I/YR 500 +/- PV 100 +/- PMT",                      // a savings plan, as reported
      "24 N 6 +/- I/YR 1000 PV 50 +/- PMT",                       // a negative rate
      "36 N 12 I/YR 1000 PV 0 FV PMT 48 N",                       // twelve periods past the loan
      "30 N 9 I/YR 1000 PV 0 FV PMT SHIFT MAR",                   // BEGIN
      "SHIFT = 0 25 N 7 I/YR 2500 +/- PV 120 PMT",                // no decimals, money received
      "1 SHIFT PMT 10 N 5 I/YR 1000 PV 0 FV PMT",                 // a year per period
  };
  for (const char* setup : setups) {
    for (bool close : {false, true}) {
      SCOPED_TRACE(std::string(setup) + (close ? ", closed" : ""));
      Desk d;
      d.Keys(setup);
      ScheduleOptions options;
      options.CloseBalance = close;
      const Table t = ScheduleTable(d.State(), options);
      ASSERT_FALSE(t.Rows.empty()) << t.Note;
      double sums[3] = {0, 0, 0};  // of the year so far
      double all[3] = {0, 0, 0};
      bool differs = false;
      for (const TableRow& row : t.Rows) {
        const double payment = row.Cells[1].Number;
        const double interest = row.Cells[2].Number;
        const double principal = row.Cells[3].Number;
        EXPECT_NEAR(payment, interest + principal, 1e-9) << ToTsv({.Columns = {}, .Rows = {row}, .Note = {}});
        if (row.Kind == RowKind::Plain || row.Kind == RowKind::Closing) {
          sums[0] += payment;
          sums[1] += interest;
          sums[2] += principal;
          all[0] += payment;
          all[1] += interest;
          all[2] += principal;
          const int period = static_cast<int>(row.Cells[0].Number);
          Desk amort;
          amort.Keys(std::string(setup) + " " + std::to_string(period) + " INPUT " + std::to_string(period) + " SHIFT FV = =");
          const double shown = Value(amort.Report());
          EXPECT_EQ(std::fabs(shown), std::fabs(interest)) << "period " << period;
          differs = differs || shown != interest;
        } else {
          const double* expected = row.Kind == RowKind::Subtotal ? sums : all;
          EXPECT_NEAR(payment, expected[0], 1e-6) << row.Cells[0].Text;
          EXPECT_NEAR(interest, expected[1], 1e-6) << row.Cells[0].Text;
          EXPECT_NEAR(principal, expected[2], 1e-6) << row.Cells[0].Text;
          sums[0] = sums[1] = sums[2] = 0;
        }
      }
      EXPECT_EQ(differs, t.Note.find("AMORT, which gives interest the sign of PMT") != std::string::npos) << t.Note;
    }
  }
}

TEST(Schedule, TheNoteSaysWhereAmortShowsTheOtherSign) {
  Desk d;
  d.Keys("24 N 6 I/YR 500 +/- PV 100 +/- PMT");
  EXPECT_EQ(ScheduleTable(d.State()).Note,
            "interest carries its own sign here, so that payment = interest + principal; AMORT, which gives "
            "interest the sign of PMT, shows the opposite sign for periods 1\u201324");
  Desk past;
  past.Keys("2 N 12 I/YR 1000 PV 0 FV PMT 4 N");
  EXPECT_EQ(ScheduleTable(past.State()).Note,
            "interest carries its own sign here, so that payment = interest + principal; AMORT, which gives "
            "interest the sign of PMT, shows the opposite sign for period 4");
}

// A year row sums the periods of a year; a year of one period would only repeat its row.
TEST(Schedule, YearRowsOnlyForYearsOfSeveralPeriods) {
  const struct {
    const char* Keys;
    size_t Subtotals;
  } cases[] = {
      {"1 SHIFT PMT 10 N 5 I/YR 1000 PV 0 FV PMT", 0},
      {"2 SHIFT PMT 10 N 5 I/YR 1000 PV 0 FV PMT", 5},
      {"12 SHIFT PMT 13 N 5 I/YR 1000 PV 0 FV PMT", 1},  // the second year holds period 13 alone
      {"12 SHIFT PMT 14 N 5 I/YR 1000 PV 0 FV PMT", 2},
  };
  for (const auto& c : cases) {
    Desk d;
    d.Keys(c.Keys);
    const Table t = ScheduleTable(d.State());
    EXPECT_EQ(std::count_if(t.Rows.begin(), t.Rows.end(), [](const TableRow& r) { return r.Kind == RowKind::Subtotal; }),
              static_cast<long>(c.Subtotals))
        << c.Keys;
  }
}

struct UnusableN {
  const char* Keys;
  const char* Note;
  size_t Rows;
};

TEST(Schedule, SaysWhyWhenNCannotBeAmortized) {
  const UnusableN cases[] = {
      {"360.5 N", "invalid n: N = 360.50 is not a whole number of periods from 1 on", 0},
      {"0 N", "invalid n: N = 0.00 is not a whole number of periods from 1 on", 0},
      {"1200 N 6 I/YR 100000 PV PMT", "N = 1,200.00: the schedule stops at period 999, as AMORT's range does",
       999u + 84u + 1u},
      {"12 N 1300 +/- I/YR", "periodic int. <= -100%", 0},
  };
  for (const UnusableN& c : cases) {
    Desk d;
    d.Keys(c.Keys);
    const Table t = ScheduleTable(d.State());
    EXPECT_EQ(t.Note, c.Note) << c.Keys;
    EXPECT_EQ(t.Rows.size(), c.Rows) << c.Keys;
  }
}

// ---- The cash-flow page. ----

// NPV at 10 % and IRR/YR as flows_reference.py finds them with 50-digit decimals. The IRR/YR
// row is the search's answer as the state holds it, and it goes once the list changes.
TEST(Flows, ListsEachFlowWithItsPeriodsNpvAndTheIrrFoundForIt) {
  Desk d;
  d.Keys("1 SHIFT PMT 1000 +/- CFJ 300 CFJ 3 SHIFT CFJ 500 CFJ 10 I/YR");
  EXPECT_EQ(d.Tsv(DeskPage::Flows),
            "flow\tamount\tcount\tfirst period\tlast period\n"
            "CF0\t-1000\t1\t0\t0\n"
            "CF1\t300\t3\t1\t3\n"
            "CF2\t500\t1\t4\t4\n"
            "I/YR\t10\t\t\t\n"
            "NPV\t87.5623249778\t\t\t\n"
            "sign changes\t1\t\t\t\n");
  // Every line has the header's five fields.
  EXPECT_EQ(ToCsv(FlowsTable(d.State())),
            "flow,amount,count,first period,last period\r\n"
            "CF0,-1000,1,0,0\r\n"
            "CF1,300,3,1,3\r\n"
            "CF2,500,1,4,4\r\n"
            "I/YR,10,,,\r\n"
            "NPV,87.5623249778,,,\r\n"
            "sign changes,1,,,\r\n");
  d.Keys("SHIFT CST");
  const Table found = FlowsTable(d.State());
  const TableRow* irr = NamedRow(found, "IRR/YR");
  ASSERT_NE(irr, nullptr);
  EXPECT_EQ(irr->Cells[1].Number, d.State().Finance.IYr);
  EXPECT_NEAR(d.State().Finance.IYr, 13.6636208443, 1e-5);
  // The root is polished to the digits the flows determine (13.66362084429301...), so the
  // exported row has all twelve of them right.
  const std::string tsv = d.Tsv(DeskPage::Flows);
  EXPECT_NE(tsv.find("\nIRR/YR\t13.6636208443\t"), std::string::npos) << tsv;
  // A changed list has no IRR/YR until it is searched again.
  d.Keys("400 SHIFT RCL CFJ 2");
  EXPECT_EQ(d.Tsv(DeskPage::Flows).find("IRR/YR"), std::string::npos);
}

// NPV and IRR/YR count every entry of the list, so the page lists every flow they count,
// whatever flow a review or an edit left current: five flows give NPV 1,155.65876648 at 10 %
// (flows_reference.py), after RCL CF 2, STO CF 2 and x -> CF alike.
TEST(Flows, ListsEveryFlowAfterReviewsAndEdits) {
  const std::string list = "1 SHIFT PMT 10000 +/- CFJ 3000 CFJ 4000 CFJ 5000 CFJ 2000 CFJ 10 I/YR ";
  for (const char* after : {"", "RCL CFJ 2", "RCL CFJ 0", "4000 SHIFT RCL CFJ 2", "RCL CFJ 2 RCL CFJ +", "RCL CFJ 2 SHIFT PRC"}) {
    SCOPED_TRACE(after);
    Desk d;
    d.Keys(list + after);
    const Table t = FlowsTable(d.State());
    EXPECT_EQ(LastListedFlow(d.State()), 4);
    ASSERT_NE(NamedRow(t, "CF4"), nullptr);
    EXPECT_EQ(NamedRow(t, "CF4")->Cells[1].Number, 2000);
    EXPECT_EQ(NamedRow(t, "NPV")->Cells[1].Number, 1155.65876648);
  }
  // An amount stored beyond the flows keyed lengthens the list; the flows between are zeros.
  Desk far;
  far.Keys(list + "700 SHIFT RCL CFJ 7 RCL CFJ 1");
  EXPECT_EQ(LastListedFlow(far.State()), 7);
  const Table farTable = FlowsTable(far.State());
  EXPECT_EQ(NamedRow(farTable, "CF6")->Cells[1].Number, 0);
  Desk empty;
  EXPECT_EQ(LastListedFlow(empty.State()), -1);
}

// The NPV at the rate IRR/YR found is zero to the list's precision and reads 0; an NPV
// that is small but real keeps its digits.
TEST(Flows, NpvAtTheRateFoundIsZero) {
  Desk d;
  d.Keys("1 SHIFT PMT 10000 +/- CFJ 3000 CFJ 4000 CFJ 5000 CFJ 2000 CFJ SHIFT CST");
  const Table found = FlowsTable(d.State());
  EXPECT_EQ(NamedRow(found, "NPV")->Cells[1].Number, 0);
  EXPECT_NE(d.Tsv(DeskPage::Flows).find("\nNPV\t0\t"), std::string::npos) << d.Tsv(DeskPage::Flows);
  Desk small;
  small.Keys("1 SHIFT PMT 10000 +/- CFJ 10000.01 CFJ 0 I/YR");
  const Table smallTable = FlowsTable(small.State());
  EXPECT_NEAR(NamedRow(smallTable, "NPV")->Cells[1].Number, 0.01, 1e-9);
}

// How many rates the list can have: its sign changes, and with several, which one IRR/YR
// found, in the note under the table; and the rate per period NPV discounts by, which P/YR
// changes without showing on the display.
TEST(Flows, SaysHowManyRatesTheListCanHave) {
  const struct {
    const char* Keys;
    int Changes;
    const char* Note;
  } cases[] = {
      {"100 CFJ 200 CFJ", 0, "NPV at 0 % per period (I/YR 0 \u00F7 12 P/YR)"},
      {"RCL CFJ 0", 0, "every amount is 0: NPV is 0 at every rate; NPV at 0 % per period (I/YR 0 \u00F7 12 P/YR)"},
      {"100 +/- CFJ 0 CFJ 110 CFJ 6.5 I/YR", 1, "NPV at 0.541666666667 % per period (I/YR 6.5 \u00F7 12 P/YR)"},
      {"100 +/- CFJ 230 CFJ 132 +/- CFJ 4 SHIFT PMT 10 I/YR", 2,
       "the amounts change sign 2 times: up to 2 rates, of which IRR/YR finds one from its guess; NPV at 2.5 % per "
       "period (I/YR 10 \u00F7 4 P/YR)"},
      {"100 +/- CFJ 230 CFJ 132 +/- CFJ SHIFT CST", 2,
       "the amounts change sign 2 times: up to 2 rates, of which IRR/YR found the one shown; the others are not "
       "known; NPV at 10 % per period (I/YR 120 \u00F7 12 P/YR)"},
  };
  for (const auto& c : cases) {
    Desk d;
    d.Keys(c.Keys);
    const Table t = FlowsTable(d.State());
    const TableRow* changes = NamedRow(t, "sign changes");
    ASSERT_NE(changes, nullptr) << c.Keys;
    EXPECT_EQ(changes->Cells[1].Number, c.Changes) << c.Keys;
    EXPECT_EQ(t.Note, c.Note) << c.Keys;
  }
}

TEST(Flows, EditsGoThroughTheKeysOperations) {
  const char* list = "1000 +/- CFJ 300 CFJ 3 SHIFT CFJ 500 CFJ 700 ";
  Desk panel;
  panel.Keys(list);
  StoreFlowAmountAt(panel.State(), 1);
  panel.Keys("4");
  StoreFlowCountAt(panel.State(), 2);
  Desk keys;
  keys.Keys(std::string(list) + "SHIFT RCL CFJ 1 4 RCL CFJ 2 4 SHIFT CFJ");
  EXPECT_EQ(panel.Tsv(DeskPage::Flows), keys.Tsv(DeskPage::Flows));
  EXPECT_EQ(panel.Report().Line, keys.Report().Line);
  // The tape has the same lines, but for the recall the keys needed to reach flow 2.
  const std::string tape = panel.Tsv(DeskPage::Tape);
  EXPECT_NE(tape.find("700\tSTO CF1\n4\tN2\n"), std::string::npos) << tape;
  // Nj refuses CF0, from the panel as from the keys.
  panel.Keys("2");
  StoreFlowCountAt(panel.State(), 0);
  EXPECT_EQ(panel.Report().Line, "invalid input");
}

TEST(Flows, PastedValuesGroupIntoCounts) {
  int left = 0;
  const std::vector<std::string> values = {"-5", "1", "1", "1", "2", "2", "3"};
  std::vector<FlowGroup> g = GroupFlows(values, 0, left);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0].Count, 1);
  EXPECT_EQ(g[1].First, 1u);
  EXPECT_EQ(g[1].Count, 3);
  EXPECT_EQ(g[2].Count, 2);
  EXPECT_EQ(left, 0);
  // An empty list's CF0 takes one value alone; past CF19 nothing fits.
  g = GroupFlows({"4", "4", "4"}, 0, left);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].Count, 1);
  EXPECT_EQ(g[1].Count, 2);
  g = GroupFlows({"1", "2", "2", "3"}, 19, left);
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(left, 3);
  std::vector<std::string> many(150, "9");
  g = GroupFlows(many, 1, left);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].Count, 99);
  EXPECT_EQ(g[1].Count, 51);
}

// ---- Registers and the text forms. ----

TEST(Registers, ShowEveryStoredValue) {
  Desk d;
  d.Keys("5 SHIFT RCL 3 1 SHIFT PMT SHIFT MAR 20 MAR 2 S+");
  const std::string tsv = d.Tsv(DeskPage::Registers);
  for (const char* line : {"R3\t5\n", "P/YR\t1\n", "BEGIN/END\tBEGIN\n", "MAR%\t20\n", "n\t1\n", "Σx\t2\n"}) {
    EXPECT_NE(tsv.find(line), std::string::npos) << line << " in\n" << tsv;
  }
}

TEST(TextForms, NumbersInFullPrecisionAndTextThatStaysText) {
  EXPECT_EQ(ExportNumber(-599.550525153), "-599.550525153");
  EXPECT_EQ(ExportNumber(100000), "100000");
  EXPECT_EQ(ExportNumber(-0.0), "0");
  EXPECT_EQ(ExportNumber(1e300), "1E+300");
  EXPECT_EQ(ExportNumber(2.5e-9), "2.5E-09");
  const Table t{.Columns = {"a", "b,c"},
                .Rows = {{.Kind = RowKind::Plain,
                          .Cells = {{.Kind = CellKind::Text, .Number = 0, .Text = "say \"hi\"\tthere"},
                                    {.Kind = CellKind::Text, .Number = 0, .Text = "=1+1"}}},
                         {.Kind = RowKind::Plain,
                          .Cells = {{.Kind = CellKind::Amount, .Number = 1234.5, .Text = {}}, {}}}},
                .Note = {}};
  EXPECT_EQ(ToTsv(t), "a\tb,c\nsay \"hi\" there\t'=1+1\n1234.5\t\n");
  EXPECT_EQ(ToCsv(t), "a,\"b,c\"\r\n\"say \"\"hi\"\"\tthere\",'=1+1\r\n1234.5,\r\n");
}

}  // namespace
