// Drawing the panel and finding what a click in it reaches.
#include "ui/panel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "calculator/text.h"
#include "keypad/queries.h"
#include "text/utf8.h"
#include "ui/calculator_view.h"
#include "ui/chart_view.h"
#include "ui/print_pdf.h"

namespace {

// Colours are 0x00BBGGRR.
constexpr uint32_t kPaper = 0xF7F7F7;
constexpr uint32_t kInk = 0x202020;
constexpr uint32_t kFaint = 0x707070;
constexpr uint32_t kEdge = 0x9A9A9A;
constexpr uint32_t kHeaderPaper = 0xDDDDDD;
constexpr uint32_t kTabOff = 0xC4C4C4;
constexpr uint32_t kSubtotalPaper = 0xF3E7DA;  // pale blue
constexpr uint32_t kTotalPaper = 0xDCEEDC;     // pale green
constexpr uint32_t kClosingPaper = 0xC8E8FF;   // pale orange: the payment that closes the balance
constexpr uint32_t kButtonOnPaper = 0xB8B8B8;  // a toggle that is on
constexpr uint32_t kSelectedPaper = 0x9CD8FF;  // pale orange
constexpr uint32_t kButtonPaper = 0xE9E9E9;
constexpr uint32_t kErrorInk = 0x1A1AB0;       // dark red
constexpr uint32_t kOkInk = 0x206020;          // dark green
constexpr uint32_t kTabPaper = 0x3C3C3C;
constexpr uint32_t kTabInk = 0xF0F0F0;

// Tables up to this many rows have every cell shown to measure their columns.
constexpr size_t kShownInFull = 4000;

// The rows of a long table whose cells are the widest shown: per column, the largest and
// smallest value, the largest and smallest size apart from 0; every row that is not a plain
// row of figures (results, notes).
std::vector<size_t> WidestRows(const Table& t) {
  // A row may be listed several times; that costs little, since DrawPanel's show fills a row just
  // once.
  std::vector<size_t> rows;
  const size_t columns = t.Columns.size();
  // These hold row numbers, not figures; at() below reads the figure back through them. They mean
  // something only once seen, or seenNonzero for smallest, is set for the column.
  std::vector<size_t> most(columns, 0), least(columns, 0), largest(columns, 0), smallest(columns, 0);
  std::vector<bool> seen(columns, false), seenNonzero(columns, false);
  for (size_t i = 0; i < t.Rows.size(); ++i) {
    const std::vector<TableCell>& cells = t.Rows[i].Cells;
    // Such rows are taken whole and stay out of the comparisons, which therefore run over plain
    // rows alone.
    if (t.Rows[i].Kind != RowKind::Plain) {
      rows.push_back(i);
      continue;
    }
    for (size_t c = 0; c < cells.size() && c < columns; ++c) {
      const TableCell& v = cells[c];
      if (v.Kind == CellKind::Text || v.Kind == CellKind::Date) {
        // Text and dates are not compared: a row is taken for them only while nothing has been
        // seen in the column.
        if (!seen[c]) rows.push_back(i);
        seen[c] = true;
        continue;
      }
      if (v.Kind == CellKind::Empty) continue;
      auto at = [&](size_t r) { return t.Rows[r].Cells[c].Number; };
      // The first figure starts three of the four; smallest waits for one that is not 0.
      if (!seen[c]) most[c] = least[c] = largest[c] = i;
      seen[c] = true;
      if (v.Number > at(most[c])) most[c] = i;
      if (v.Number < at(least[c])) least[c] = i;
      if (std::fabs(v.Number) > std::fabs(at(largest[c]))) largest[c] = i;
      // The first nonzero figure is taken without comparing, as smallest may still point at a row
      // holding 0, and no size is below that. The figures 0, 5, 0.25 end with the row of 0.25.
      if (v.Number != 0 && (!seenNonzero[c] || std::fabs(v.Number) < std::fabs(at(smallest[c])))) {
        smallest[c] = i;
        seenNonzero[c] = true;
      }
    }
  }
  for (size_t c = 0; c < columns; ++c) {
    // A column of zeros leaves smallest at 0, which merely measures row 0 as well.
    if (seen[c]) rows.insert(rows.end(), {most[c], least[c], largest[c], smallest[c]});
  }
  return rows;
}

// Keeps both fonts in the panel's state, shared by the panel, its opener and the payments tag, and
// reopens them when the scale changes. A font that failed to open is tried again on the next call,
// so callers test the handles before use.
void EnsureFonts(PanelState& p, int scale) {
  if (p.FontScale == scale && p.TextFont && p.TabFont) return;
  p.TextFont = OpenFont(FontRequest{.Face = "DejaVu Sans", .Height = 7 * scale, .HeightKind = FontHeightKind::Em,
                                    .AverageWidth = 7 * scale / 2 + 1});
  p.TabFont = OpenFont(FontRequest{.Face = "DejaVu Sans", .Height = 8 * scale, .HeightKind = FontHeightKind::Em,
                                   .AverageWidth = 8 * scale / 2 + 1});
  p.FontScale = scale;
}

// A tab's title cut (with "…") to fit its tab; nothing else on the panel is ever cut.
std::u16string Fitted(const Font& font, std::u16string text, int width) {
  if (TextWidth(font, text) <= width) return text;
  while (!text.empty() && TextWidth(font, text + u"\u2026") > width) text.pop_back();
  // If not even the ellipsis fits, the loop has emptied the text and the ellipsis comes back
  // alone.
  return text + u"\u2026";
}

// What the status line says: what just happened, else the table's note, or a hint.
std::u16string StatusText(const PanelState& p, const Table& t) {
  if (!p.Status.empty()) return FromUtf8(p.Status);
  if (!t.Note.empty()) return FromUtf8(t.Note);
  const PanelPageSpec& spec = PageSpec(p.Page);
  // A page that has no SelectedHint keeps its general hint when a row is chosen.
  return std::u16string(p.Selected >= 0 && !spec.SelectedHint.empty() ? spec.SelectedHint : spec.Hint);
}

// Must test in the same order as StatusText (status, note, hint), or the colour would belong to
// other words than those shown.
uint32_t StatusInk(const PanelState& p, const Table& t) {
  if (!p.Status.empty()) return p.StatusIsError ? kErrorInk : kOkInk;
  // A note on a page with rows says how to read them; one on an empty page why it is empty.
  return t.Note.empty() || !t.Rows.empty() ? kFaint : kErrorInk;
}

void PaintTabs(Surface& g, const PanelState& p, const Font& tabs, int u) {
  for (int i = 0; i < kDeskPageCount; ++i) {
    const LayoutRect& r = p.Layout.Tabs[i];
    const bool on = static_cast<int>(p.Page) == i;
    const uint32_t paper = on ? kPaper : kTabOff;
    FillRect(g, r.Left, r.Top, r.Right, r.Bottom, kEdge);
    // What the paper leaves uncovered of the edge colour is the tab's outline. The tab that is on
    // also covers its bottom pixel, so it runs into the page below, and the first tab has no line
    // at its left.
    FillRect(g, r.Left + (i > 0 ? 1 : 0), r.Top, r.Right, r.Bottom - (on ? 0 : 1), paper);
    const std::u16string title = Fitted(tabs, std::u16string(TabTitle(p.Layout, static_cast<DeskPage>(i))),
                                        r.Right - r.Left - 2 * u);
    const int x = r.Left + (r.Right - r.Left - TextWidth(tabs, title)) / 2;
    DrawTextOpaque(g, tabs, x, (r.Bottom - r.Top - FontCellHeight(tabs)) / 2, title, on ? kInk : kFaint, paper);
  }
}

// One cell's text in its column, clipped to the table's visible part (the columns scroll
// sideways under it).
void PaintCell(Surface& g, const Font& font, const PanelLayout& l, int top, int height, size_t c,
               const std::u16string& text, bool right, uint32_t ink, uint32_t paper, int u) {
  const int left = l.ColumnLeft[c] + u;
  const int width = l.ColumnWidth[c] - 2 * u;
  const int x = right ? left + width - TextWidth(font, text) : left;
  // Skips only text wholly out of sight. Text that straddles an edge is drawn in full, and
  // DrawPanel paints paper over the overhang afterwards.
  if (x + TextWidth(font, text) <= l.TableLeft || x >= l.TableRight) return;
  DrawTextOpaque(g, font, x, top + (height - FontCellHeight(font)) / 2, text, ink, paper);
}

void PaintPrompt(Surface& g, const PanelState& p, const Font& text, int width, int u) {
  const PanelLayout& l = p.Layout;
  const int pad = 3 * u;
  std::u16string label = p.ConfirmReplace ? u"Replace? Enter: " : u"Save as: ";
  // Tested after the label is chosen, so a question for a date or a job name replaces the saving
  // words, even with ConfirmReplace set.
  if (p.Asks == PanelState::Asking::FirstDate) label = u"First payment (YYYY-MM-DD): ";
  if (p.Asks == PanelState::Asking::JobName) label = u"Job name: ";
  const int y = l.ButtonsTop + (l.Height - l.ButtonsTop - FontCellHeight(text)) / 2;
  DrawTextOpaque(g, text, pad, y, label, kFaint, kPaper);
  const int x = pad + TextWidth(text, label);
  // The end of the name stays in sight, with the cursor after it.
  std::u16string name = p.Prompt;
  // Two base units stay free at the right for the cursor.
  const int room = width - x - pad - 2 * u;
  while (!name.empty() && TextWidth(text, name) > room) name.erase(0, 1);
  DrawTextOpaque(g, text, x, y, name, kInk, kPaper);
  const int cursor = x + TextWidth(text, name);
  // At least one pixel wide, so the cursor shows even if u is 0.
  FillRect(g, cursor, y, cursor + std::max(1, u), y + FontCellHeight(text), kInk);
}

// Paints at the places kept in Layout, the same ones HitPanel tests, so a click reaches the button
// seen there.
void PaintButtons(Surface& g, const PanelState& p, const Font& text, int u) {
  for (const PanelButtonPlace& b : p.Layout.Buttons) {
    const LayoutRect& r = b.Rect;
    const uint32_t paper = b.On ? kButtonOnPaper : kButtonPaper;
    FillRect(g, r.Left, r.Top, r.Right, r.Bottom, kEdge);
    FillRect(g, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, paper);
    DrawTextOpaque(g, text, r.Left + 3 * u, r.Top + (r.Bottom - r.Top - FontCellHeight(text)) / 2, ButtonText(b.Button),
                   kInk, paper);
  }
}

}  // namespace

// False means the bytes could not be decoded, and the prompt is then unchanged. Text cut short by
// a line break or by the limit still returns true.
bool AddToPrompt(std::u16string& prompt, std::string_view utf8) {
  const std::optional<std::u32string> text = DecodeUtf8(utf8);
  if (!text) return false;
  for (char32_t c : *text) {
    // Only what precedes the first line break is taken: "ab", a break and "cd" adds "ab".
    if (c == U'\n' || c == U'\r') break;
    if (c == U'\t') c = U' ';
    // Leaves out the control characters, DEL included. Tabs have become spaces just above, so they
    // must be turned before this test.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) continue;
    const std::u16string units = ToUtf16(std::u32string_view(&c, 1));
    // The limit counts UTF-16 units, and a character's units go in together or not at all: with
    // one place left, a character of two units ends the loop rather than leaving half a pair.
    if (prompt.size() + units.size() > kPromptLimit) break;
    prompt += units;
  }
  return true;
}

// Takes off one whole code point. A low surrogate at the end brings the high one before it along,
// so U+1D11E, stored as D834 DD1E, goes in one call instead of leaving a lone D834.
void EraseFromPrompt(std::u16string& prompt) {
  if (prompt.empty()) return;
  const bool low = prompt.back() >= 0xDC00 && prompt.back() <= 0xDFFF;
  prompt.pop_back();
  if (low && !prompt.empty() && prompt.back() >= 0xD800 && prompt.back() <= 0xDBFF) prompt.pop_back();
}

// The job list comes from the panel's own state; every other page is built afresh from the
// calculator's state and the schedule, so the table is current at each draw.
Table PanelTable(const PanelState& p, const CalcState& s) {
  return p.Page == DeskPage::Jobs ? p.Jobs : PageTable(s, p.Page, p.Schedule);
}

// Drawing also updates p: the fonts, Layout, ScrollX and the chart's words. HitPanel, the
// scrolling functions and the focus code read that Layout, so a change to the page or the table
// reaches them only after the next draw. The steps depend on each other: the table gives the cell
// texts, their widths give the layout, and the layout places all that is painted.
SurfaceHandle DrawPanel(PanelState& p, const CalcState& s, int width, int height, int scale) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  SurfaceHandle out = CreateSurface(width, height);
  if (!out) return nullptr;
  Surface& g = *out;
  FillRect(g, 0, 0, width, height, kPaper);
  FillRect(g, 0, 0, std::max(1, scale / 2), height, kEdge);
  EnsureFonts(p, scale);
  // Without fonts the panel is plain paper and Layout stays as the last full draw left it.
  if (!p.TextFont || !p.TabFont) return out;
  const Font& text = *p.TextFont;
  const int u = scale;

  const Table t = PanelTable(p, s);
  ShownRows shown(t.Rows.size());
  // Fills a row's texts once and leaves a filled row alone, so it can be called for measuring and
  // again for painting.
  auto show = [&](size_t index) {
    std::vector<std::u16string>& cells = shown[index];
    if (!cells.empty() || t.Rows[index].Cells.empty()) return;
    for (const TableCell& v : t.Rows[index].Cells) {
      // Dates as the desktop writes them.
      cells.push_back(v.Kind == CellKind::Date ? FromUtf8(ShownCellText(s, v)) : ShownCell(s, v));
    }
  };
  if (t.Rows.size() <= kShownInFull) {
    for (size_t i = 0; i < t.Rows.size(); ++i) show(i);
  } else {
    // A long list (the statistics points): its columns are measured on the rows whose
    // figures are widest as shown (the largest and smallest of each column, the most
    // negative, the smallest apart from 0, and the rows of few cells), the rest shown as
    // they come into sight.
    for (size_t i : WidestRows(t)) show(i);
  }
  const PanelView view{.Page = p.Page, .Scroll = p.Scroll, .ScrollX = p.ScrollX, .Prompting = p.Prompting,
                       .Status = StatusText(p, t), .Schedule = p.Schedule,
                       .Chart = p.Charts[static_cast<int>(p.Page)]};
  // Widths are measured with the very font that paints, so the columns fit the texts drawn in
  // them.
  p.Layout = LayOutPanel(view, t, shown, width, height, scale,
                         [&text](std::u16string_view piece) { return TextWidth(text, std::u16string(piece)); },
                         FontCellHeight(text));
  const PanelLayout& l = p.Layout;
  // Takes over the offset the layout settled on, so the next sideways step starts from what is on
  // screen.
  p.ScrollX = l.ScrollX;

  PaintTabs(g, p, *p.TabFont, u);
  // A rectangle without width means that this page shows no chart now.
  if (l.ChartRect.Right > l.ChartRect.Left) {
    // The row the chart marks: the one chosen, else the first in sight.
    const int row = p.Selected >= 0 ? p.Selected : l.FirstRow;
    const Chart chart = PageChart(s, p.Page, p.Schedule, t, row);
    const ChartLayout placed = LayOutChart(chart, s, l.ChartRect, scale,
                                           [&text](std::u16string_view piece) { return TextWidth(text, piece); },
                                           FontCellHeight(text));
    PaintChart(g, chart, placed, text, scale);
    FillRect(g, l.ChartRect.Left, l.ChartRect.Bottom, l.ChartRect.Right, l.ChartRect.Bottom + 1, kEdge);
    p.ChartTitle = chart.Title;
    p.ChartSummary = chart.Words();
  } else {
    // Cleared so that the words of an earlier chart do not outlive it.
    p.ChartTitle.clear();
    p.ChartSummary.clear();
  }
  const uint32_t ink = StatusInk(p, t);
  // The status lines end where the chart begins, or at the table's header if there is none.
  const int statusEnd = l.ChartRect.Bottom > l.ChartRect.Top ? l.ChartRect.Top : l.HeaderTop;
  // The lines share the height equally: 30 pixels for 2 lines give 15 each. The max avoids
  // dividing by zero when there are no lines.
  const int statusLine = (statusEnd - 2 * u - l.StatusTop) / std::max<int>(1, static_cast<int>(l.StatusLines.size()));
  for (size_t i = 0; i < l.StatusLines.size(); ++i) {
    const int top = l.StatusTop + static_cast<int>(i) * statusLine;
    DrawTextOpaque(g, text, 3 * u, top + (statusLine - FontCellHeight(text)) / 2, l.StatusLines[i], ink, kPaper);
  }

  FillRect(g, 1, l.HeaderTop, width, l.HeaderTop + l.HeaderHeight, kHeaderPaper);
  for (size_t c = 0; c < t.Columns.size(); ++c) {
    PaintCell(g, text, l, l.HeaderTop, l.HeaderHeight, c, ColumnTitle(t.Columns[c]), l.RightAligned[c], kInk,
              kHeaderPaper, u);
  }
  // There may be more places than rows: with room for 10 and 4 rows in the table, the loop ends
  // after 4.
  for (int r = 0; r < l.VisibleRows && l.FirstRow + r < l.TotalRows; ++r) {
    const size_t index = static_cast<size_t>(l.FirstRow + r);
    // In a long table this row may not have been measured, and its texts must exist before
    // shown[index] is read below.
    show(index);
    const TableRow& row = t.Rows[index];
    const int top = l.RowsTop + r * l.RowHeight;
    uint32_t paper = kPaper;
    if (row.Kind == RowKind::Subtotal) paper = kSubtotalPaper;
    if (row.Kind == RowKind::Total) paper = kTotalPaper;
    if (row.Kind == RowKind::Closing) paper = kClosingPaper;
    if (row.Kind == RowKind::Current) paper = kTotalPaper;
    // Comes last, so the selection's colour wins over that of the row's kind; the tape and the
    // registers show no selection.
    if (p.Page != DeskPage::Tape && p.Page != DeskPage::Registers && l.FirstRow + r == p.Selected) paper = kSelectedPaper;
    FillRect(g, 1, top, width, top + l.RowHeight, paper);
    // A row may have fewer cells than the table has columns, or more; only the pairs are painted.
    for (size_t c = 0; c < row.Cells.size() && c < t.Columns.size(); ++c) {
      // A word among figures (BEGIN or END) lines up with them.
      const bool right = row.Cells[c].Kind != CellKind::Text || l.RightAligned[c];
      PaintCell(g, text, l, top, l.RowHeight, c, shown[index][c], right, kInk, paper, u);
    }
  }
  // The table's edges, where columns scroll sideways under them, are the panel's paper.
  FillRect(g, 1, l.HeaderTop, l.TableLeft, l.ButtonsTop, kPaper);
  // Has to follow the cells, whose overhang it covers, and to precede the scroll bars, since the
  // upright one stands at the panel's right edge.
  FillRect(g, l.TableRight, l.HeaderTop, width, l.ButtonsTop, kPaper);
  // Where the rows go on beyond the panel, a thin bar says how far down this is; where the
  // columns do, one under the rows says how far right.
  if (l.TotalRows > l.VisibleRows && l.VisibleRows > 0) {
    const int trackHeight = l.VisibleRows * l.RowHeight;
    // With 40 rows, 10 of them in sight and 12 pixels high, the track is 120: FirstRow 20 puts the
    // bar 60 down and makes it 30 high.
    const int barTop = l.RowsTop + trackHeight * l.FirstRow / l.TotalRows;
    // The lower bound keeps the bar visible when the table is very long and its share rounds to
    // almost nothing.
    const int barHeight = std::max(2 * u, trackHeight * l.VisibleRows / l.TotalRows);
    FillRect(g, width - 2 * u, barTop, width, barTop + barHeight, kEdge);
  }
  const int room = l.TableRight - l.TableLeft;
  if (l.TableWidth > room && room > 0) {
    // The same proportion sideways: with room 200, a table 500 wide and ScrollX 150, the bar
    // starts 60 in and is 80 wide.
    const int barLeft = l.TableLeft + room * l.ScrollX / l.TableWidth;
    const int barWidth = std::max(2 * u, room * room / l.TableWidth);
    FillRect(g, barLeft, l.ButtonsTop - 2 * u, barLeft + barWidth, l.ButtonsTop, kEdge);
  }

  FillRect(g, 1, l.ButtonsTop, width, l.ButtonsTop + 1, kEdge);
  if (p.Prompting) {
    PaintPrompt(g, p, text, width, u);
  } else {
    PaintButtons(g, p, text, u);
  }
  return out;
}

// Looks through the tabs, the buttons and then the rows of the last layout. Index has meaning for
// a tab or a row and Button for a button; the other field is just filled in.
PanelHit HitPanel(const PanelState& p, int x, int y) {
  const PanelLayout& l = p.Layout;
  // Right and bottom edges are outside, so two rectangles that touch do not both claim a pixel.
  auto inside = [x, y](const LayoutRect& r) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; };
  for (int i = 0; i < kDeskPageCount; ++i) {
    if (inside(l.Tabs[i])) return {.Kind = PanelHit::What::Tab, .Index = i, .Button = PanelButton::Copy};
  }
  for (const PanelButtonPlace& b : l.Buttons) {
    if (inside(b.Rect)) return {.Kind = PanelHit::What::Button, .Index = 0, .Button = b.Button};
  }
  // The test against RowsTop must come before the division, which rounds towards zero: a point 5
  // pixels above the rows would otherwise count as row 0. Any x will do, as a row's paper spans
  // the panel.
  if (y >= l.RowsTop && l.RowHeight > 0) {
    const int r = (y - l.RowsTop) / l.RowHeight;
    // Below the last row of a short table there is no hit, even where the layout has places left.
    if (r < l.VisibleRows && l.FirstRow + r < l.TotalRows) {
      return {.Kind = PanelHit::What::Row, .Index = l.FirstRow + r, .Button = PanelButton::Copy};
    }
  }
  return {};
}

// Counts from the row drawn first, not from p.Scroll, which may be −1 for following the end. With
// 25 rows and 10 in sight last is 15: from row 12, 5 further is clamped to 15 and stored as −1. A
// table that fits whole has last 0 and so ends at −1 too.
void ScrollPanel(PanelState& p, int rows) {
  const int last = std::max(0, p.Layout.TotalRows - p.Layout.VisibleRows);
  const int first = std::clamp(p.Layout.FirstRow + rows, 0, last);
  // At the end the panel follows new lines again.
  p.Scroll = first >= last ? -1 : first;
}

void ScrollPanelSideways(PanelState& p, int steps) {
  const int room = p.Layout.TableRight - p.Layout.TableLeft;
  // A step is a quarter of the visible width, at least one pixel: room 200 gives 50, and a table
  // 500 wide scrolls from 0 to 300.
  const int step = std::max(1, room / 4);
  p.ScrollX = std::clamp(p.ScrollX + steps * step, 0, std::max(0, p.Layout.TableWidth - room));
}

// Moves one row less than a page, so a row of the old view stays in sight: 10 visible rows move by
// 9.
void PagePanel(PanelState& p, int pages) { ScrollPanel(p, pages * std::max(1, p.Layout.VisibleRows - 1)); }

// The end is stored as −1, the same mark ScrollPanel uses, so the panel goes on following new
// lines.
void PanelHome(PanelState& p, bool end) { p.Scroll = end ? -1 : 0; }

// Worked out in base units and multiplied at the end, so it keeps its place at every scale: 27 by
// 9 units, 3 below the display and 4 from the right edge. WindowPicture and FocusRect both use it,
// so the ring falls on the opener as drawn.
LayoutRect PanelTabRect(int orientation, int scale) {
  const LayoutGeometry& g = LayoutTable[std::clamp(orientation, 0, kOrientationCount - 1)];
  const AreaSize& area = SkinArea[std::clamp(orientation, 0, kOrientationCount - 1)];
  const int top = g.DisplayRect.Bottom + 3;
  return {(area.Width - 31) * scale, top * scale, (area.Width - 4) * scale, (top + 9) * scale};
}

// Redraws only when the open state, the orientation or the scale has changed. The surface stays
// owned by p, and the pointer holds only until a later call replaces it.
const Surface* PanelTab(PanelState& p, int orientation, int scale) {
  if (p.Tab && p.TabOpen == p.Open && p.TabOrientation == orientation && p.TabScale == scale) return p.Tab.get();
  const LayoutRect r = PanelTabRect(orientation, scale);
  SurfaceHandle tab = CreateSurface(r.Right - r.Left, r.Bottom - r.Top);
  if (!tab) return nullptr;
  EnsureFonts(p, scale);
  const int w = r.Right - r.Left;
  const int h = r.Bottom - r.Top;
  FillRect(*tab, 0, 0, w, h, kTabPaper);
  if (p.TextFont) {
    // The triangle points left while the panel is open and right while it is closed, which is why
    // the open state is part of what is compared above.
    const std::u16string label = p.Open ? u"\u25C2 F2" : u"F2 \u25B8";
    DrawTextOpaque(*tab, *p.TextFont, (w - TextWidth(*p.TextFont, label)) / 2, (h - FontCellHeight(*p.TextFont)) / 2,
                   label, kTabInk, kTabPaper);
  }
  // Stored together and only once the new picture is finished, so a failed CreateSurface leaves
  // the old picture with the values it was drawn for.
  p.Tab = std::move(tab);
  p.TabOpen = p.Open;
  p.TabOrientation = orientation;
  p.TabScale = scale;
  return p.Tab.get();
}

// Shares its top and height with PanelTabRect, so the two stand in one line under the display; it
// is 40 units wide, starting 2 left of BeginX.
LayoutRect PaymentsTagRect(int orientation, int scale) {
  const int o = std::clamp(orientation, 0, kOrientationCount - 1);
  const LayoutGeometry& g = LayoutTable[o];
  const int top = g.DisplayRect.Bottom + 3;
  return {(g.BeginX - 2) * scale, top * scale, (g.BeginX + 38) * scale, (top + 9) * scale};
}

// Kept like the opener's picture, but the text is compared as well: it is made anew on each call,
// so a change in the payments per year shows at the next picture.
const Surface* PaymentsTag(PanelState& p, const CalcState& s, int orientation, int scale) {
  const std::u16string text = FromUtf8(PaymentsPerYearText(s));
  if (p.Payments && p.PaymentsText == text && p.PaymentsOrientation == orientation && p.PaymentsScale == scale) {
    return p.Payments.get();
  }
  const LayoutRect r = PaymentsTagRect(orientation, scale);
  const int w = r.Right - r.Left;
  const int h = r.Bottom - r.Top;
  SurfaceHandle tag = CreateSurface(w, h);
  if (!tag) return nullptr;
  EnsureFonts(p, scale);
  FillRect(*tag, 0, 0, w, h, kTabPaper);
  if (p.TextFont) {
    DrawTextOpaque(*tag, *p.TextFont, (w - TextWidth(*p.TextFont, text)) / 2, (h - FontCellHeight(*p.TextFont)) / 2, text,
                   kTabInk, kTabPaper);
  }
  p.Payments = std::move(tag);
  p.PaymentsText = text;
  p.PaymentsOrientation = orientation;
  p.PaymentsScale = scale;
  return p.Payments.get();
}

SurfaceHandle WindowPicture(CalculatorView& view, PanelState& p, const CalcState& s) {
  if (!view.Target) return nullptr;
  // Has to come before the copy below, or the window would show the picture from before the
  // change.
  if (view.Resources.Invalidated) PaintWindow(view);
  const Surface& picture = *view.Target;
  const int scale = view.Resources.Screen.ScaleFactor;
  const int orientation = view.Resources.Screen.Orientation;
  const int width = SurfaceWidth(picture);
  const int height = SurfaceHeight(picture);
  // Zero when closed, so the result is then exactly as wide as the calculator's picture.
  const int panel = p.Open ? kPanelBaseWidth * scale : 0;
  SurfaceHandle out = CreateSurface(width + panel, height);
  if (!out) return nullptr;
  CopyRect(picture, 0, 0, width, height, *out, 0, 0);
  // Laid over the copy, not into view.Target, so the calculator's own picture stays without it. If
  // it cannot be made, the rest is still shown.
  if (const Surface* tab = PanelTab(p, orientation, scale)) {
    const LayoutRect r = PanelTabRect(orientation, scale);
    CopyRect(*tab, 0, 0, SurfaceWidth(*tab), SurfaceHeight(*tab), *out, r.Left, r.Top);
  }
  if (const Surface* tag = PaymentsTag(p, s, orientation, scale)) {
    const LayoutRect r = PaymentsTagRect(orientation, scale);
    CopyRect(*tag, 0, 0, SurfaceWidth(*tag), SurfaceHeight(*tag), *out, r.Left, r.Top);
  }
  // While the panel is closed DrawPanel does not run and Layout keeps its last values, so a reader
  // must test Open first, as FocusRect does.
  if (panel > 0) {
    if (SurfaceHandle drawn = DrawPanel(p, s, panel, height, scale)) CopyRect(*drawn, 0, 0, panel, height, *out, width, 0);
  }
  return out;
}
