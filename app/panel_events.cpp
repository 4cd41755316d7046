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

#include "app/jobs.h"
#include "app/window_events.h"
#include "calculator/text.h"
#include "desk/tables.h"
#include "keypad/flow_edits.h"
#include "keypad/pasted_column.h"
#include "keypad/pasted_number.h"
#include "keypad/queries.h"
#include "platform/file_system.h"
#include "platform/print_job.h"
#include "text/utf8.h"
#include "ui/print_pdf.h"

namespace {

// Where a saved table goes unless the user says otherwise: the documents folder the desktop
// names, else ~/Documents, else the home folder.
std::string DefaultFolder() {
  // With no folder to name, the answer is the working directory. An empty string would turn folder
  // + "/" + name into a path at the root of the disk.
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

// Does nothing when the panel is already as asked, so callers can ask for it open without a
// needless resize. Closing also ends a prompt; otherwise it would still be waiting for keys when
// the panel is opened again.
void OpenPanel(Application& app, bool open) {
  if (app.Panel.Open == open) return;
  app.Panel.Open = open;
  if (!open) app.Panel.Prompting = false;
  ResizeWindowFor(app, app.Placement.Scale);
  RememberWindow(app);
}

// The jobs page's row of the job in `folder`, or -1.
int JobRowOf(const Application& app, const std::string& folder) {
  const JobEntry* job = FindJobByFolder(app.Jobs, folder);
  // Subtracting the pointers gives the row only because the entry found is an element of List.Jobs
  // itself; a lookup that returned a copy would break this.
  return job != nullptr ? static_cast<int>(job - app.Jobs.List.Jobs.data()) : -1;
}

// A folder that is not listed leaves the selection as it was.
void SelectJobRow(Application& app, const std::string& folder) {
  if (const int row = JobRowOf(app, folder); row >= 0) app.Panel.Selected = row;
}

// Scroll and selection are reset because a row number means something else on another page. The
// status line is cleared too, so a caller with something to say must say it after this call, as
// OnPasteFlows does.
void ShowPage(Application& app, DeskPage page) {
  app.Panel.Page = page;
  // The tape and the points are read from their newest line; the other pages from their top.
  app.Panel.Scroll = page == DeskPage::Tape || page == DeskPage::Statistics ? -1 : 0;
  app.Panel.ScrollX = 0;
  app.Panel.Selected = -1;
  app.Panel.Status.clear();
  // The jobs page opens on the job in use.
  if (page == DeskPage::Jobs) SelectJobRow(app, app.Jobs.List.Current);
  RememberWindow(app);
}

// The value on the calculator's line goes into the chosen flow, as STO CF n or Nj would.
void StoreIntoFlow(Application& app, bool count) {
  const int row = app.Panel.Selected;
  // The row is checked against the flows as they are now, since the list can have become shorter
  // after the row was chosen. The row number is the flow number: row 0 is CF0.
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
  // The store itself returns nothing here, so a refusal is found by looking at the calculator
  // afterwards; its error line is then repeated in the panel under the flow's name.
  if (ShowsError(app.State)) {
    SayInPanel(app, "CF" + std::to_string(row) + ": " + ToUtf8(Displayed(app.State).Line), true);
  } else {
    SayInPanel(app, (count ? "N" : "CF") + std::to_string(row) + " changed as STO CF would; Ctrl+Z undoes");
  }
}

// The statistics page's Σ− of the point chosen, as the key would take it out.
void RemoveChosenPoint(Application& app) {
  // Rows of the page are not taken to be entry numbers: the row is translated first, and a
  // negative answer means that no entry belongs to it, as when nothing is chosen.
  const int entry = StatEntryOfRow(app.State, app.Panel.Selected);
  if (entry < 0) {
    SayInPanel(app, "choose a point first: click its row", true);
    return;
  }
  std::string refusal;
  // The refusal is captured by reference and read on the next line, so this depends on Edit
  // running the function before it returns.
  app.Session.Edit("\u03A3\u2212", [entry, &refusal](CalcState& s) { refusal = RemoveListedPoint(s, static_cast<size_t>(entry)); });
  if (!refusal.empty()) {
    SayInPanel(app, refusal, true);
    return;
  }
  // After the removal the same row number would mean another point, so nothing stays chosen, and a
  // second press cannot take out a neighbour by accident.
  app.Panel.Selected = -1;
  app.Panel.Scroll = -1;
  // Entries count from 0 inside and from 1 for the user: entry 0 is announced as "entry 1".
  SayInPanel(app, "entry " + std::to_string(entry + 1) + " taken out with \u03A3\u2212; Ctrl+Z undoes");
}

// The flag is kept per page, so hiding the chart on one page leaves the others alone. SavePrompted
// and OnPrintPage hand the same flag to PagePdf, so paper follows what is chosen here.
void ToggleChart(Application& app) {
  bool& on = app.Panel.Charts[static_cast<int>(app.Panel.Page)];
  on = !on;
  SayInPanel(app, on ? "the chart is shown above the rows" : "the chart is hidden");
}

// The rows a click or the arrows may choose on each page.
int LastChoosableRow(const Application& app) {
  // The answer is -1 when there is nothing to choose, which refuses a click on any row and makes
  // the arrows scroll instead. Sizes are cast to int before 1 is taken off, so an empty list gives
  // -1 and not a huge unsigned number.
  switch (app.Panel.Page) {
    case DeskPage::Flows: return LastListedFlow(app.State);
    case DeskPage::Statistics: return static_cast<int>(app.State.Points.Size()) - 1;
    case DeskPage::Schedule: return app.Panel.Layout.TotalRows - 1;
    case DeskPage::Jobs: return static_cast<int>(app.Jobs.List.Jobs.size()) - 1;
    default: return -1;
  }
}

std::string JobNameOf(const Application& app, const std::string& folder) {
  const JobEntry* job = FindJobByFolder(app.Jobs, folder);
  return job != nullptr ? job->Name : std::string();
}


using Asking = PanelState::Asking;

// The date and job-name questions would get ".csv" here, but SavePrompted sends them elsewhere
// before a file name is ever completed.
const char* ExtensionOf(Asking asks) { return asks == Asking::PdfFile ? ".pdf" : ".csv"; }

// Starts a question in the panel; from then on PanelTakesKey sends the keys to PromptKey. An
// agreement to replace a file is dropped, as it belonged to an earlier question. For a job name,
// Naming and Renaming must be set before the call, because the text and the hint are chosen from
// them.
void StartPrompt(Application& app, Asking asks) {
  PanelState& p = app.Panel;
  p.Prompting = true;
  p.Asks = asks;
  p.ConfirmReplace = false;
  if (asks == Asking::JobName) {
    p.Prompt = app.Naming == Application::JobNaming::Rename ? FromUtf8(JobNameOf(app, app.Renaming)) : u"";
    SayInPanel(app, app.Naming == Application::JobNaming::Rename ? "the job's new name: Enter renames it, Esc keeps it"
                    : app.Naming == Application::JobNaming::Copy
                        ? "the copy's name: Enter makes it from the job in use, Esc cancels"
                        : "the new job's name: Enter makes it (at the defaults), Esc cancels");
    return;
  }
  if (asks == Asking::FirstDate) {
    // A date already set is offered in the year-month-day form that SetFirstDate reads, so Enter
    // at once keeps it.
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
  // An empty answer is a valid one here: it removes the dates. It has to be caught before parsing,
  // where it would count as a bad date.
  if (typed.empty()) {
    p.Schedule.FirstDate.reset();
    p.Prompting = false;
    SayInPanel(app, "the schedule has no dates now");
    return;
  }
  const std::optional<CalendarDate> date = ParseIsoDate(typed);
  if (!date) {
    // The prompt stays open with the text in it, so a slip can be corrected without typing the
    // whole date again. The date in force is untouched.
    SayInPanel(app, "not a date: " + typed + " (year-month-day, as 2025-01-31, from " + std::to_string(kFirstDateYear) +
                        " to " + std::to_string(kLastDateYear) + ")",
               true);
    return;
  }
  p.Schedule.FirstDate = date;
  p.Prompting = false;
  // The date goes through the table's own cell formatting, as a day number, so the message writes
  // it the way the rows do.
  SayInPanel(app, "first payment on " + ShownCellText(app.State, {.Kind = CellKind::Date,
                                                                  .Number = static_cast<double>(DayNumber(*date)),
                                                                  .Text = {}}) +
                      ": each row has its date");
}

// The job in the chosen row of the jobs page, or null.
const JobEntry* ChosenJob(const Application& app) {
  const int row = app.Panel.Selected;
  // The selection can outlive a change of the list, so it is checked against the present size. The
  // pointer returned is into the list and must not be used once jobs are added or removed.
  if (row < 0 || row >= static_cast<int>(app.Jobs.List.Jobs.size())) return nullptr;
  return &app.Jobs.List.Jobs[static_cast<size_t>(row)];
}

// Leaves the job in use for another; the picture and the title follow.
void OpenJob(Application& app, const std::string& folder) {
  // The delayed save is called off because SwitchJob saves the job being left itself; a timer
  // firing later would find another job in the calculator.
  StopWindowTimer(kSaveTimerId);
  app.SavePending = false;
  std::string why;
  if (!SwitchJob(app.Jobs, app.Session, app.Keeper, folder, &why)) {
    SayInPanel(app, why, true);
    return;
  }
  if (app.View) PaintWindow(*app.View);
  SelectJobRow(app, folder);
  // From here on the state, the keeper and the current job are those of the job just opened. What
  // the keeper had to say about its files is appended, and turns the whole message into an error.
  std::string said = "working in " + QuotedJobName(CurrentJob(app.Jobs).Name) + " (" + PaymentSettingsText(app.State) + ")";
  if (!app.Keeper.PanelMessage.empty()) said += "; " + app.Keeper.PanelMessage;
  SayInPanel(app, said, !app.Keeper.PanelMessage.empty());
  if (!app.Keeper.StartNotice.empty()) app.Session.ShowMessage(app.Keeper.StartNotice, KeySession::Message::Notice);
  UpdateTitle(app);
}

void StartNaming(Application& app, Application::JobNaming naming) {
  // Refused before the question is asked, so that nobody types a name that could not be written to
  // the index.
  if (!app.Jobs.Owner) {
    SayInPanel(app, "another calculator owns the jobs: this one only reads them", true);
    return;
  }
  app.Naming = naming;
  if (naming == Application::JobNaming::Rename) {
    const JobEntry* job = ChosenJob(app);
    // With no row chosen, the job in use is the one renamed. The folder is remembered rather than
    // the row, because it still identifies the job if the selection moves before Enter.
    app.Renaming = job != nullptr ? job->Folder : app.Jobs.List.Current;
  }
  StartPrompt(app, Asking::JobName);
}

// Finishes New, Copy and Rename. While a name is refused the prompt stays open with the reason
// shown, so the user can change it and press Enter again.
void NameJob(Application& app) {
  const std::string name = ToUtf8(app.Panel.Prompt);
  std::string why;
  if (app.Naming == Application::JobNaming::Rename) {
    if (!RenameJob(app.Jobs, app.Renaming, name, &why)) {
      SayInPanel(app, "not renamed: " + why, true);
      return;
    }
    app.Panel.Prompting = false;
    SayInPanel(app, "renamed " + QuotedJobName(name));
    // The job renamed may be the one in use, whose name the title can show.
    UpdateTitle(app);
    return;
  }
  std::string folder;
  if (!AddJob(app.Jobs, name, folder, &why)) {
    SayInPanel(app, "no job made: " + why, true);
    return;
  }
  app.Panel.Prompting = false;
  // The copy is written before OpenJob, while app.State still holds the job to be copied. After
  // the switch it would hold the new job's own values.
  if (app.Naming == Application::JobNaming::Copy &&
      !WriteJobFiles(JobFolderPath(app.Jobs, folder), app.State, app.Keeper.Schedule, &why)) {
    // The job is already in the index at this point, so a copy that cannot be written is taken out
    // again. The separate string keeps the clean-up from overwriting the reason in "why", which is
    // what the user needs to hear.
    std::string ignored;
    DeleteJob(app.Jobs, folder, &ignored);
    FinishDeletes(app.Jobs);
    SayInPanel(app, "no copy made: " + why, true);
    return;
  }
  const bool copy = app.Naming == Application::JobNaming::Copy;
  OpenJob(app, folder);
  // OpenJob can refuse and leave its reason in the status line. The message about the new job
  // replaces that line only when the switch really happened.
  if (CurrentJob(app.Jobs).Folder == folder) {
    SayInPanel(app, "working in " + QuotedJobName(name) + (copy ? ", a copy of the job left" : ", a new job at the defaults") +
                        " (Ctrl+J goes back)");
  }
}

void DeleteChosenJob(Application& app) {
  const JobEntry* job = ChosenJob(app);
  if (job == nullptr) {
    SayInPanel(app, "choose a job first: click its row", true);
    return;
  }
  // The name is copied first, because the entry that "job" points to leaves the list with the
  // deletion and the message still needs the name.
  const std::string name = job->Name;
  std::string why;
  if (!DeleteJob(app.Jobs, job->Folder, &why)) {
    SayInPanel(app, "not deleted: " + why, true);
    return;
  }
  // The rows below the deleted one move up, so the old selection would now point at a different
  // job.
  app.Panel.Selected = -1;
  SayInPanel(app, "deleted " + QuotedJobName(name) + ": Undo delete brings it back until the calculator closes");
  UpdateTitle(app);
}

void UndoDeleteJob(Application& app) {
  std::string name;
  std::string why;
  if (!UndoDelete(app.Jobs, name, &why)) {
    SayInPanel(app, why, true);
    return;
  }
  // UndoDelete gives back a name, not a row, so the job is looked up again; this finds the right
  // one because names are unique in the index.
  if (const JobEntry* job = FindJobByName(app.Jobs, name)) SelectJobRow(app, job->Folder);
  SayInPanel(app, QuotedJobName(name) + " is back");
  UpdateTitle(app);
}

// Ctrl+J and Open: the chosen job, else the one after the job in use.
void OpenChosenOrNextJob(Application& app, bool chosenOnly) {
  // The selection counts as a job only while the jobs page is in view. On another page the same
  // number is the row of a flow or a point.
  const JobEntry* chosen = app.Panel.Page == DeskPage::Jobs && app.Panel.Open ? ChosenJob(app) : nullptr;
  if (chosen != nullptr && chosen->Folder != app.Jobs.List.Current) {
    OpenJob(app, chosen->Folder);
    return;
  }
  if (chosenOnly) {
    // Choosing the job already in use is harmless and is said plainly; having chosen nothing is
    // shown as an error.
    SayInPanel(app, chosen != nullptr ? "this is the job in use" : "choose a job first: click its row", chosen == nullptr);
    return;
  }
  const std::vector<JobEntry>& jobs = app.Jobs.List.Jobs;
  // With a single job the step to the next one would lead back to itself, so the jobs page is
  // shown instead, where another can be made.
  if (jobs.size() < 2) {
    OpenPanel(app, true);
    ShowPage(app, DeskPage::Jobs);
    SayInPanel(app, "one job so far: New or Copy job makes another");
    return;
  }
  // The step wraps round: with three jobs and the last in use, (2 + 1) % 3 is 0, the first. A
  // current job that is not found gives -1, which is raised to 0 before it becomes unsigned.
  const size_t at = static_cast<size_t>(std::max(JobRowOf(app, app.Jobs.List.Current), 0));
  OpenJob(app, jobs[(at + 1) % jobs.size()].Folder);
}

void JobButton(Application& app, PanelButton button) {
  switch (button) {
    case PanelButton::OpenJob: OpenChosenOrNextJob(app, true); return;
    case PanelButton::NewJob: StartNaming(app, Application::JobNaming::New); return;
    case PanelButton::CopyJob: StartNaming(app, Application::JobNaming::Copy); return;
    case PanelButton::RenameJob: StartNaming(app, Application::JobNaming::Rename); return;
    case PanelButton::DeleteJob: DeleteChosenJob(app); return;
    case PanelButton::UndoDelete: UndoDeleteJob(app); return;
    default: return;
  }
}

// The file the prompt names, once the user agreed to replace one that is there; empty
// while waiting for that, or when it cannot be written.
std::string ChosenFile(Application& app) {
  // An empty result means that the prompt goes on: the reason is already in the status line, and
  // the caller just returns.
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
      // Replacing takes two Enters. The first sets the flag and returns nothing; the second finds
      // it set and goes through. Editing the name clears the flag in PromptKey and
      // PasteIntoPrompt, so the agreement holds for the very name that was shown.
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

// Acts on Enter for all the questions. Dates and job names are settled first, since what follows
// treats the prompt as a file name. The whole file is built in memory before anything is written,
// so a PDF that cannot be made leaves an existing file alone.
void SavePrompted(Application& app) {
  if (app.Panel.Asks == Asking::FirstDate) {
    SetFirstDate(app);
    return;
  }
  if (app.Panel.Asks == Asking::JobName) {
    NameJob(app);
    return;
  }
  const std::string path = ChosenFile(app);
  if (path.empty()) return;
  const DeskPage page = app.Panel.Page;
  std::vector<uint8_t> bytes;
  std::string why;
  std::string what;
  if (app.Panel.Asks == Asking::PdfFile) {
    if (!PagePdf(app.State, page, app.Panel.Schedule, bytes, &why, app.Panel.Charts[static_cast<int>(page)],
                 TitleJobName(app.Jobs))) {
      SayInPanel(app, "no PDF made: " + why, true);
      app.Panel.ConfirmReplace = false;
      return;
    }
    what = "saved " + PageWord(page) + " as PDF: ";
  } else {
    const Table t = PanelTable(app.Panel, app.State);
    const std::string csv = ToCsv(t);
    bytes.assign(csv.begin(), csv.end());
    what = "saved " + PageWord(page) + " (" + std::to_string(t.Rows.size()) + " rows) as ";
  }
  if (!WriteFileAtomically(path, bytes.data(), bytes.size(), &why, FileAccess::AsUsual)) {
    SayInPanel(app, "not saved: " + why, true);
    // The prompt stays open for another try, but the agreement to replace is withdrawn: the next
    // Enter looks at the path afresh.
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
      // A position among periods means nothing among years: a monthly loan of 30 years has 360
      // period rows but only about 30 year rows, so the page starts again from its top.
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

// Takes all keys while a question is open, so none reaches the calculator. Named keys are dealt
// with in the switch; WindowKey::None falls through to the typed character below it.
bool PromptKey(Application& app, const WindowEvent& event) {
  PanelState& p = app.Panel;
  switch (event.Key) {
    case WindowKey::Enter:
      SavePrompted(app);
      return true;
    case WindowKey::Escape:
      // Nothing has been applied before Enter, so closing the prompt is all that cancelling needs.
      p.Prompting = false;
      SayInPanel(app, p.Asks == Asking::FirstDate ? "the dates are as they were"
                      : p.Asks == Asking::JobName ? "the jobs are as they were"
                                                  : "not saved");
      return true;
    case WindowKey::Backspace:
      EraseFromPrompt(p.Prompt);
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
  // Adding it here as well would put two spaces into the name for one press.
  if (c == u' ') return true;  // the space came as its key, above
  std::string typed;
  AppendUtf8(typed, c);
  AddToPrompt(p.Prompt, typed);
  p.ConfirmReplace = false;
  return true;
}

}  // namespace

void OnPanelToggle(Application& app, const WindowEvent&) {
  OpenPanel(app, !app.Panel.Open);
  Show(app);
}

// Two kinds of call are mixed here: the On... handlers present the window themselves, so their
// cases return, while the helpers only change state and break to the Show at the end. A new button
// must follow whichever it calls.
void OnPanelClick(Application& app, int x, int y) {
  const PanelHit hit = HitPanel(app.Panel, x, y);
  switch (hit.Kind) {
    case PanelHit::What::Tab:
      // The question belonged to the page being left; a suggested file name, for one, carries that
      // page's name.
      app.Panel.Prompting = false;
      ShowPage(app, static_cast<DeskPage>(hit.Index));
      break;
    case PanelHit::What::Row:
      // Clicks on rows that cannot be chosen are ignored, and the message in the status line
      // stays.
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
        case PanelButton::OpenJob:
        case PanelButton::NewJob:
        case PanelButton::CopyJob:
        case PanelButton::RenameJob:
        case PanelButton::DeleteJob:
        case PanelButton::UndoDelete: JobButton(app, hit.Button); break;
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
  // Positive rows scroll down, so the sign is turned: a wheel step of 1 moves the page three rows
  // up.
  if (event.Y != 0) ScrollPanel(app.Panel, -3 * event.Y);
  if (event.X != 0) ScrollPanelSideways(app.Panel, event.X);
  Show(app);
}

// A non-negative X names the page itself; a negative X means a step of Y from the page shown.
// Adding kDeskPageCount before the remainder keeps a step back from page 0 from going negative: it
// lands on the last page.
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

// Returns true when the key was used up here and the calculator must not act on it. A prompt comes
// before everything else, so that PgUp or an arrow cannot move the page behind a question.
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
      if ((p.Page == DeskPage::Flows || p.Page == DeskPage::Statistics || p.Page == DeskPage::Jobs) &&
          LastChoosableRow(app) >= 0) {
        // On the cash-flow, statistics and jobs pages the arrows choose the row, and keep it in sight.
        const int last = LastChoosableRow(app);
        // The first press with nothing chosen selects row 0; later ones step and stop at the ends.
        // With a last row of 4, Down on row 4 gives 5 and is held at 4.
        p.Selected = std::clamp(p.Selected < 0 ? 0 : p.Selected + step, 0, last);
        const PanelLayout& l = p.Layout;
        if (p.Selected < l.FirstRow) ScrollPanel(p, p.Selected - l.FirstRow);
        // Scrolls just far enough to show the row at the bottom edge. With first row 10 and 8
        // visible, rows 10 to 17 are in sight; choosing 18 scrolls by 18 - 10 - 8 + 1 = 1.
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
  // Panel.Jobs holds what was last read into it, so the rows are read afresh before they are
  // copied.
  ReadJobsPage(app);
  const Table t = PanelTable(app.Panel, app.State);
  WriteClipboard(ToTsv(t));
  SayInPanel(app, "copied " + PageWord(app.Panel.Page) + " (" + std::to_string(t.Rows.size()) + " rows) as TSV");
  Show(app);
}

void OnSaveTable(Application& app, const WindowEvent&) {
  // A prompt open for something else does not count as the second press: it is replaced by the
  // question for a CSV name.
  if (app.Panel.Prompting && app.Panel.Asks == Asking::CsvFile) {
    SavePrompted(app);  // Ctrl+S again: as Enter
  } else {
    OpenPanel(app, true);
    StartPrompt(app, Asking::CsvFile);
  }
  Show(app);
}

void OnSavePdf(Application& app, const WindowEvent&) {
  if (app.Panel.Open && app.Panel.Page == DeskPage::Jobs) {
    SayInPanel(app, "the jobs page is not printed: open a job and print its pages");
    Show(app);
    return;
  }
  if (app.Panel.Prompting && app.Panel.Asks == Asking::PdfFile) {
    SavePrompted(app);  // Ctrl+P again: as Enter
  } else {
    OpenPanel(app, true);
    StartPrompt(app, Asking::PdfFile);
  }
  Show(app);
}

// Prints without asking for a name: the PDF is made in memory and handed over to the printer. The
// callback given to Send only posts an event; the outcome is collected in OnPrinted, so the
// callback itself never touches the panel.
void OnPrintPage(Application& app, const WindowEvent&) {
  if (app.Panel.Open && app.Panel.Page == DeskPage::Jobs) {
    SayInPanel(app, "the jobs page is not printed: open a job and print its pages");
    Show(app);
    return;
  }
  OpenPanel(app, true);
  app.Panel.Prompting = false;
  const DeskPage page = app.Panel.Page;
  std::vector<uint8_t> pdf;
  std::string why;
  if (!PagePdf(app.State, page, app.Panel.Schedule, pdf, &why, app.Panel.Charts[static_cast<int>(page)],
               TitleJobName(app.Jobs))) {
    SayInPanel(app, "not printed: " + why, true);
  } else if (app.Printer.Send(std::move(pdf), PrintTitle(page), [] { PostWindowEvent(WindowEventKind::Printed); })) {
    // The keys go on while the print system takes the pages; its answer follows.
    SayInPanel(app, "sending to the printer\u2026");
  } else {
    SayInPanel(app, "not printed: the last pages are still on their way to the printer", true);
  }
  Show(app);
}

void OnPrinted(Application& app, const WindowEvent&) {
  // The event carries no result of its own, so one that finds no outcome waiting is simply
  // dropped.
  const std::optional<PrintOutcome> printed = app.Printer.TakeOutcome();
  if (!printed) return;
  SayInPanel(app, printed->Message, !printed->Sent);
  Show(app);
}

void OnSwitchJob(Application& app, const WindowEvent&) {
  // The job stays the same while the stylus is held down, so a press begun in one job does not end
  // in another.
  if (app.StylusDown) return;
  app.Panel.Prompting = false;
  OpenChosenOrNextJob(app, false);
  Show(app);
}

void OnYearView(Application& app, const WindowEvent&) {
  app.Panel.Prompting = false;
  // From elsewhere, one press both brings up the schedule and changes its view. The page comes
  // first, because ShowPage would clear the message that ToggleSchedule leaves.
  if (!app.Panel.Open || app.Panel.Page != DeskPage::Schedule) {
    OpenPanel(app, true);
    ShowPage(app, DeskPage::Schedule);
  }
  ToggleSchedule(app, PanelButton::YearView);
  Show(app);
}

// Returns false only when no question is open, which tells the caller to go on with its own paste.
// A refused paste still returns true, so text meant for the prompt never ends up in the
// calculator.
bool PasteIntoPrompt(Application& app) {
  PanelState& p = app.Panel;
  if (!p.Open || !p.Prompting) return false;
  // What is being named or dated takes the paste, not the calculator behind it.
  const ClipboardContent clipboard = ReadClipboard(kPromptLimit * 4);
  if (clipboard.What == ClipboardRead::TooLong) {
    SayInPanel(app, "the copied text is longer than an answer here can be", true);
  } else if (clipboard.What == ClipboardRead::NotText || !AddToPrompt(p.Prompt, clipboard.Bytes)) {
    SayInPanel(app, ToUtf8(kPasteNotText), true);
  } else {
    // The pasted text changed the name, so an earlier agreement to replace a file no longer
    // applies.
    p.ConfirmReplace = false;
  }
  Show(app);
  return true;
}

void OnPasteFlows(Application& app, const WindowEvent&) {
  // An open prompt has the first claim on the clipboard, even on the pages that take a column
  // themselves.
  if (app.StylusDown || PasteIntoPrompt(app)) return;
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
    // The rows have changed, so the selection is dropped. Points are then shown from their newest
    // line, where the pasted ones are; flows are shown from the top.
    app.Panel.Selected = -1;
    app.Panel.Scroll = points ? -1 : 0;
    // A column taken in only partly is shown as an error, without the hint about undoing, so that
    // the message stands out.
    SayInPanel(app, pasted.Message + (pasted.Partly ? "" : "; Ctrl+Z undoes"), pasted.Partly);
  } else {
    SayInPanel(app, pasted.Message, true);
  }
  Show(app);
}

void OnClearTape(Application& app, const WindowEvent&) {
  // Counted before clearing, as afterwards there would be nothing left to count for the message.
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
  // With a home of /home/ann, "~/loan" becomes /home/ann/loan.csv for a CSV. A name starting with
  // a slash is used as it stands, and anything else goes under "folder", so "~bob/x" is an
  // ordinary relative name, not another user's home.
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
  // The search starts after the first character of the last part, so ".budget" still gets an
  // extension, and a dot in a folder's name is not taken for one. A bare "~" or a trailing slash
  // names a folder and is left alone, for ChosenFile to refuse.
  if (typed != "~" && name < path.size() && path.find('.', name + 1) == std::string::npos) path += extension;
  return path;
}

void ReadJobsPage(Application& app) {
  // Skipped on other pages, because listing the jobs can mean reading their state files. The
  // chosen row is used as an index into List.Jobs, so these rows must keep that list's order.
  if (app.Panel.Page == DeskPage::Jobs) app.Panel.Jobs = JobsTable(JobRows(app.Jobs, app.State, app.Keeper));
}

// Replaces the one status line and its error mark together, so an earlier error's mark cannot
// stick to a later message. It does not draw: the line appears when the caller presents the
// window.
void SayInPanel(Application& app, std::string text, bool error) {
  app.Panel.Status = std::move(text);
  app.Panel.StatusIsError = error;
}
