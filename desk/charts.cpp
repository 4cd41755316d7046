// The charts of the panel's pages as data.
#include "desk/charts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calculator/number_text.h"
#include "cash_flows/npv_irr.h"
#include "desk/table_cells.h"
#include "numeric/rate_factors.h"

namespace {

constexpr int kMostTicks = 6;

// The range of a series of values, with 0 taken in where asked, never of zero width.
struct Range {
  double Low = 1e300, High = -1e300;
  void Take(double v) {
    if (!std::isfinite(v)) return;
    Low = std::min(Low, v);
    High = std::max(High, v);
  }
  bool Known() const { return Low <= High; }
};

void Scale(Chart& c, Range x, Range y, bool yTicks = true) {
  if (!x.Known()) x = {0, 1};
  if (!y.Known()) y = {0, 1};
  const TickScale tx = RoundTicks(x.Low, x.High, kMostTicks);
  const TickScale ty = RoundTicks(y.Low, y.High, kMostTicks - 1);
  c.XMin = tx.Low;
  c.XMax = tx.High;
  c.XStep = tx.Step;
  c.XTicks = tx.Ticks;
  c.YMin = ty.Low;
  c.YMax = ty.High;
  c.YStep = ty.Step;
  c.YTicks = ty.Ticks;
  c.YTicksShown = yTicks;
}

// ---- The schedule. ----

int ColumnOf(const Table& t, const char* name) {
  for (size_t i = 0; i < t.Columns.size(); ++i) {
    if (t.Columns[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// A calendar day as a year and its fraction: 2027-07-02 is about 2027.5.
double YearOfDay(long day) {
  const CalendarDate d = DateOfDayNumber(day);
  const long first = DayNumber({.Year = d.Year, .Month = 1, .Day = 1});
  const long next = DayNumber({.Year = d.Year + 1, .Month = 1, .Day = 1});
  return d.Year + static_cast<double>(day - first) / static_cast<double>(next - first);
}

// The last period a row of the shown table stands for (a period, a year's subtotal or a
// year's row), or -1.
int PeriodOfRow(const Table& shown, int row) {
  if (row < 0 || row >= static_cast<int>(shown.Rows.size())) return -1;
  const int periods = ColumnOf(shown, "periods");
  for (int r = row; r >= 0; --r) {
    const std::vector<TableCell>& cells = shown.Rows[static_cast<size_t>(r)].Cells;
    if (cells.empty()) continue;
    if (cells[0].Kind == CellKind::Count) return static_cast<int>(cells[0].Number);
    if (periods >= 0 && static_cast<size_t>(periods) < cells.size() && cells[static_cast<size_t>(periods)].Kind == CellKind::Text) {
      // "1–12" or "13": the last number of the range.
      const std::string& text = cells[static_cast<size_t>(periods)].Text;
      size_t end = text.size();
      size_t start = end;
      while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
      if (start < end) return std::atoi(text.c_str() + start);
    }
    if (r == row && shown.Rows[static_cast<size_t>(r)].Kind == RowKind::Plain) return -1;
  }
  return -1;
}

}  // namespace

TickScale RoundTicks(double low, double high, int most) {
  TickScale t;
  if (!std::isfinite(low) || !std::isfinite(high)) low = 0, high = 1;
  if (low > high) std::swap(low, high);
  if (high == low) {
    const double pad = low == 0 ? 1.0 : std::fabs(low) * 0.1;
    low -= pad;
    high += pad;
  }
  most = std::max(most, 1);
  const double raw = (high - low) / most;
  int exponent = static_cast<int>(std::floor(std::log10(raw)));
  double unit = std::pow(10.0, exponent);
  int mantissa = 1;
  for (int m : {1, 2, 5, 10}) {
    if (m * unit >= raw * (1 - 1e-12)) {
      mantissa = m;
      break;
    }
  }
  if (mantissa == 10) {
    mantissa = 1;
    ++exponent;
    unit = std::pow(10.0, exponent);
  }
  // k × mantissa × 10^exponent, formed as a division by an exact power of ten below 1, so
  // that 0.1 × 3 comes out as 0.3.
  auto tick = [&](long long k) {
    const double whole = static_cast<double>(k * mantissa);
    return exponent < 0 ? whole / std::pow(10.0, -exponent) : whole * unit;
  };
  t.Step = tick(1);
  const long long first = static_cast<long long>(std::floor(low / t.Step + 1e-9));
  const long long last = static_cast<long long>(std::ceil(high / t.Step - 1e-9));
  t.Low = tick(first);
  t.High = tick(std::max(last, first + 1));
  for (long long k = first; k <= std::max(last, first + 1); ++k) t.Ticks.push_back(tick(k) + 0.0);
  return t;
}

std::u16string TickText(const CalcState& s, double value, double step) {
  int decimals = 0;
  if (step > 0 && step < 1) decimals = std::min(9, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  const DisplayMode mode{.Digits = decimals, .RadixComma = s.Mode.RadixComma != 0};
  std::u16string text = FormatNumber(mode, std::fabs(value) < step * 1e-9 ? 0.0 : value);
  // The display keeps its radix after a whole number ("10."); an axis does not.
  if (!text.empty() && text.back() == RadixChar(mode)) text.pop_back();
  return text;
}

Chart ScheduleChart(const CalcState& s, const ScheduleOptions& options, const Table& shown, int row) {
  Chart c;
  c.Title = "balance, interest and principal paid";
  ScheduleOptions periods = options;
  periods.YearView = false;
  const Table t = ScheduleTable(s, periods);
  const int period = ColumnOf(t, "period"), date = ColumnOf(t, "date"), interest = ColumnOf(t, "interest"),
            principal = ColumnOf(t, "principal"), balance = ColumnOf(t, "balance");
  const double perYear = s.Mode.PaymentsPerYear;
  if (!t.Note.empty() && t.Rows.empty()) {
    c.Empty = t.Note;
    return c;
  }
  if (period < 0 || interest < 0 || principal < 0 || balance < 0 || !PaymentsPerYearValid(perYear)) {
    c.Empty = "no schedule to draw";
    return c;
  }
  c.XName = date >= 0 ? "year" : "years";
  // Amounts as the lender's side sees them: the balance with the sign of PV, what is paid
  // as positive sums.
  const double sign = s.Finance.PV < 0 ? -1.0 : 1.0;
  ChartSeries owed{.Name = "balance", .Kind = SeriesKind::Line, .Ink = ChartInk::Main, .Points = {}};
  ChartSeries paidInterest{.Name = "interest paid", .Kind = SeriesKind::Line, .Ink = ChartInk::Second, .Points = {}};
  ChartSeries paidPrincipal{.Name = "principal paid", .Kind = SeriesKind::Line, .Ink = ChartInk::Third, .Points = {}};
  double cumInterest = 0.0, cumPrincipal = 0.0;
  std::vector<double> xOfPeriod(1, 0.0);
  Range x, y;
  for (const TableRow& r : t.Rows) {
    const std::vector<TableCell>& cells = r.Cells;
    if (cells.empty() || cells[0].Kind != CellKind::Count || static_cast<size_t>(balance) >= cells.size()) continue;
    const double at = date >= 0 ? YearOfDay(static_cast<long>(cells[static_cast<size_t>(date)].Number))
                                : cells[0].Number / perYear;
    if (owed.Points.empty()) {
      // The loan's start, a period before the first payment.
      const double start = at - 1.0 / perYear;
      owed.Points.push_back({start, sign * s.Finance.PV});
      paidInterest.Points.push_back({start, 0.0});
      paidPrincipal.Points.push_back({start, 0.0});
      x.Take(start);
      y.Take(sign * s.Finance.PV);
      xOfPeriod[0] = start;
    }
    cumInterest -= sign * cells[static_cast<size_t>(interest)].Number;
    cumPrincipal -= sign * cells[static_cast<size_t>(principal)].Number;
    owed.Points.push_back({at, sign * cells[static_cast<size_t>(balance)].Number});
    paidInterest.Points.push_back({at, cumInterest});
    paidPrincipal.Points.push_back({at, cumPrincipal});
    xOfPeriod.push_back(at);
    x.Take(at);
    for (double v : {owed.Points.back().Y, cumInterest, cumPrincipal}) y.Take(v);
  }
  if (owed.Points.empty()) {
    c.Empty = t.Note.empty() ? "no periods to draw" : t.Note;
    return c;
  }
  y.Take(0.0);
  c.Series = {owed, paidInterest, paidPrincipal};
  const int marked = PeriodOfRow(shown, row);
  if (marked >= 1 && static_cast<size_t>(marked) < xOfPeriod.size()) {
    c.Marks.push_back({.X = xOfPeriod[static_cast<size_t>(marked)], .Y = owed.Points[static_cast<size_t>(marked)].Y,
                       .Label = "period " + std::to_string(marked), .Across = true});
  }
  Scale(c, x, y);
  const size_t paid = owed.Points.size() - 1;
  c.Summary = std::to_string(paid) + (paid == 1 ? " period" : " periods") + ": the balance goes from " +
              ShownNumber(s, owed.Points.front().Y) + " to " + ShownNumber(s, owed.Points.back().Y) +
              "; interest paid " + ShownNumber(s, cumInterest) + " and principal paid " +
              ShownNumber(s, cumPrincipal) + " in all";
  if (!c.Marks.empty()) {
    c.Summary += "; " + c.Marks.front().Label + " marked, balance " + ShownNumber(s, c.Marks.front().Y);
  }
  return c;
}

// ---- The NPV profile. ----

namespace {

// The profile in u = ln(1 + i), which maps -100 % < i onto the whole line, so that rates
// near -100 % get as many samples as rates near 0 % without crowding.
struct Profile {
  NpvInputs Flows;
  double PerYear;
  double RateOf(double u) const { return std::expm1(u) * 100.0; }  // percent a period
  double Npv(double u) const { return NetPresentValue(Flows, RateOf(u)); }
  double YearRate(double u) const { return RateOf(u) * PerYear; }
};

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Where the samples turn (a sample lower, or higher, than both its neighbours) close
// enough to 0 that the curve might cross and cross back between samples of one sign, the
// two intervals beside the turn are halved, and again for the turns the new samples show,
// up to `rounds` times: two rates close together are found wherever the curve turns between
// them. Where it runs one way, a sign change shows between neighbouring samples anyway.
void RefineTurns(const std::function<double(double)>& f, std::vector<ChartPoint>& samples, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    std::vector<bool> split(samples.size(), false);  // split[i]: halve [i, i + 1]
    bool any = false;
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
      const double before = samples[i].Y - samples[i - 1].Y, after = samples[i + 1].Y - samples[i].Y;
      if (Sign(before) * Sign(after) >= 0) continue;
      if (!(std::fabs(samples[i].Y) <= 2 * std::fmax(std::fabs(before), std::fabs(after)))) continue;
      split[i - 1] = split[i] = true;
      any = true;
    }
    if (!any) return;
    std::vector<ChartPoint> finer;
    finer.reserve(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      finer.push_back(samples[i]);
      if (i + 1 < samples.size() && split[i]) {
        const double m = 0.5 * (samples[i].X + samples[i + 1].X);
        if (m > samples[i].X && m < samples[i + 1].X) finer.push_back({m, f(m)});
      }
    }
    samples.swap(finer);
  }
}

// Samples [a, b] and its inside where the curve bends away from the chord by more than
// `tolerance` (in the values' own units: a fraction of the plot's height), to `depth`
// halvings, so that the polyline drawn through them follows the curve.
void RefineBends(const std::function<double(double)>& f, double a, double fa, double b, double fb, int depth,
                 double tolerance, double limit, std::vector<ChartPoint>& out) {
  const double m = 0.5 * (a + b);
  const double fm = f(m);
  auto clipped = [limit](double v) { return std::clamp(v, -limit, limit); };
  const bool outside = (fa > limit && fb > limit && fm > limit) || (fa < -limit && fb < -limit && fm < -limit);
  const bool bends = std::fabs(clipped(fm) - 0.5 * (clipped(fa) + clipped(fb))) > tolerance;
  const bool turns = Sign(fa) != Sign(fm) || Sign(fm) != Sign(fb);
  if (depth > 0 && !outside && (bends || turns)) {
    RefineBends(f, a, fa, m, fm, depth - 1, tolerance, limit, out);
    out.push_back({m, fm});
    RefineBends(f, m, fm, b, fb, depth - 1, tolerance, limit, out);
  } else {
    out.push_back({m, fm});
  }
}

template <typename Refine>
std::vector<ChartPoint> Sampled(const std::function<double(double)>& f, double low, double high, int count,
                                const Refine& refine) {
  std::vector<ChartPoint> out;
  double a = low, fa = f(low);
  out.push_back({a, fa});
  for (int i = 1; i <= count; ++i) {
    const double b = low + (high - low) * i / count;
    const double fb = f(b);
    refine(a, fa, b, fb, out);
    out.push_back({b, fb});
    a = b;
    fa = fb;
  }
  return out;
}

// The largest |NPV| the picture shows: a few times what the flows add up to, so that the
// growth towards -100 % does not flatten the rest of the curve.
double NpvLimit(const NpvInputs& flows) {
  double total = std::fabs(flows.Amounts[0]);
  for (int j = 1; j < kFlowCount; ++j) total += std::fabs(flows.Amounts[j]) * std::max(0, WholePeriods(flows.Counts[j]));
  return std::max(4.0 * total, 1e-300);
}

}  // namespace

NpvProfile SampleNpvProfile(const CalcState& s) {
  NpvProfile out;
  const double perYear = s.Mode.PaymentsPerYear;
  if (!PaymentsPerYearValid(perYear) || LastListedFlow(s) < 0) return out;
  const Profile p{.Flows = ReadNpvList(s), .PerYear = perYear};
  out.SignChanges = SignChanges(p.Flows.Amounts, kFlowCount);
  const std::function<double(double)> npv = [&p](double u) { return p.Npv(u); };
  // The whole range IRR/YR searches: -99.99 % to 2,000 % a period.
  const double uLow = std::log1p(-0.9999), uHigh = std::log(21.0);
  std::vector<ChartPoint> coarse =
      Sampled(npv, uLow, uHigh, 512, [](double, double, double, double, std::vector<ChartPoint>&) {});
  RefineTurns(npv, coarse, 40);
  // Each sign change narrowed by bisection in u to neighbouring samples of opposite signs.
  std::vector<std::pair<double, double>> brackets;
  for (size_t i = 0; i + 1 < coarse.size(); ++i) {
    double a = coarse[i].X, b = coarse[i + 1].X;
    double fa = coarse[i].Y, fb = coarse[i + 1].Y;
    if (fa == 0 && (i == 0 || coarse[i - 1].Y != 0)) {
      brackets.push_back({a, a});
      continue;
    }
    if (Sign(fa) * Sign(fb) >= 0) continue;
    for (int k = 0; k < 200 && b - a > 1e-15 * std::max(1.0, std::fabs(a)); ++k) {
      const double m = 0.5 * (a + b);
      if (m <= a || m >= b) break;
      const double fm = p.Npv(m);
      if (fm == 0) {
        a = b = m;
        break;
      }
      if (Sign(fm) == Sign(fa)) {
        a = m;
        fa = fm;
      } else {
        b = m;
        fb = fm;
      }
    }
    brackets.push_back({a, b});
  }
  for (const auto& [a, b] : brackets) out.Roots.push_back(p.YearRate(0.5 * (a + b)));

  // What the picture spans: the rates found, I/YR and 0, with room on both sides.
  Range rates;
  rates.Take(0.0);
  for (double r : out.Roots) rates.Take(r);
  const double iyr = s.Finance.IYr;
  if (std::isfinite(iyr) && iyr / perYear > -100.0 && iyr / perYear < 2000.0) rates.Take(iyr);
  const double span = std::max(rates.High - rates.Low, 10.0);
  double low = std::max(rates.Low - 0.25 * span, -99.0 * perYear);
  double high = std::min(rates.High + 0.25 * span, 2000.0 * perYear);
  if (low >= high) low = high - 1.0;
  const std::function<double(double)> atYearRate = [&p](double yr) {
    return NetPresentValue(p.Flows, RateFactors::Nominal(yr, p.PerYear));
  };
  // An even grid first, to know the plot's height; then refined where the line would show
  // a bend of more than a thousandth of it.
  const double limit = NpvLimit(p.Flows);
  std::vector<ChartPoint> grid = Sampled(atYearRate, low, high, 160, [](double, double, double, double, std::vector<ChartPoint>&) {});
  Range seen;
  for (const ChartPoint& g : grid) seen.Take(std::clamp(g.Y, -limit, limit));
  const double tolerance = 1e-3 * std::max(seen.High - seen.Low, 1e-300);
  out.Samples.clear();
  out.Samples.push_back(grid.front());
  for (size_t i = 0; i + 1 < grid.size(); ++i) {
    RefineBends(atYearRate, grid[i].X, grid[i].Y, grid[i + 1].X, grid[i + 1].Y, 6, tolerance, limit, out.Samples);
    out.Samples.push_back(grid[i + 1]);
  }
  // Samples just beside each rate found and halfway to the next, so that each lies between
  // two samples of opposite signs however the even grid fell (two rates 0.01 % apart make
  // no bend the grid would see). Beside means a quarter of the way to the next rate, at most
  // a thousandth of the picture, where the NPV's sign is its own and not rounding's.
  const double near = 1e-3 * (high - low);
  const std::vector<double>& r = out.Roots;
  for (size_t k = 0; k < r.size(); ++k) {
    const double left = k > 0 ? std::min(near, 0.25 * (r[k] - r[k - 1])) : near;
    const double right = k + 1 < r.size() ? std::min(near, 0.25 * (r[k + 1] - r[k])) : near;
    std::vector<double> at = {r[k] - left, r[k] + right};
    if (k + 1 < r.size()) at.push_back(0.5 * (r[k] + r[k + 1]));
    for (double yr : at) {
      if (yr > low && yr < high) out.Samples.push_back({yr, atYearRate(yr)});
    }
  }
  std::sort(out.Samples.begin(), out.Samples.end(), [](const ChartPoint& l, const ChartPoint& r) { return l.X < r.X; });
  out.Samples.erase(std::unique(out.Samples.begin(), out.Samples.end(),
                                [](const ChartPoint& l, const ChartPoint& r) { return l.X == r.X; }),
                    out.Samples.end());
  return out;
}

Chart NpvProfileChart(const CalcState& s) {
  Chart c;
  c.Title = "NPV against I/YR";
  c.XName = "I/YR %";
  const NpvProfile profile = SampleNpvProfile(s);
  if (profile.Samples.empty()) {
    c.Empty = LastListedFlow(s) < 0 ? "no cash flows to draw" : "P/YR is not one the keys can use";
    return c;
  }
  // Near -100 % the NPV of a later inflow grows without bound: the picture keeps to a few
  // times what the flows add up to, so the rest of the curve stays readable.
  const NpvInputs flows = ReadNpvList(s);
  const double limit = NpvLimit(flows);
  Range x, y;
  ChartSeries curve{.Name = "NPV", .Kind = SeriesKind::Line, .Ink = ChartInk::Main, .Points = profile.Samples};
  for (const ChartPoint& p : curve.Points) {
    x.Take(p.X);
    y.Take(std::clamp(p.Y, -limit, limit));
  }
  y.Take(0.0);
  c.Series.push_back(std::move(curve));
  for (double r : profile.Roots) c.Marks.push_back({.X = r, .Y = 0.0, .Label = "IRR/YR", .Across = false});
  const double iyr = s.Finance.IYr;
  std::string atIYr;  // the NPV at I/YR in words, where I/YR is marked
  if (iyr >= x.Low && iyr <= x.High) {
    const double npv = NetPresentValue(flows, RateFactors::Nominal(iyr, s.Mode.PaymentsPerYear));
    c.Marks.push_back({.X = iyr, .Y = npv, .Label = "I/YR", .Across = true});
    atIYr = "; NPV " + ShownNumber(s, npv) + " at I/YR " + ShownNumber(s, iyr) + " %";
  }
  Scale(c, x, y);
  // The undiscounted sum, where NPV is 0 (the rates IRR/YR can find), and the NPV at I/YR.
  c.Summary = "NPV " + ShownNumber(s, NetPresentValue(flows, 0.0)) + " at I/YR 0 %";
  if (profile.Roots.empty()) {
    c.Summary += "; NPV is 0 at no rate";
  } else {
    c.Summary += "; NPV is 0 (IRR/YR) at I/YR ";
    for (size_t i = 0; i < profile.Roots.size(); ++i) {
      c.Summary += (i == 0 ? "" : i + 1 == profile.Roots.size() ? " and " : ", ") + ShownNumber(s, profile.Roots[i]) + " %";
    }
  }
  c.Summary += atIYr;
  return c;
}

// ---- The statistics points. ----

Chart StatisticsChart(const CalcState& s) {
  Chart c;
  const std::vector<StatPoint> points = LivePoints(s.Points);
  const bool pair = s.Mode.TwoVariableData == 1;
  c.Title = pair ? "points and the regression line" : "points along x";
  c.XName = "x";
  if (points.empty()) {
    c.Empty = s.Points.Empty() ? "no points to draw" : "no points left in the sums";
    return c;
  }
  ChartSeries dots{.Name = "points", .Kind = SeriesKind::Dots, .Ink = ChartInk::Main, .Points = {}};
  Range x, y;
  // On a strip, equal values stack upward so that each point shows.
  std::map<double, int> seen;
  for (const StatPoint& p : points) {
    const double stacked = pair ? p.Y : 0.15 * seen[p.X + 0.0]++;
    dots.Points.push_back({p.X, std::min(stacked, 0.9)});
    x.Take(p.X);
    y.Take(pair ? p.Y : 0.0);
  }
  const Range pointsX = x, pointsY = y;  // the points' own ranges, for the words below
  // Room at the ends, so that the outermost dots are drawn whole.
  const double margin = 0.04 * std::max(x.High - x.Low, std::fabs(x.High) * 1e-9);
  x.Take(x.Low - margin);
  x.Take(x.High + margin);
  double xbar = 0, ybar = 0, slope = 0;
  bool haveMean = false, haveY = false, haveSlope = false;
  for (const StatResult& r : StatisticsResults(s)) {
    if (!r.Ok) continue;
    if (r.Name == "x\u0304") xbar = r.Value, haveMean = true;
    if (r.Name == "y\u0304") ybar = r.Value, haveY = true;
    if (r.Name == "m") slope = r.Value, haveSlope = true;
  }
  c.Series.push_back(std::move(dots));
  if (pair) {
    if (haveMean && haveY && haveSlope) {
      // ŷ = ȳ + m (x − x̄) across the points' x range.
      ChartSeries line{.Name = "y\u0302 = y\u0304 + m(x \u2212 x\u0304)", .Kind = SeriesKind::Line, .Ink = ChartInk::Fit, .Points = {}};
      for (double at : {x.Low, x.High}) {
        line.Points.push_back({at, ybar + slope * (at - xbar)});
        y.Take(line.Points.back().Y);
      }
      c.Series.push_back(std::move(line));
    }
    Scale(c, x, y);
  } else {
    Scale(c, x, Range{-1.0, 1.0}, false);
    c.YMin = -1;
    c.YMax = 1;
    c.YTicks.clear();
  }
  if (haveMean) c.Marks.push_back({.X = xbar, .Y = pair && haveY ? ybar : 0.0, .Label = "x\u0304", .Across = !pair});
  if (!PointListComplete(s)) c.Title += " (the points listed)";
  // Words a speech synthesizer says as they are meant (x̄ would be "x macron").
  c.Summary = std::to_string(points.size()) + (points.size() == 1 ? " point" : " points") + ", x from " +
              ShownNumber(s, pointsX.Low) + " to " + ShownNumber(s, pointsX.High);
  if (pair) c.Summary += ", y from " + ShownNumber(s, pointsY.Low) + " to " + ShownNumber(s, pointsY.High);
  if (haveMean) c.Summary += "; mean of x " + ShownNumber(s, xbar);
  if (pair && haveY) c.Summary += ", mean of y " + ShownNumber(s, ybar);
  if (pair && haveSlope) c.Summary += "; the regression line's slope m " + ShownNumber(s, slope);
  return c;
}

Chart PageChart(const CalcState& s, DeskPage page, const ScheduleOptions& options, const Table& shown, int row) {
  switch (page) {
    case DeskPage::Schedule: return ScheduleChart(s, options, shown, row);
    case DeskPage::Flows: return NpvProfileChart(s);
    case DeskPage::Statistics: return StatisticsChart(s);
    default: break;
  }
  Chart c;
  c.Empty = "no chart";
  return c;
}
