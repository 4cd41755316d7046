// The panel beside the calculator's picture: its pages (tape, schedule, cash flows,
// registers, jobs) drawn from the desk's tables with our own drawing layer and fonts, at the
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
  // ... or a job's name (a new job, a copy, a new name).
  enum class Asking { CsvFile, PdfFile, FirstDate, JobName };
  bool Prompting = false;
  Asking Asks = Asking::CsvFile;
  std::u16string Prompt;
  bool ConfirmReplace = false;  // the file exists: a second Enter replaces it
  // The jobs page's rows, made by the program from its folders before each drawing.
  Table Jobs;

  // Kept from the last drawing: fonts for its scale, and where things went, for clicks.
  int FontScale = 0;
  FontHandle TextFont;
  FontHandle TabFont;
  PanelLayout Layout;
  // The chart drawn, in words (its title and summary), for whoever cannot see it; empty
  // while no chart is drawn.
  std::string ChartTitle;
  std::string ChartSummary;
  // The tab's picture, kept while it looks the same (opened or closed, turned, zoomed).
  SurfaceHandle Tab;
  bool TabOpen = false;
  int TabOrientation = -1;
  int TabScale = 0;
  // The P/YR tag's picture, kept while its text, turn and scale stay.
  SurfaceHandle Payments;
  std::u16string PaymentsText;
  int PaymentsOrientation = -1;
  int PaymentsScale = 0;
};

// The prompt's longest answer, in UTF-16 units.
constexpr size_t kPromptLimit = 1024;
// Typed or pasted text added to the prompt's answer: the first line of it, a tab as a
// space, other control characters left out, up to kPromptLimit. False (the answer as it
// was) for bytes that are not UTF-8.
bool AddToPrompt(std::u16string& prompt, std::string_view utf8);
// Backspace in the prompt: the last character, both halves of one outside the BMP.
void EraseFromPrompt(std::u16string& prompt);

// The table of the page shown: the jobs page's rows, or the state's table for the others.
Table PanelTable(const PanelState& p, const CalcState& s);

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

// P/YR in the case, under the display beside the BEGIN annunciator: the setting that
// changes every TVM answer without showing on the display line, in picture pixels, and its
// picture ("12 P/YR"), drawn when it changes; null if memory runs out.
LayoutRect PaymentsTagRect(int orientation, int scale);
const Surface* PaymentsTag(PanelState& p, const CalcState& s, int orientation, int scale);

struct CalculatorView;
// What the window shows at the picture's own size: the picture with the tab, and the panel
// beside it when p.Open (kalvex-keys --screenshot, --panel PAGE). Null if memory runs out.
SurfaceHandle WindowPicture(CalculatorView& view, PanelState& p, const CalcState& s);
