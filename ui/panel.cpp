// Drawing the panel and finding what a click in it reaches.
#include "ui/panel.h"

#include <algorithm>

#include "calculator/text.h"
#include "ui/calculator_view.h"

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
constexpr uint32_t kSelectedPaper = 0x9CD8FF;  // pale orange
constexpr uint32_t kButtonPaper = 0xE9E9E9;
constexpr uint32_t kErrorInk = 0x1A1AB0;       // dark red
constexpr uint32_t kOkInk = 0x206020;          // dark green
constexpr uint32_t kTabPaper = 0x3C3C3C;
constexpr uint32_t kTabInk = 0xF0F0F0;

constexpr const char16_t* kPageTitles[kDeskPageCount] = {u"Tape", u"Schedule", u"Cash flows", u"Registers"};

// Base-unit heights of the panel's bands.
constexpr int kTabBand = 15;
constexpr int kStatusBand = 12;
constexpr int kHeaderBand = 12;
constexpr int kRowBand = 11;
constexpr int kButtonBand = 15;

void EnsureFonts(PanelState& p, int scale) {
  if (p.FontScale == scale && p.TextFont && p.TabFont) return;
  p.TextFont = OpenFont(FontRequest{.Face = "DejaVu Sans", .Height = 7 * scale, .HeightKind = FontHeightKind::Em,
                                    .AverageWidth = 7 * scale / 2 + 1});
  p.TabFont = OpenFont(FontRequest{.Face = "DejaVu Sans", .Height = 8 * scale, .HeightKind = FontHeightKind::Em,
                                   .AverageWidth = 8 * scale / 2 + 1});
  p.FontScale = scale;
}

// The text cut (with "…") to fit width.
std::u16string Fitted(const Font& font, std::u16string text, int width) {
  if (TextWidth(font, text) <= width) return text;
  while (!text.empty() && TextWidth(font, text + u"\u2026") > width) text.pop_back();
  return text + u"\u2026";
}

// Each column's share of the width, by page.
std::vector<double> ColumnShares(DeskPage page, size_t columns) {
  switch (page) {
    case DeskPage::Tape: return {0.48, 0.52};
    case DeskPage::Schedule: return {0.16, 0.21, 0.21, 0.21, 0.21};
    case DeskPage::Flows: return {0.18, 0.32, 0.14, 0.18, 0.18};
    case DeskPage::Registers: return {0.4, 0.6};
  }
  return std::vector<double>(columns, 1.0 / static_cast<double>(columns));
}

std::u16string ColumnTitle(const std::string& name) {
  // The flows' period range in words that fit its narrow columns.
  if (name == "first period") return u"From";
  if (name == "last period") return u"To";
  std::u16string t = FromUtf8(name);
  if (!t.empty() && t[0] >= u'a' && t[0] <= u'z') t[0] = static_cast<char16_t>(t[0] - u'a' + u'A');
  return t;
}

std::vector<PanelButton> ButtonsOf(DeskPage page) {
  switch (page) {
    case DeskPage::Tape: return {PanelButton::Copy, PanelButton::Save, PanelButton::ClearTape};
    case DeskPage::Flows: return {PanelButton::Copy, PanelButton::Save, PanelButton::StoreAmount, PanelButton::StoreCount};
    case DeskPage::Schedule:
    case DeskPage::Registers: break;
  }
  return {PanelButton::Copy, PanelButton::Save};
}

std::u16string ButtonText(PanelButton b) {
  switch (b) {
    case PanelButton::Copy: return u"Copy";
    case PanelButton::Save: return u"Save CSV";
    case PanelButton::ClearTape: return u"Clear tape";
    case PanelButton::StoreAmount: return u"x \u2192 CF";
    case PanelButton::StoreCount: return u"x \u2192 Nj";
  }
  return {};
}

// What the status line says when nothing happened: the table's note, or a hint.
std::u16string Hint(const PanelState& p, const Table& t) {
  if (!t.Note.empty()) return FromUtf8(t.Note);
  switch (p.Page) {
    case DeskPage::Tape: return u"Ctrl+Shift+C copies, Ctrl+S saves as CSV";
    case DeskPage::Schedule: return u"each row as AMORT shows that period";
    case DeskPage::Flows:
      return p.Selected >= 0 ? u"x \u2192 CF / Nj stores the value shown there"
                             : u"click a flow to change it; Ctrl+Shift+V pastes";
    case DeskPage::Registers: return u"as the calculator keeps them";
  }
  return {};
}

int FirstShown(const PanelState& p, int total, int visible) {
  const int last = std::max(0, total - visible);
  if (p.Scroll < 0) return last;
  return std::clamp(p.Scroll, 0, last);
}

}  // namespace

SurfaceHandle DrawPanel(PanelState& p, const CalcState& s, int width, int height, int scale) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  SurfaceHandle out = CreateSurface(width, height);
  if (!out) return nullptr;
  Surface& g = *out;
  FillRect(g, 0, 0, width, height, kPaper);
  FillRect(g, 0, 0, std::max(1, scale / 2), height, kEdge);
  EnsureFonts(p, scale);
  if (!p.TextFont || !p.TabFont) return out;
  const Font& text = *p.TextFont;
  const Font& tabs = *p.TabFont;
  const int u = scale;
  const int pad = 3 * u;

  // Tabs.
  const int tabHeight = kTabBand * u;
  for (int i = 0; i < kDeskPageCount; ++i) {
    const int left = 1 + (width - 1) * i / kDeskPageCount;
    const int right = 1 + (width - 1) * (i + 1) / kDeskPageCount;
    const bool on = static_cast<int>(p.Page) == i;
    const uint32_t paper = on ? kPaper : kTabOff;
    FillRect(g, left, 0, right, tabHeight, kEdge);
    FillRect(g, left + (i > 0 ? 1 : 0), 0, right, tabHeight - (on ? 0 : 1), paper);
    const std::u16string title = Fitted(tabs, kPageTitles[i], right - left - 2 * u);
    const int x = left + (right - left - TextWidth(tabs, title)) / 2;
    DrawTextOpaque(g, tabs, x, (tabHeight - FontCellHeight(tabs)) / 2, title, on ? kInk : kFaint, paper);
    p.Tabs[i] = {left, 0, right, tabHeight};
  }

  const Table t = PageTable(s, p.Page);
  // Status line: what just happened, else the note or a hint.
  const int statusTop = tabHeight + u;
  const std::u16string status = p.Status.empty() ? Hint(p, t) : FromUtf8(p.Status);
  const uint32_t statusInk = !p.Status.empty() ? (p.StatusIsError ? kErrorInk : kOkInk) : (t.Note.empty() ? kFaint : kErrorInk);
  DrawTextOpaque(g, text, pad, statusTop + (kStatusBand * u - FontCellHeight(text)) / 2,
                 Fitted(text, status, width - 2 * pad), statusInk, kPaper);

  // Columns.
  const std::vector<double> shares = ColumnShares(p.Page, t.Columns.size());
  std::vector<int> edges{pad};
  double at = 0;
  for (size_t c = 0; c < t.Columns.size(); ++c) {
    at += c < shares.size() ? shares[c] : 0.0;
    edges.push_back(pad + static_cast<int>(at * (width - 2 * pad)));
  }
  auto cell = [&](int row_top, int row_height, size_t c, const std::u16string& value, bool right, uint32_t ink,
                  uint32_t paper) {
    const int left = edges[c] + u;
    const int cellWidth = edges[c + 1] - edges[c] - 2 * u;
    const std::u16string shown = Fitted(text, value, cellWidth);
    const int x = right ? left + cellWidth - TextWidth(text, shown) : left;
    DrawTextOpaque(g, text, x, row_top + (row_height - FontCellHeight(text)) / 2, shown, ink, paper);
  };

  const int headerTop = statusTop + kStatusBand * u;
  FillRect(g, 1, headerTop, width, headerTop + kHeaderBand * u, kHeaderPaper);
  // Every column but the first holds figures, right-aligned, except the tape's labels.
  auto rightAligned = [&p](size_t c) { return c > 0 && p.Page != DeskPage::Tape; };
  for (size_t c = 0; c < t.Columns.size(); ++c) {
    cell(headerTop, kHeaderBand * u, c, ColumnTitle(t.Columns[c]), rightAligned(c), kInk, kHeaderPaper);
  }

  // Rows, scrolled; the bottom band keeps the buttons or the file name prompt.
  const int buttonsTop = height - kButtonBand * u;
  p.RowsTop = headerTop + kHeaderBand * u;
  p.RowHeight = kRowBand * u;
  p.VisibleRows = std::max(0, (buttonsTop - p.RowsTop) / p.RowHeight);
  p.TotalRows = static_cast<int>(t.Rows.size());
  p.FirstRow = FirstShown(p, p.TotalRows, p.VisibleRows);
  for (int r = 0; r < p.VisibleRows && p.FirstRow + r < p.TotalRows; ++r) {
    const TableRow& row = t.Rows[static_cast<size_t>(p.FirstRow + r)];
    const int top = p.RowsTop + r * p.RowHeight;
    uint32_t paper = kPaper;
    if (row.Kind == RowKind::Subtotal) paper = kSubtotalPaper;
    if (row.Kind == RowKind::Total) paper = kTotalPaper;
    if (p.Page == DeskPage::Flows && p.FirstRow + r == p.Selected) paper = kSelectedPaper;
    FillRect(g, 1, top, width, top + p.RowHeight, paper);
    for (size_t c = 0; c < row.Cells.size() && c < t.Columns.size(); ++c) {
      const TableCell& v = row.Cells[c];
      // A word among figures (BEGIN or END) lines up with them.
      cell(top, p.RowHeight, c, ShownCell(s, v), v.Kind != CellKind::Text || rightAligned(c), kInk, paper);
    }
  }
  // Where the rows go on beyond the panel, a thin bar says how far down this is.
  if (p.TotalRows > p.VisibleRows && p.VisibleRows > 0) {
    const int trackTop = p.RowsTop;
    const int trackHeight = p.VisibleRows * p.RowHeight;
    const int barTop = trackTop + trackHeight * p.FirstRow / p.TotalRows;
    const int barHeight = std::max(2 * u, trackHeight * p.VisibleRows / p.TotalRows);
    FillRect(g, width - 2 * u, barTop, width, barTop + barHeight, kEdge);
  }

  FillRect(g, 1, buttonsTop, width, buttonsTop + 1, kEdge);
  p.Buttons.clear();
  if (p.Prompting) {
    const std::u16string label = p.ConfirmReplace ? u"Replace? Enter: " : u"Save as: ";
    const int y = buttonsTop + (kButtonBand * u - FontCellHeight(text)) / 2;
    DrawTextOpaque(g, text, pad, y, label, kFaint, kPaper);
    const int x = pad + TextWidth(text, label);
    // The end of the name stays in sight, with the cursor after it.
    std::u16string name = p.Prompt;
    const int room = width - x - pad - 2 * u;
    while (!name.empty() && TextWidth(text, name) > room) name.erase(0, 1);
    DrawTextOpaque(g, text, x, y, name, kInk, kPaper);
    const int cursor = x + TextWidth(text, name);
    FillRect(g, cursor, y, cursor + std::max(1, u), y + FontCellHeight(text), kInk);
    return out;
  }
  int x = pad;
  for (PanelButton b : ButtonsOf(p.Page)) {
    const std::u16string label = ButtonText(b);
    const int w = TextWidth(text, label) + 6 * u;
    if (x + w > width - pad) break;
    const LayoutRect r{x, buttonsTop + 2 * u, x + w, height - 2 * u};
    FillRect(g, r.Left, r.Top, r.Right, r.Bottom, kEdge);
    FillRect(g, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, kButtonPaper);
    DrawTextOpaque(g, text, r.Left + 3 * u, r.Top + (r.Bottom - r.Top - FontCellHeight(text)) / 2, label, kInk,
                   kButtonPaper);
    p.Buttons.push_back({r, b});
    x += w + 3 * u;
  }
  return out;
}

PanelHit HitPanel(const PanelState& p, int x, int y) {
  auto inside = [x, y](const LayoutRect& r) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; };
  for (int i = 0; i < kDeskPageCount; ++i) {
    if (inside(p.Tabs[i])) return {.Kind = PanelHit::What::Tab, .Index = i, .Button = PanelButton::Copy};
  }
  for (const PanelButtonPlace& b : p.Buttons) {
    if (inside(b.Rect)) return {.Kind = PanelHit::What::Button, .Index = 0, .Button = b.Button};
  }
  if (y >= p.RowsTop && p.RowHeight > 0) {
    const int r = (y - p.RowsTop) / p.RowHeight;
    if (r < p.VisibleRows && p.FirstRow + r < p.TotalRows) {
      return {.Kind = PanelHit::What::Row, .Index = p.FirstRow + r, .Button = PanelButton::Copy};
    }
  }
  return {};
}

void ScrollPanel(PanelState& p, int rows) {
  const int last = std::max(0, p.TotalRows - p.VisibleRows);
  const int first = std::clamp(p.FirstRow + rows, 0, last);
  // At the end the panel follows new lines again.
  p.Scroll = first >= last ? -1 : first;
}

void PagePanel(PanelState& p, int pages) { ScrollPanel(p, pages * std::max(1, p.VisibleRows - 1)); }

void PanelHome(PanelState& p, bool end) { p.Scroll = end ? -1 : 0; }

LayoutRect PanelTabRect(int orientation, int scale) {
  const LayoutGeometry& g = LayoutTable[std::clamp(orientation, 0, kOrientationCount - 1)];
  const AreaSize& area = SkinArea[std::clamp(orientation, 0, kOrientationCount - 1)];
  const int top = g.DisplayRect.Bottom + 3;
  return {(area.Width - 31) * scale, top * scale, (area.Width - 4) * scale, (top + 9) * scale};
}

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
    const std::u16string label = p.Open ? u"\u25C2 F2" : u"F2 \u25B8";
    DrawTextOpaque(*tab, *p.TextFont, (w - TextWidth(*p.TextFont, label)) / 2, (h - FontCellHeight(*p.TextFont)) / 2,
                   label, kTabInk, kTabPaper);
  }
  p.Tab = std::move(tab);
  p.TabOpen = p.Open;
  p.TabOrientation = orientation;
  p.TabScale = scale;
  return p.Tab.get();
}

SurfaceHandle WindowPicture(CalculatorView& view, PanelState& p, const CalcState& s) {
  if (!view.Target) return nullptr;
  if (view.Resources.Invalidated) PaintWindow(view);
  const Surface& picture = *view.Target;
  const int scale = view.Resources.Screen.ScaleFactor;
  const int orientation = view.Resources.Screen.Orientation;
  const int width = SurfaceWidth(picture);
  const int height = SurfaceHeight(picture);
  const int panel = p.Open ? kPanelBaseWidth * scale : 0;
  SurfaceHandle out = CreateSurface(width + panel, height);
  if (!out) return nullptr;
  CopyRect(picture, 0, 0, width, height, *out, 0, 0);
  if (const Surface* tab = PanelTab(p, orientation, scale)) {
    const LayoutRect r = PanelTabRect(orientation, scale);
    CopyRect(*tab, 0, 0, SurfaceWidth(*tab), SurfaceHeight(*tab), *out, r.Left, r.Top);
  }
  if (panel > 0) {
    if (SurfaceHandle drawn = DrawPanel(p, s, panel, height, scale)) CopyRect(*drawn, 0, 0, panel, height, *out, width, 0);
  }
  return out;
}
