// The panel beside the calculator's picture: four pages (tape, schedule, cash flows,
// registers) drawn from the desk's tables with our own drawing layer and fonts, at the
// window's scale; the tab at the picture's edge that opens and closes it; what a click in
// it reaches.
#pragma once

#include <string>
#include <vector>

#include "calculator/calc_state.h"
#include "desk/tables.h"
#include "layout/screen_layout.h"
#include "platform/drawing.h"
#include "platform/fonts.h"
#include "ui/panel_layout.h"

// The panel's width beside a picture of the same scale, in base units.
constexpr int kPanelBaseWidth = 256;

struct PanelState {
  bool Open = false;
  DeskPage Page = DeskPage::Tape;
  int Scroll = -1;             // the first row shown; -1 keeps the last rows in sight
  int ScrollX = 0;             // pixels the columns are moved left, where they are wider than the panel
  int Selected = -1;           // the row chosen: a flow, a statistics point, a schedule period
  bool Charts[kDeskPageCount] = {};  // each page's chart shown above its rows
  std::string Status;          // one line for the user: a confirmation or a failure
  bool StatusIsError = false;
  // The schedule's settings (kept beside the state file).
  ScheduleOptions Schedule;
  // What the panel's bottom line asks for, typed there: the file name for Ctrl+S (CSV) or
  // Ctrl+P (PDF), or the first payment's date.
  enum class Asking { CsvFile, PdfFile, FirstDate };
  bool Prompting = false;
  Asking Asks = Asking::CsvFile;
  std::u16string Prompt;
  bool ConfirmReplace = false;  // the file exists: a second Enter replaces it

  // Kept from the last drawing: fonts for its scale, and where things went, for clicks.
  int FontScale = 0;
  FontHandle TextFont;
  FontHandle TabFont;
  PanelLayout Layout;
  // The tab's picture, kept while it looks the same (opened or closed, turned, zoomed).
  SurfaceHandle Tab;
  bool TabOpen = false;
  int TabOrientation = -1;
  int TabScale = 0;
};

// The panel's picture, width × height device pixels at `scale`, for the page shown.
SurfaceHandle DrawPanel(PanelState& p, const CalcState& s, int width, int height, int scale);

struct PanelHit {
  enum class What { Nothing, Tab, Row, Button } Kind = What::Nothing;
  int Index = 0;                          // the tab's page, or the table row
  PanelButton Button = PanelButton::Copy;
};
// What the last drawn panel has at (x, y), in panel pixels.
PanelHit HitPanel(const PanelState& p, int x, int y);

// Scrolls by `rows` (negative: up) within the last drawn table.
void ScrollPanel(PanelState& p, int rows);
// Scrolls the columns sideways by `steps` (negative: left), where they are wider than the panel.
void ScrollPanelSideways(PanelState& p, int steps);
// A page of rows up or down, and the first or the last row.
void PagePanel(PanelState& p, int pages);
void PanelHome(PanelState& p, bool end);

// The small tab at the picture's right edge, under the display, in picture pixels, and its
// picture: "F2 ▸" to open, "◂ F2" to close, drawn when it changes; null if memory runs out.
LayoutRect PanelTabRect(int orientation, int scale);
const Surface* PanelTab(PanelState& p, int orientation, int scale);

struct CalculatorView;
// What the window shows at the picture's own size: the picture with the tab, and the panel
// beside it when p.Open (kalvex-keys --screenshot, --panel PAGE). Null if memory runs out.
SurfaceHandle WindowPicture(CalculatorView& view, PanelState& p, const CalcState& s);
