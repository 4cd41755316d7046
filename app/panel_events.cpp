// The panel's events: opening and closing it, its pages, scrolling, the flows edited from
// it, the schedule's settings, and carrying its tables out (the clipboard, a CSV or PDF
// file, the printer, a pasted column of flows).
//
// The keyboard stays the calculator's: every key it types acts on the calculator as
// before. The panel takes only what the calculator has no use for (PgUp, PgDn, Home, End,
// the Up and Down arrows, the wheel, F2 and the Ctrl+Shift shortcuts), and, while Ctrl+S
// asks for a file name, the typed characters, Enter, Backspace and Esc.
#include <cstdlib>
#include <string>

#include "app/window_events.h"
#include "calculator/text.h"
#include "desk/tables.h"
#include "keypad/flow_edits.h"
#include "keypad/pasted_column.h"
#include "keypad/pasted_number.h"
#include "keypad/queries.h"
#include "platform/file_system.h"
#include "platform/print_job.h"
#include "ui/print_pdf.h"

namespace {

// Where a saved table goes unless the user says otherwise: the documents folder the desktop
// names, else ~/Documents, else the home folder.
std::string DefaultFolder() {
  const std::string docs = DocumentsDirectory();
  return docs.empty() ? std::string(".") : docs;
}

// The name as the prompt shows it: the home folder as "~".
std::u16string Shown(const std::string& path) {
  const std::string home = HomeDirectory();
  if (!home.empty() && path.rfind(home + "/", 0) == 0) return FromUtf8("~" + path.substr(home.size()));
  return FromUtf8(path);
}


std::string PageWord(DeskPage page) { return std::string(PageSpec(page).Word); }

void Show(Application& app) { PresentWindow(app); }

void OpenPanel(Application& app, bool open) {
  if (app.Panel.Open == open) return;
  app.Panel.Open = open;
  if (!open) app.Panel.Prompting = false;
  ResizeWindowFor(app, app.Placement.Scale);
  RememberWindow(app);
}

void ShowPage(Application& app, DeskPage page) {
  app.Panel.Page = page;
  // The tape and the points are read from their newest line; the other pages from their top.
  app.Panel.Scroll = page == DeskPage::Tape || page == DeskPage::Statistics ? -1 : 0;
  app.Panel.ScrollX = 0;
  app.Panel.Selected = -1;
  app.Panel.Status.clear();
  RememberWindow(app);
}

// The value on the calculator's line goes into the chosen flow, as STO CF n or Nj would.
void StoreIntoFlow(Application& app, bool count) {
  const int row = app.Panel.Selected;
  if (row < 0 || row > LastListedFlow(app.State)) {
    SayInPanel(app, "choose a flow first: click its row", true);
    return;
  }
  app.Session.Edit((count ? "x \u2192 N" : "x \u2192 CF") + std::to_string(row), [row, count](CalcState& s) {
    if (count) {
      StoreFlowCountAt(s, row);
    } else {
      StoreFlowAmountAt(s, row);
    }
  });
  if (ShowsError(app.State)) {
    SayInPanel(app, "CF" + std::to_string(row) + ": " + ToUtf8(Displayed(app.State).Line), true);
  } else {
    SayInPanel(app, (count ? "N" : "CF") + std::to_string(row) + " changed as STO CF would; Ctrl+Z undoes");
  }
}

// The statistics page's Σ− of the point chosen, as the key would take it out.
void RemoveChosenPoint(Application& app) {
  const int entry = StatEntryOfRow(app.State, app.Panel.Selected);
  if (entry < 0) {
    SayInPanel(app, "choose a point first: click its row", true);
    return;
  }
  std::string refusal;
  app.Session.Edit("\u03A3\u2212", [entry, &refusal](CalcState& s) { refusal = RemoveListedPoint(s, static_cast<size_t>(entry)); });
  if (!refusal.empty()) {
    SayInPanel(app, refusal, true);
    return;
  }
  app.Panel.Selected = -1;
  app.Panel.Scroll = -1;
  SayInPanel(app, "entry " + std::to_string(entry + 1) + " taken out with \u03A3\u2212; Ctrl+Z undoes");
}

void ToggleChart(Application& app) {
  bool& on = app.Panel.Charts[static_cast<int>(app.Panel.Page)];
  on = !on;
  SayInPanel(app, on ? "the chart is shown above the rows" : "the chart is hidden");
}

// The rows a click or the arrows may choose on each page.
int LastChoosableRow(const Application& app) {
  switch (app.Panel.Page) {
    case DeskPage::Flows: return LastListedFlow(app.State);
    case DeskPage::Statistics: return static_cast<int>(app.State.Points.Size()) - 1;
    case DeskPage::Schedule: return app.Panel.Layout.TotalRows - 1;
    default: return -1;
  }
}

using Asking = PanelState::Asking;

const char* ExtensionOf(Asking asks) { return asks == Asking::PdfFile ? ".pdf" : ".csv"; }

void StartPrompt(Application& app, Asking asks) {
  PanelState& p = app.Panel;
  p.Prompting = true;
  p.Asks = asks;
  p.ConfirmReplace = false;
  if (asks == Asking::FirstDate) {
    p.Prompt = p.Schedule.FirstDate ? FromUtf8(IsoDateText(*p.Schedule.FirstDate)) : u"";
    SayInPanel(app, "the first payment's date, as 2025-01-31: Enter sets it, Enter on nothing takes the dates "
                    "away, Esc cancels");
    return;
  }
  p.Prompt = Shown(DefaultFolder() + "/kalvex-" + std::string(DeskPageName(p.Page)) + ExtensionOf(asks));
  SayInPanel(app, std::string("name the ") + (asks == Asking::PdfFile ? "PDF" : "CSV") +
                      " file: Enter saves, Esc cancels");
}

void SetFirstDate(Application& app) {
  PanelState& p = app.Panel;
  const std::string typed = ToUtf8(p.Prompt);
  if (typed.empty()) {
    p.Schedule.FirstDate.reset();
    p.Prompting = false;
    SayInPanel(app, "the schedule has no dates now");
    return;
  }
  const std::optional<CalendarDate> date = ParseIsoDate(typed);
  if (!date) {
    SayInPanel(app, "not a date: " + typed + " (year-month-day, as 2025-01-31, from " + std::to_string(kFirstDateYear) +
                        " to " + std::to_string(kLastDateYear) + ")",
               true);
    return;
  }
  p.Schedule.FirstDate = date;
  p.Prompting = false;
  SayInPanel(app, "first payment on " + ShownCellText(app.State, {.Kind = CellKind::Date,
                                                                  .Number = static_cast<double>(DayNumber(*date)),
                                                                  .Text = {}}) +
                      ": each row has its date");
}

// The file the prompt names, once the user agreed to replace one that is there; empty
// while waiting for that, or when it cannot be written.
std::string ChosenFile(Application& app) {
  const std::string typed = ToUtf8(app.Panel.Prompt);
  if (typed.empty()) {
    SayInPanel(app, "no file name", true);
    return {};
  }
  const std::string path = CsvPathFor(typed, HomeDirectory(), DefaultFolder(), ExtensionOf(app.Panel.Asks));
  switch (KindOf(path)) {
    case PathKind::Other:
      SayInPanel(app, "not saved: " + typed + " is a folder or no regular file", true);
      app.Panel.ConfirmReplace = false;
      return {};
    case PathKind::Regular:
      if (!app.Panel.ConfirmReplace) {
        app.Panel.ConfirmReplace = true;
        SayInPanel(app, typed + " exists: Enter replaces it, Esc keeps it", true);
        return {};
      }
      break;
    case PathKind::Missing:
      break;
  }
  return path;
}

void SavePrompted(Application& app) {
  if (app.Panel.Asks == Asking::FirstDate) {
    SetFirstDate(app);
    return;
  }
  const std::string path = ChosenFile(app);
  if (path.empty()) return;
  const DeskPage page = app.Panel.Page;
  std::vector<uint8_t> bytes;
  std::string why;
  std::string what;
  if (app.Panel.Asks == Asking::PdfFile) {
    if (!PagePdf(app.State, page, app.Panel.Schedule, bytes, why, app.Panel.Charts[static_cast<int>(page)])) {
      SayInPanel(app, "no PDF made: " + why, true);
      app.Panel.ConfirmReplace = false;
      return;
    }
    what = "saved " + PageWord(page) + " as PDF: ";
  } else {
    const Table t = PageTable(app.State, page, app.Panel.Schedule);
    const std::string csv = ToCsv(t);
    bytes.assign(csv.begin(), csv.end());
    what = "saved " + PageWord(page) + " (" + std::to_string(t.Rows.size()) + " rows) as ";
  }
  if (!WriteFileAtomically(path, bytes.data(), bytes.size(), &why, FileAccess::AsUsual)) {
    SayInPanel(app, "not saved: " + why, true);
    app.Panel.ConfirmReplace = false;
    return;
  }
  app.Panel.Prompting = false;
  app.Panel.ConfirmReplace = false;
  SayInPanel(app, what + ToUtf8(Shown(path)));
}

// The buttons that change how the schedule is laid out.
void ToggleSchedule(Application& app, PanelButton button) {
  ScheduleOptions& o = app.Panel.Schedule;
  switch (button) {
    case PanelButton::YearView:
      o.YearView = !o.YearView;
      app.Panel.Scroll = 0;
      SayInPanel(app, o.YearView ? "one row per year (F3 for every period)" : "one row per period");
      return;
    case PanelButton::CloseBalance:
      o.CloseBalance = !o.CloseBalance;
      SayInPanel(app, o.CloseBalance ? "the last payment closes the balance to 0" : "the schedule ends as AMORT's does");
      return;
    case PanelButton::CalendarYears:
      o.Years = o.Years == ScheduleYears::Calendar ? ScheduleYears::Loan : ScheduleYears::Calendar;
      SayInPanel(app, o.Years == ScheduleYears::Calendar ? "year rows by calendar year" : "year rows by loan year");
      return;
    default:
      return;
  }
}

bool PromptKey(Application& app, const WindowEvent& event) {
  PanelState& p = app.Panel;
  switch (event.Key) {
    case WindowKey::Enter:
      SavePrompted(app);
      return true;
    case WindowKey::Escape:
      p.Prompting = false;
      SayInPanel(app, p.Asks == Asking::FirstDate ? "the dates are as they were" : "not saved");
      return true;
    case WindowKey::Backspace:
      if (!p.Prompt.empty()) p.Prompt.pop_back();
      p.ConfirmReplace = false;
      return true;
    case WindowKey::Space:
      p.Prompt.push_back(u' ');
      p.ConfirmReplace = false;
      return true;
    case WindowKey::None:
      break;
    default:
      return true;  // the calculator's keys wait while the name is asked for
  }
  const char32_t c = event.Character;
  if (c < 0x20 || c == 0x7F || c == u' ' || p.Prompt.size() >= 1024) return true;
  if (c > 0xFFFF) {
    p.Prompt.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    p.Prompt.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  } else {
    p.Prompt.push_back(static_cast<char16_t>(c));
  }
  p.ConfirmReplace = false;
  return true;
}

}  // namespace

void OnPanelToggle(Application& app, const WindowEvent&) {
  OpenPanel(app, !app.Panel.Open);
  Show(app);
}

void OnPanelClick(Application& app, int x, int y) {
  const PanelHit hit = HitPanel(app.Panel, x, y);
  switch (hit.Kind) {
    case PanelHit::What::Tab:
      app.Panel.Prompting = false;
      ShowPage(app, static_cast<DeskPage>(hit.Index));
      break;
    case PanelHit::What::Row:
      if (hit.Index <= LastChoosableRow(app)) {
        app.Panel.Selected = hit.Index;
        app.Panel.Status.clear();
      }
      break;
    case PanelHit::What::Button:
      switch (hit.Button) {
        case PanelButton::Copy: OnCopyTable(app, {}); return;
        case PanelButton::Save: OnSaveTable(app, {}); return;
        case PanelButton::ClearTape: OnClearTape(app, {}); return;
        case PanelButton::StoreAmount: StoreIntoFlow(app, false); break;
        case PanelButton::StoreCount: StoreIntoFlow(app, true); break;
        case PanelButton::Pdf: OnSavePdf(app, {}); return;
        case PanelButton::Print: OnPrintPage(app, {}); return;
        case PanelButton::FirstDate: StartPrompt(app, Asking::FirstDate); break;
        case PanelButton::YearView:
        case PanelButton::CloseBalance:
        case PanelButton::CalendarYears: ToggleSchedule(app, hit.Button); break;
        case PanelButton::Chart: ToggleChart(app); break;
        case PanelButton::RemovePoint: RemoveChosenPoint(app); break;
      }
      break;
    case PanelHit::What::Nothing:
      break;
  }
  Show(app);
}

void OnWheel(Application& app, const WindowEvent& event) {
  if (!app.Panel.Open) return;
  if (event.Y != 0) ScrollPanel(app.Panel, -3 * event.Y);
  if (event.X != 0) ScrollPanelSideways(app.Panel, event.X);
  Show(app);
}

void OnPanelPage(Application& app, const WindowEvent& event) {
  int page = event.X;
  if (page < 0) {
    // From the page shown, round the four; a closed panel opens at the page it was left at.
    const int shown = static_cast<int>(app.Panel.Page);
    page = app.Panel.Open ? (shown + event.Y + kDeskPageCount) % kDeskPageCount : shown;
  }
  if (page >= kDeskPageCount) return;
  app.Panel.Prompting = false;
  OpenPanel(app, true);
  ShowPage(app, static_cast<DeskPage>(page));
  Show(app);
}

bool PanelTakesKey(Application& app, const WindowEvent& event) {
  if (!app.Panel.Open) return false;
  PanelState& p = app.Panel;
  if (p.Prompting) {
    PromptKey(app, event);
    Show(app);
    return true;
  }
  switch (event.Key) {
    case WindowKey::PageUp: PagePanel(p, -1); break;
    case WindowKey::PageDown: PagePanel(p, 1); break;
    case WindowKey::Home: PanelHome(p, false); break;
    case WindowKey::End: PanelHome(p, true); break;
    case WindowKey::Left: ScrollPanelSideways(p, -1); break;
    case WindowKey::Right: ScrollPanelSideways(p, 1); break;
    case WindowKey::Up:
    case WindowKey::Down: {
      const int step = event.Key == WindowKey::Up ? -1 : 1;
      if ((p.Page == DeskPage::Flows || p.Page == DeskPage::Statistics) && LastChoosableRow(app) >= 0) {
        // On the cash-flow and statistics pages the arrows choose the row, and keep it in sight.
        const int last = LastChoosableRow(app);
        p.Selected = std::clamp(p.Selected < 0 ? 0 : p.Selected + step, 0, last);
        const PanelLayout& l = p.Layout;
        if (p.Selected < l.FirstRow) ScrollPanel(p, p.Selected - l.FirstRow);
        if (p.Selected >= l.FirstRow + l.VisibleRows) ScrollPanel(p, p.Selected - l.FirstRow - l.VisibleRows + 1);
      } else {
        ScrollPanel(p, step);
      }
      break;
    }
    default:
      return false;
  }
  Show(app);
  return true;
}

void OnCopyTable(Application& app, const WindowEvent&) {
  const Table t = PageTable(app.State, app.Panel.Page);
  WriteClipboard(ToTsv(t));
  SayInPanel(app, "copied " + PageWord(app.Panel.Page) + " (" + std::to_string(t.Rows.size()) + " rows) as TSV");
  Show(app);
}

void OnSaveTable(Application& app, const WindowEvent&) {
  if (app.Panel.Prompting && app.Panel.Asks == Asking::CsvFile) {
    SavePrompted(app);  // Ctrl+S again: as Enter
  } else {
    OpenPanel(app, true);
    StartPrompt(app, Asking::CsvFile);
  }
  Show(app);
}

void OnSavePdf(Application& app, const WindowEvent&) {
  if (app.Panel.Prompting && app.Panel.Asks == Asking::PdfFile) {
    SavePrompted(app);  // Ctrl+P again: as Enter
  } else {
    OpenPanel(app, true);
    StartPrompt(app, Asking::PdfFile);
  }
  Show(app);
}

void OnPrintPage(Application& app, const WindowEvent&) {
  OpenPanel(app, true);
  app.Panel.Prompting = false;
  const DeskPage page = app.Panel.Page;
  std::vector<uint8_t> pdf;
  std::string why;
  if (!PagePdf(app.State, page, app.Panel.Schedule, pdf, why, app.Panel.Charts[static_cast<int>(page)])) {
    SayInPanel(app, "not printed: " + why, true);
  } else {
    const PrintOutcome printed = PrintPdf(pdf, PrintTitle(page));
    SayInPanel(app, printed.Message, !printed.Sent);
  }
  Show(app);
}

void OnYearView(Application& app, const WindowEvent&) {
  app.Panel.Prompting = false;
  if (!app.Panel.Open || app.Panel.Page != DeskPage::Schedule) {
    OpenPanel(app, true);
    ShowPage(app, DeskPage::Schedule);
  }
  ToggleSchedule(app, PanelButton::YearView);
  Show(app);
}

void OnPasteFlows(Application& app, const WindowEvent&) {
  if (app.StylusDown) return;
  const bool points = app.Panel.Open && app.Panel.Page == DeskPage::Statistics;
  if (!points && (!app.Panel.Open || app.Panel.Page != DeskPage::Flows)) {
    // Pasting many flows unseen would surprise: the page comes first.
    OpenPanel(app, true);
    ShowPage(app, DeskPage::Flows);
    SayInPanel(app, "this is the cash-flow page: Ctrl+Shift+V here appends a pasted column as flows");
    Show(app);
    return;
  }
  const ClipboardContent clipboard = ReadClipboard(kPastedColumnLimit);
  PastedFlowsOutcome pasted;
  if (clipboard.What == ClipboardRead::TooLong) {
    pasted.Message = kPastedColumnTooLong;
  } else if (clipboard.What == ClipboardRead::NotText) {
    pasted.Message = ToUtf8(kPasteNotText);
  } else {
    pasted = points ? app.Session.PastePoints(clipboard.Bytes) : app.Session.PasteFlows(clipboard.Bytes);
  }
  if (pasted.Done) {
    app.Panel.Selected = -1;
    app.Panel.Scroll = points ? -1 : 0;
    SayInPanel(app, pasted.Message + (pasted.Partly ? "" : "; Ctrl+Z undoes"), pasted.Partly);
  } else {
    SayInPanel(app, pasted.Message, true);
  }
  Show(app);
}

void OnClearTape(Application& app, const WindowEvent&) {
  const size_t lines = TapeLineCount(app.State);
  if (!app.Session.ClearTape()) {
    SayInPanel(app, "the tape is empty");
  } else {
    SayInPanel(app, "tape cleared (" + std::to_string(lines) + " lines): Ctrl+Z brings it back");
  }
  Show(app);
}

std::string CsvPathFor(const std::string& typed, const std::string& home, const std::string& folder,
                       const std::string& extension) {
  std::string path;
  if (!home.empty() && (typed == "~" || typed.rfind("~/", 0) == 0)) {
    path = home + typed.substr(1);
  } else if (!typed.empty() && typed[0] == '/') {
    path = typed;
  } else {
    path = folder + "/" + typed;
  }
  // A name without an extension is the kind of file the prompt asked for: "budget" is
  // budget.csv, as the desktop's save boxes would make it.
  const size_t name = path.find_last_of('/') + 1;
  if (typed != "~" && name < path.size() && path.find('.', name + 1) == std::string::npos) path += extension;
  return path;
}

void SayInPanel(Application& app, std::string text, bool error) {
  app.Panel.Status = std::move(text);
  app.Panel.StatusIsError = error;
}
