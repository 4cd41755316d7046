// The panel's page table and its layout.
#include "ui/panel_layout.h"

#include <algorithm>

#include "calculator/text.h"

namespace {

// Base-unit heights of the panel's bands.
constexpr int kTabBand = 15;
constexpr int kStatusLine = 10;
constexpr int kHeaderBand = 12;
constexpr int kRowBand = 11;
constexpr int kButtonBand = 15;
constexpr int kSideBar = 2;  // the bar under the rows that says how far right they are scrolled
constexpr int kChartBand = 150;  // the chart above the rows, at most

const PanelPageSpec kPages[kDeskPageCount] = {
    {.Page = DeskPage::Tape,
     .Title = u"Tape",
     .ShortTitle = u"Tape",
     .Word = "the tape",
     .WordsAmongFigures = false,
     .Buttons = {PanelButton::Copy, PanelButton::Save, PanelButton::Pdf, PanelButton::Print, PanelButton::ClearTape},
     .Hint = u"Ctrl+Shift+C copies, Ctrl+S saves as CSV, Ctrl+P as PDF",
     .SelectedHint = u""},
    {.Page = DeskPage::Schedule,
     .Title = u"Schedule",
     .ShortTitle = u"Sched.",
     .Word = "the schedule",
     .WordsAmongFigures = true,
     .Buttons = {PanelButton::Copy, PanelButton::Save, PanelButton::Pdf, PanelButton::Print, PanelButton::YearView,
                 PanelButton::CloseBalance, PanelButton::FirstDate, PanelButton::CalendarYears, PanelButton::Chart},
     .Hint = u"each row as AMORT shows that period; F3 one row per year; Ctrl+P saves as PDF",
     .SelectedHint = u""},
    {.Page = DeskPage::Flows,
     .Title = u"Cash flows",
     .ShortTitle = u"Flows",
     .Word = "the cash flows",
     .WordsAmongFigures = true,
     .Buttons = {PanelButton::Copy, PanelButton::Save, PanelButton::Pdf, PanelButton::Print, PanelButton::StoreAmount,
                 PanelButton::StoreCount, PanelButton::Chart},
     .Hint = u"click a flow to change it; Ctrl+Shift+V pastes",
     .SelectedHint = u"x \u2192 CF / Nj stores the value shown there"},
    {.Page = DeskPage::Registers,
     .Title = u"Registers",
     .ShortTitle = u"Regs",
     .Word = "the registers",
     .WordsAmongFigures = true,
     .Buttons = {PanelButton::Copy, PanelButton::Save, PanelButton::Pdf, PanelButton::Print},
     .Hint = u"as the calculator keeps them",
     .SelectedHint = u""},
    {.Page = DeskPage::Statistics,
     .Title = u"Statistics",
     .ShortTitle = u"Stats",
     .Word = "the statistics points",
     .WordsAmongFigures = true,
     .Buttons = {PanelButton::Copy, PanelButton::Save, PanelButton::Pdf, PanelButton::Print, PanelButton::RemovePoint,
                 PanelButton::Chart},
     .Hint = u"click a point to take it out with \u03A3\u2212; Ctrl+Shift+V pastes a column or two",
     .SelectedHint = u"\u03A3\u2212 takes the chosen point out of the sums (Ctrl+Z puts it back)"},
    {.Page = DeskPage::Jobs,
     .Title = u"Jobs",
     .ShortTitle = u"Jobs",
     .Word = "the jobs",
     .WordsAmongFigures = false,
     .Buttons = {PanelButton::OpenJob, PanelButton::NewJob, PanelButton::CopyJob, PanelButton::RenameJob,
                 PanelButton::DeleteJob, PanelButton::UndoDelete},
     .Hint = u"each job keeps its own calculator, tape and settings; Ctrl+J goes to the next",
     .SelectedHint = u"Open (or Ctrl+J) works in the chosen job"},
};

int FirstShown(int scroll, int total, int visible) {
  const int last = std::max(0, total - visible);
  if (scroll < 0) return last;
  return std::clamp(scroll, 0, last);
}

}  // namespace

bool PageHasChart(DeskPage page) {
  return page == DeskPage::Schedule || page == DeskPage::Flows || page == DeskPage::Statistics;
}

const PanelPageSpec& PageSpec(DeskPage page) {
  return kPages[std::clamp(static_cast<int>(page), 0, kDeskPageCount - 1)];
}

std::u16string ButtonText(PanelButton b) {
  switch (b) {
    case PanelButton::Copy: return u"Copy";
    case PanelButton::Save: return u"Save CSV";
    case PanelButton::ClearTape: return u"Clear tape";
    case PanelButton::StoreAmount: return u"x \u2192 CF";
    case PanelButton::StoreCount: return u"x \u2192 Nj";
    case PanelButton::Pdf: return u"PDF";
    case PanelButton::Print: return u"Print";
    case PanelButton::YearView: return u"Years";
    case PanelButton::CloseBalance: return u"Close 0.00";
    case PanelButton::FirstDate: return u"Dates\u2026";
    case PanelButton::CalendarYears: return u"Calendar years";
    case PanelButton::Chart: return u"Chart";
    case PanelButton::RemovePoint: return u"\u03A3\u2212 point";
    case PanelButton::OpenJob: return u"Open";
    case PanelButton::NewJob: return u"New";
    case PanelButton::CopyJob: return u"Copy job";
    case PanelButton::RenameJob: return u"Rename\u2026";
    case PanelButton::DeleteJob: return u"Delete";
    case PanelButton::UndoDelete: return u"Undo delete";
  }
  return {};
}

bool ButtonOn(PanelButton b, const ScheduleOptions& schedule, bool chart) {
  switch (b) {
    case PanelButton::Chart: return chart;
    case PanelButton::YearView: return schedule.YearView;
    case PanelButton::CloseBalance: return schedule.CloseBalance;
    case PanelButton::FirstDate: return schedule.FirstDate.has_value();
    case PanelButton::CalendarYears: return schedule.Years == ScheduleYears::Calendar;
    default: return false;
  }
}

std::u16string ColumnTitle(const std::string& name) {
  // The flows' period range in words that fit its narrow columns.
  if (name == "first period") return u"From";
  if (name == "last period") return u"To";
  std::u16string t = FromUtf8(name);
  if (!t.empty() && t[0] >= u'a' && t[0] <= u'z') t[0] = static_cast<char16_t>(t[0] - u'a' + u'A');
  return t;
}

std::vector<std::u16string> WrapText(std::u16string_view text, int width,
                                     const std::function<int(std::u16string_view)>& measure) {
  std::vector<std::u16string> lines;
  std::u16string line;
  size_t at = 0;
  while (at < text.size()) {
    // The next word with the blank before it.
    size_t end = text.find(u' ', at + 1);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view word = text.substr(at, end - at);
    if (line.empty() && !word.empty() && word.front() == u' ') word.remove_prefix(1);
    if (measure(line + std::u16string(word)) <= width) {
      line += word;
      at = end;
      continue;
    }
    if (!line.empty()) {
      lines.push_back(std::move(line));
      line.clear();
      if (!word.empty() && word.front() == u' ') ++at;
      continue;
    }
    // A word wider than a line on its own: as much of it as fits, then the rest below.
    size_t fit = 1;
    while (fit < word.size() && measure(word.substr(0, fit + 1)) <= width) ++fit;
    lines.emplace_back(word.substr(0, fit));
    at += fit + (text[at] == u' ' ? 1 : 0);
  }
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

std::u16string_view TabTitle(const PanelLayout& l, DeskPage page) {
  return l.ShortTabTitles ? PageSpec(page).ShortTitle : PageSpec(page).Title;
}

PanelLayout LayOutPanel(const PanelView& view, const Table& table, const ShownRows& cells, int width, int height,
                        int scale, const std::function<int(std::u16string_view)>& measure, int lineHeight) {
  PanelLayout l;
  const int u = std::max(1, scale);
  l.Width = width = std::max(width, 1);
  l.Height = height = std::max(height, 1);
  l.LineHeight = std::max(1, lineHeight);

  // Each tab as wide as its title in the tabs' larger type (a third wider than the text's at the
  // small sizes) and a margin, the
  // room left shared out evenly: six equal tabs cut "Cash flows" and "Registers" while
  // "Tape" and "Jobs" had room to spare. Squeezed in proportion where even that cannot fit.
  const int tabHeight = kTabBand * u;
  const int tabRoom = width - 1;
  int natural[kDeskPageCount];
  int sum = 0;
  for (int pass = 0; pass < 2; ++pass) {
    l.ShortTabTitles = pass == 1;
    sum = 0;
    for (int i = 0; i < kDeskPageCount; ++i) {
      natural[i] = measure(TabTitle(l, static_cast<DeskPage>(i))) * 4 / 3 + 8 * u;
      sum += natural[i];
    }
    if (sum <= tabRoom) break;
  }
  int before = 0;
  for (int i = 0; i < kDeskPageCount; ++i) {
    const int through = before + natural[i];
    const int left = sum <= tabRoom ? before + (tabRoom - sum) * i / kDeskPageCount : tabRoom * before / sum;
    const int right =
        sum <= tabRoom ? through + (tabRoom - sum) * (i + 1) / kDeskPageCount : tabRoom * through / sum;
    l.Tabs[i] = {1 + left, 0, 1 + right, tabHeight};
    before = through;
  }

  // The bottom band keeps the buttons, in as many rows as they take, or the file name asked
  // for; the status wraps, but never takes the room of the header and two rows.
  const PanelPageSpec& spec = PageSpec(view.Page);
  const int pad = 3 * u;
  int buttonRows = 1;
  if (!view.Prompting) {
    int bx = pad;
    for (PanelButton b : spec.Buttons) {
      const int w = measure(ButtonText(b)) + 6 * u;
      if (bx + w > width - pad && bx > pad) {
        ++buttonRows;
        bx = pad;
      }
      l.Buttons.push_back({{bx, 0, bx + w, 0}, b, ButtonOn(b, view.Schedule, view.Chart)});
      bx += w + 3 * u;
      l.Buttons.back().Rect.Top = buttonRows;  // the row, placed below once ButtonsTop is known
    }
  }
  l.ButtonsTop = height - kButtonBand * u * buttonRows;
  for (PanelButtonPlace& b : l.Buttons) {
    const int top = l.ButtonsTop + (b.Rect.Top - 1) * kButtonBand * u;
    b.Rect.Top = top + 2 * u;
    b.Rect.Bottom = top + kButtonBand * u - 2 * u;
  }
  l.StatusTop = tabHeight + u;
  const int statusLine = std::max(kStatusLine * u, l.LineHeight);
  l.StatusLines = WrapText(view.Status, width - 2 * pad, measure);
  const int mostLines = std::max(1, (l.ButtonsTop - l.StatusTop - (kHeaderBand + 2 * kRowBand) * u) / statusLine);
  if (static_cast<int>(l.StatusLines.size()) > mostLines) l.StatusLines.resize(static_cast<size_t>(mostLines));
  l.HeaderTop = l.StatusTop + static_cast<int>(l.StatusLines.size()) * statusLine + 2 * u;
  // The chart takes the room above the header, leaving the header and a few rows below it.
  if (view.Chart && PageHasChart(view.Page)) {
    const int rowsKept = (kHeaderBand + 4 * kRowBand) * u;
    const int band = std::min(kChartBand * u, l.ButtonsTop - l.HeaderTop - rowsKept);
    if (band >= 40 * u) {
      l.ChartRect = {pad, l.HeaderTop, width - pad, l.HeaderTop + band};
      l.HeaderTop += band + 2 * u;
    }
  }
  l.HeaderHeight = kHeaderBand * u;

  // Each column as wide as the widest of its title and cells.
  const size_t columns = table.Columns.size();
  std::vector<int> wide(columns, 0);
  for (size_t c = 0; c < columns; ++c) wide[c] = measure(ColumnTitle(table.Columns[c]));
  for (const std::vector<std::u16string>& row : cells) {
    for (size_t c = 0; c < row.size() && c < columns; ++c) wide[c] = std::max(wide[c], measure(row[c]));
  }
  l.TableLeft = pad;
  l.TableRight = width - pad;
  const int room = std::max(1, l.TableRight - l.TableLeft);
  l.TableWidth = 0;
  for (int& w : wide) {
    w += 2 * u;
    l.TableWidth += w;
  }
  // Room to spare is shared out, so the columns spread over the panel as before.
  if (l.TableWidth < room && columns > 0) {
    const int spare = room - l.TableWidth;
    for (size_t c = 0; c < columns; ++c) wide[c] += spare / static_cast<int>(columns) + (c == columns - 1 ? spare % static_cast<int>(columns) : 0);
    l.TableWidth = room;
  }
  l.ScrollX = std::clamp(view.ScrollX, 0, std::max(0, l.TableWidth - room));
  int x = l.TableLeft - l.ScrollX;
  for (size_t c = 0; c < columns; ++c) {
    l.ColumnLeft.push_back(x);
    l.ColumnWidth.push_back(wide[c]);
    // Every column but the first holds figures, right-aligned, except where the page's
    // words stand apart (the tape's labels).
    l.RightAligned.push_back(c > 0 && spec.WordsAmongFigures);
    x += wide[c];
  }

  l.RowsTop = l.HeaderTop + l.HeaderHeight;
  l.RowHeight = kRowBand * u;
  const int sideBar = l.TableWidth > room ? kSideBar * u : 0;
  l.VisibleRows = std::max(0, (l.ButtonsTop - sideBar - l.RowsTop) / l.RowHeight);
  l.TotalRows = static_cast<int>(table.Rows.size());
  l.FirstRow = FirstShown(view.Scroll, l.TotalRows, l.VisibleRows);
  return l;
}
