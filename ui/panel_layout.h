// The panel's pages and where everything on a page goes, apart from painting it: one table
// of what each page is (its tab, its word in messages, its buttons, its hint), and the
// layout of a page for a size, measured with the panel's font but drawing nothing, so that
// what fits, wraps and scrolls can be checked without a picture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "desk/tables.h"
#include "layout/screen_layout.h"

enum class PanelButton {
  Copy, Save, ClearTape, StoreAmount, StoreCount,
  Pdf, Print,  // the page as a PDF file, or printed
  // The schedule's settings: one row per year, the balance closed, the first payment's date,
  // calendar years. The toggles look pressed while on.
  YearView, CloseBalance, FirstDate, CalendarYears,
  Chart,        // the page's chart shown above its rows (a toggle)
  RemovePoint,  // Σ− of the statistics point chosen
  // The jobs page: work in the chosen job, a new one (from the defaults or a copy of the
  // current one), rename or delete the chosen one, and take the last delete back.
  OpenJob, NewJob, CopyJob, RenameJob, DeleteJob, UndoDelete,
};

// One row per page.
struct PanelPageSpec {
  DeskPage Page;
  std::u16string_view Title;         // on its tab
  std::u16string_view ShortTitle;    // ... where the panel is too narrow for every title whole
  std::string_view Word;             // in the panel's confirmations: "copied the schedule"
  bool WordsAmongFigures;            // a text cell after the first column lines up with the figures
  std::vector<PanelButton> Buttons;  // along the bottom band
  std::u16string_view Hint;          // the status line when nothing happened and no note
  std::u16string_view SelectedHint;  // ... while a row is chosen (the cash-flow page), else empty
};
const PanelPageSpec& PageSpec(DeskPage page);
// The pages that draw a chart above their rows when asked: the schedule's balance, the
// cash flows' NPV profile, the statistics points.
bool PageHasChart(DeskPage page);
std::u16string ButtonText(PanelButton b);
// Whether a toggle button is on for these settings (false for the others).
bool ButtonOn(PanelButton b, const ScheduleOptions& schedule, bool chart = false);
// A column's name as its header shows it.
std::u16string ColumnTitle(const std::string& name);

struct PanelButtonPlace {
  LayoutRect Rect;  // panel pixels
  PanelButton Button;
  bool On = false;  // a toggle that is on
};

// What the layout needs of the panel's state.
struct PanelView {
  DeskPage Page = DeskPage::Tape;
  int Scroll = -1;        // the first row asked for; -1 keeps the last rows in sight
  int ScrollX = 0;        // pixels the columns are moved left, where they are wider than the panel
  bool Prompting = false; // the bottom band asks for a file name instead of showing buttons
  std::u16string Status;  // the status line's text (a confirmation, a failure, a note or a hint)
  ScheduleOptions Schedule;  // which toggles are on
  bool Chart = false;        // the page's chart is shown above its rows
};

struct PanelLayout {
  int Width = 0;
  int Height = 0;
  LayoutRect Tabs[kDeskPageCount] = {};
  bool ShortTabTitles = false;  // the tabs say their short titles (TabTitle)
  // The status text wrapped onto as many lines as it takes: never cut.
  int StatusTop = 0;
  int LineHeight = 1;
  std::vector<std::u16string> StatusLines;
  // The table: each column as wide as its widest cell or title; where all of them are wider
  // than the panel, they scroll sideways (ScrollX).
  int HeaderTop = 0;
  int HeaderHeight = 0;
  std::vector<int> ColumnLeft;    // panel pixels, ScrollX applied
  std::vector<int> ColumnWidth;
  std::vector<bool> RightAligned; // figures columns
  int TableLeft = 0;              // the visible part of the table, in panel pixels
  int TableRight = 0;
  int TableWidth = 0;             // all columns, unscrolled
  int ScrollX = 0;                // as clamped
  int RowsTop = 0;
  int RowHeight = 1;
  int FirstRow = 0;
  int VisibleRows = 0;
  int TotalRows = 0;
  // The chart above the rows, where the page shows one; empty otherwise.
  LayoutRect ChartRect{};
  int ButtonsTop = 0;     // the bottom band: one row of buttons or more, wrapped to fit
  std::vector<PanelButtonPlace> Buttons;
};

// The texts of a table's cells as the panel shows them, row by row.
using ShownRows = std::vector<std::vector<std::u16string>>;

// Lays out the page for width × height pixels at `scale`: measure gives a text's width in
// the panel's font, lineHeight its line height. Nothing is cut: status lines wrap, columns
// take the width their texts need.
// What a page's tab says: its title, or where the tabs have no room for every title whole
// (the panel at 1x), its short title.
std::u16string_view TabTitle(const PanelLayout& l, DeskPage page);

PanelLayout LayOutPanel(const PanelView& view, const Table& table, const ShownRows& cells, int width, int height,
                        int scale, const std::function<int(std::u16string_view)>& measure, int lineHeight);

// The status text in lines of at most `width` pixels: broken at spaces, a word longer than a
// line (a file's path) broken where it must be.
std::vector<std::u16string> WrapText(std::u16string_view text, int width,
                                     const std::function<int(std::u16string_view)>& measure);
