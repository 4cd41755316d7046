// The driver behind kalvex-keys: options, the session with the real picture, the state
// file and the screenshot.
#include "tools/key_driver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "app/jobs.h"
#include "app/schedule_file.h"
#include "app/skin_library.h"
#include "app/stat_sums_file.h"
#include "app/state_file.h"
#include "calculator/resets.h"
#include "calculator/text.h"
#include "desk/tables.h"
#include "layout/screen_layout.h"
#include "platform/file_system.h"
#include "tools/batch.h"
#include "ui/calculator_view.h"
#include "ui/panel.h"

namespace {

// White space as the C locale's isspace has it (blank, tab, line feed, vertical tab, form
// feed, carriage return), without a call per byte: a batch line may be mostly blanks.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A number from the command line: all of the text, finite, within [low, high].
bool ParseNumber(const std::string& text, double low, double high, double& out) {
  double value = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must stop exactly at the end, so 10s or a trailing blank is refused. The range test
  // is written as a negated "inside" because every comparison with NaN is false: nan parses, but
  // fails here, as does inf against a finite high. On failure out keeps its value.
  if (problem != std::errc() || end != text.data() + text.size() || !(value >= low && value <= high)) return false;
  out = value;
  return true;
}

}  // namespace

// The sizes are typed out by hand, so they have to follow any change to the screens the layout
// knows.
std::string UnsupportedScreenText(int width, int height) {
  return "unsupported screen " + std::to_string(width) + "x" + std::to_string(height) +
         " (use 240x320, 320x240, 240x240, 480x640, 640x480 or 480x480)";
}

// Parses and hands over one word at a time, so only one word's tokens are held however long the
// text is. False has two meanings: a word did not parse, with error set, or each asked to stop,
// with error untouched. Tokens before a bad word have already been handed over by then, so callers
// that must not run half a text make a checking pass first.
bool ForEachToken(std::string_view text, std::string& error, const std::function<bool(const KeyToken&)>& each) {
  std::vector<KeyToken> word;
  for (size_t at = 0; at < text.size();) {
    if (IsSpace(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    // The vector is reused from word to word; without clearing it, the tokens of earlier words
    // could be handed over again.
    word.clear();
    if (!ParseTokens(std::string(text.substr(at, end - at)), word, error)) return false;
    for (const KeyToken& t : word) {
      if (!each(t)) return false;
    }
    at = end;
  }
  return true;
}

// Walks the arguments once, from left to right, filling options as it goes; for most options a
// repeat overwrites the earlier value. Help and version return at once, so a mistake after them is
// not noticed, while one before them is reported. Rules between options wait until the loop is
// over, so they hold in whatever order the options are given.
DriverAction ParseCommandLine(std::span<const char* const> args, DriverOptions& options,
                              std::vector<bool>& tokenArguments, std::string& error) {
  // One flag per argument. Options and their values stay false, so a caller replaying the marked
  // arguments does not take a file name for keys.
  tokenArguments.assign(args.size(), false);
  bool anyTokens = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it again. The value is taken as it stands, even when it looks like an option: --state --csv
    // names a state file called --csv.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + QuotedForMessage(a) + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") return DriverAction::ShowUsage;
    if (a == "--version") return DriverAction::ShowVersion;
    // The pages that have a table option of their own. The jobs page is not among them; it can be
    // named with --panel only.
    const DeskPage pages[] = {DeskPage::Tape, DeskPage::Schedule, DeskPage::Flows, DeskPage::Registers,
                              DeskPage::Statistics};
    const auto page = std::find_if(std::begin(pages), std::end(pages),
                                   [&a](DeskPage p) {
                                     return a == "--" + std::string(DeskPageName(p)) ||
                                            (p == DeskPage::Statistics && a == "--stats");
                                   });
    if (page != std::end(pages)) {
      // A negative Table means none chosen yet. Naming the same table twice is accepted, so
      // --stats together with --statistics passes, but --tape with --flows does not.
      if (options.Table >= 0 && options.Table != static_cast<int>(*page)) {
        error = "one table at a time: --tape, --schedule, --flows, --registers or --stats";
        return DriverAction::Bad;
      }
      options.Table = static_cast<int>(*page);
    } else if (a == "--trace") {
      options.Trace = true;
    } else if (a == "--csv") {
      options.Csv = true;
    } else if (a == "--screen") {
      std::string v;
      if (!value(v)) return DriverAction::Bad;
      if (!ParseScreenSize(v, options.ScreenWidth, options.ScreenHeight)) {
        error = "bad screen size " + QuotedForMessage(v) + " (expected WxH, for example 480x640)";
        return DriverAction::Bad;
      }
    } else if (a == "--scale") {
      std::string v;
      if (!value(v)) return DriverAction::Bad;
      // Compares a single character, so 12 is refused for its length and 0 for its value. This
      // works only while kMaxRenderScale is a single digit.
      if (v.size() != 1 || v[0] < '1' || v[0] > '0' + kMaxRenderScale) {
        error = "bad scale " + QuotedForMessage(v) + " (1 to " + std::to_string(kMaxRenderScale) + ")";
        return DriverAction::Bad;
      }
      options.Scale = v[0] - '0';
    } else if (a == "--state") {
      if (!value(options.StateFile)) return DriverAction::Bad;
    } else if (a == "--job") {
      std::string v;
      if (!value(v)) return DriverAction::Bad;
      options.Job = v;
    } else if (a == "--new-job") {
      std::string v;
      if (!value(v)) return DriverAction::Bad;
      // Sets the job's name too, so --new-job after --job replaces that name, and the rule that
      // --save needs a job is already met.
      options.Job = v;
      options.NewJob = true;
      options.SaveJob = true;
    } else if (a == "--save") {
      options.SaveJob = true;
    } else if (a == "--list-jobs") {
      options.ListJobs = true;
    } else if (a == "--screenshot") {
      if (!value(options.Screenshot)) return DriverAction::Bad;
    } else if (a == "--close-balance") {
      options.CloseBalance = true;
    } else if (a == "--calendar-years") {
      options.Years = ScheduleYears::Calendar;
    } else if (a == "--year-view") {
      options.YearView = true;
    } else if (a == "--first-date") {
      std::string v;
      if (!value(v)) return DriverAction::Bad;
      // FirstDate is an optional: left empty, it means the text was not a usable date, which is
      // refused here instead of passing for an option that was not given.
      options.FirstDate = ParseIsoDate(v);
      if (!options.FirstDate) {
        error = "bad first date " + QuotedForMessage(v) + " (expected YYYY-MM-DD, a day from " +
                std::to_string(kFirstDateYear) + " to " + std::to_string(kLastDateYear) + ")";
        return DriverAction::Bad;
      }
    } else if (a == "--pdf") {
      if (!value(options.Pdf)) return DriverAction::Bad;
      // An empty name has to be refused here because an empty Pdf stands for "no PDF wanted" in
      // the rest of the program.
      if (options.Pdf.empty()) {
        error = "option '--pdf' needs a file name";
        return DriverAction::Bad;
      }
    } else if (a == "--print") {
      options.Print = true;
    } else if (a == "--panel") {
      std::string v;
      if (!value(v)) return DriverAction::Bad;
      int named = -1;
      // Goes through every desk page, the jobs page included, and needs the exact name; stats is
      // accepted as a second name for the statistics page.
      for (int p = 0; p < kDeskPageCount; ++p) {
        const auto page = static_cast<DeskPage>(p);
        if (v == DeskPageName(page) || (page == DeskPage::Statistics && v == "stats")) named = p;
      }
      if (named < 0) {
        error = "bad panel page " + QuotedForMessage(v) + " (tape, schedule, flows, registers, statistics or jobs)";
        return DriverAction::Bad;
      }
      options.Panel = named;
    } else if (a == "--chart") {
      options.Chart = true;
    } else if (a == "--row") {
      std::string v;
      if (!value(v)) return DriverAction::Bad;
      // At most six digits keep std::stoi from overflowing, and the digit test comes first so that
      // it is not called on text it would throw on. 0 passes the digit test and is refused by the
      // check for less than 1.
      const bool digits = !v.empty() && v.size() <= 6 && v.find_first_not_of("0123456789") == std::string::npos;
      if (!digits || std::stoi(v) < 1) {
        error = "bad row " + QuotedForMessage(v) + " (a row number from 1)";
        return DriverAction::Bad;
      }
      // Rows are counted from 1 on the command line and from 0 inside: --row 3 stores 2. A
      // negative Selected means no row is chosen.
      options.Selected = std::stoi(v) - 1;
    } else if (a == "--batch") {
      // The next argument is taken as the file unless it starts with two dashes: --batch lines.txt
      // reads that file, while --batch --jobs 4 reads standard input and leaves --jobs to the
      // loop.
      options.Batch = true;
      // The file is optional: without one (or with "-") the lines come from standard input.
      if (i + 1 < args.size() && std::string_view(args[i + 1]).rfind("--", 0) != 0) options.BatchFile = args[++i];
    } else if (a == "--columns") {
      std::string v;
      if (!value(v)) return DriverAction::Bad;
      if (!ParseColumns(v, options.Columns, error)) return DriverAction::Bad;
    } else if (a == "--jobs") {
      std::string v;
      double jobs = 0;
      if (!value(v)) return DriverAction::Bad;
      // The number is read as a double, so 4 and 4.0 both pass while 2.5 fails the comparison with
      // its whole part. The range test runs first and keeps the cast to int within bounds.
      if (!ParseNumber(v, 1, kMaxBatchJobs, jobs) || jobs != static_cast<int>(jobs)) {
        error = "bad number of jobs " + QuotedForMessage(v) + " (1 to " + std::to_string(kMaxBatchJobs) + ")";
        return DriverAction::Bad;
      }
      options.Jobs = static_cast<int>(jobs);
    } else if (a == "--line-seconds") {
      std::string v;
      if (!value(v)) return DriverAction::Bad;
      // Writes straight into the option, which is fine because ParseNumber stores nothing when it
      // fails.
      if (!ParseNumber(v, 0.001, 86400, options.LineSeconds)) {
        error = "bad time " + QuotedForMessage(v) + " (seconds, 0.001 to 86400)";
        return DriverAction::Bad;
      }
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      // Only words longer than the two dashes themselves end up here. A lone -- or a word with one
      // dash, such as -5, goes on to the token parser, which decides whether it is a key.
      error = "unknown option " + QuotedForMessage(a) + " (try 'kalvex-keys --help')";
      return DriverAction::Bad;
    } else {
      // A checking pass: the callback accepts every token, so false can only mean a word that did
      // not parse. A bad token is thus reported before a session or a state file is touched.
      if (!ForEachToken(a, error, [](const KeyToken&) { return true; })) return DriverAction::Bad;
      tokenArguments[i] = true;
      anyTokens = true;
    }
  }
  // From here on the options are checked against each other. Since --new-job sets Job and SaveJob,
  // it is covered by the rules for --job and --save as well.
  if (options.Job && !options.StateFile.empty()) {
    error = "--job and --state both name a state: give one";
    return DriverAction::Bad;
  }
  if (options.SaveJob && !options.Job) {
    error = "--save saves the job --job names (--state saves its file by itself)";
    return DriverAction::Bad;
  }
  if (options.SaveJob && options.Batch) {
    error = "--batch only reads the job's state: it takes no --save or --new-job";
    return DriverAction::Bad;
  }
  if (options.Batch) {
    // The first match from the top is the one reported, so with both key tokens and --trace the
    // message names the tokens. A null pointer means no conflict.
    const char* conflict = anyTokens                  ? "key tokens on the command line"
                           : options.Trace            ? "--trace"
                           : options.Table >= 0       ? "a table option (use --columns)"
                           : !options.Screenshot.empty() ? "--screenshot"
                           : options.Panel >= 0       ? "--panel"
                                                      : nullptr;
    if (conflict != nullptr) {
      error = std::string("--batch reads its keys from lines and prints rows: it takes no ") + conflict;
      return DriverAction::Bad;
    }
  } else if (!options.Columns.empty()) {
    error = "--columns names the columns of --batch rows";
    return DriverAction::Bad;
  }
  // Derived once here and read by KeyDriver::Start to choose between the real view and the fixed
  // width tables. --panel alone is enough to create the view, even if no screenshot is written.
  options.Picture = !options.Screenshot.empty() || options.Panel >= 0;
  return DriverAction::Run;
}

// The same parsing for callers that hold strings and want the tokens themselves. The pointers lead
// into args, so they are valid only during this call.
DriverAction ParseCommandLine(const std::vector<std::string>& args, DriverOptions& options,
                              std::vector<KeyToken>& tokens, std::string& error) {
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  std::vector<bool> tokenArguments;
  const DriverAction action = ParseCommandLine(pointers, options, tokenArguments, error);
  if (action != DriverAction::Run) return action;
  for (size_t i = 0; i < args.size(); ++i) {
    // The first pass has already accepted this argument, so the result is not looked at again. The
    // tokens of all marked arguments are collected in the one vector, in command line order.
    if (tokenArguments[i]) ParseTokens(args[i], tokens, error);
  }
  return action;
}

// The column and key names are filled in from ColumnNameList and KeyNameList. Limits such as the
// scale's 1 to 8 and the 10 seconds per line are typed into the text and have to be changed along
// with the constants and defaults they describe.
std::string DriverUsageText() {
  return "Usage: kalvex-keys [OPTION]... TOKEN...\n"
         "       kalvex-keys [OPTION]... --batch [FILE]\n"
         "Runs the Kalvex SE calculator without a window from key tokens and prints the display.\n"
         "\n"
         "Options:\n"
         "  --screen WxH       the device screen: 240x320, 320x240, 240x240, 480x640 (default),\n"
         "                     640x480 or 480x480; text widths and the screenshot follow it\n"
         "  --scale K          draw the picture at K device pixels per base unit (1 to 8), as a\n"
         "                     window of that size shows it; the display's text is unchanged\n"
         "  --state FILE       start from this state file as the calculator does, save it at the end\n"
         "                     (with --batch: read once, never written)\n"
         "  --job NAME         start from the state of the job named NAME (as the jobs page\n"
         "                     names it), only read unless --save is given too\n"
         "  --save             with --job: save the job's state at the end, as the calculator does\n"
         "                     (refused while a calculator runs)\n"
         "  --new-job NAME     make a job named NAME at the defaults, run the tokens in it, save it\n"
         "  --list-jobs        print the jobs as tab-separated lines: name, folder, last changed,\n"
         "                     summary; line breaks, tabs and \\ in names written as \\n \\t \\\\\n"
         "  --screenshot FILE  write the window's picture as a PNG file at the end\n"
         "  --panel PAGE       the screenshot shows the panel open beside the picture at PAGE:\n"
         "                     tape, schedule, flows, registers, statistics or jobs (as F2 shows\n"
         "                     it; the jobs are the state folder's, --job's the one in use)\n"
         "  --chart            ... with the page's chart above its rows (schedule, flows, statistics)\n"
         "  --row N            ... with row N chosen, as a click chooses it (the schedule's chart\n"
         "                     marks its period)\n"
         "  --trace            one line per token: the token, the display, the annunciators, x\n"
         "  --csv              one CSV row per token: token,display,annunciators,x; with a\n"
         "                     table below, the table as CSV instead\n"
         "  --tape             after the keys, print the tape (value, label) as tab-separated text\n"
         "  --schedule         ... the amortization schedule of N, I/YR, PV, PMT, P/YR, BEGIN/END:\n"
         "                     period, payment, interest, principal, balance, year subtotals, total\n"
         "  --flows            ... the cash-flow list: flow, amount, count, periods; I/YR, NPV, IRR/YR\n"
         "  --registers        ... R0-R9, M, the TVM registers, P/YR, BEGIN/END, business, sums\n"
         "  --stats            ... the statistics points as entered (entry, x, y, key: \u03A3+ or\n"
         "                     \u03A3\u2212), then n, x\u0304, sx (and y\u0304, sy, r, m for two variables)\n"
         "  --close-balance    the schedule's last payment clears the balance to 0 (a fractional N\n"
         "                     ends with a smaller payment, FV is paid with it); marked as closing\n"
         "  --first-date DATE  the first payment's date, YYYY-MM-DD: each period gets its date,\n"
         "                     a step of P/YR apart (12 monthly, 24 twice a month, 26 fortnightly,\n"
         "                     52 weekly, 365 daily; month ends stay month ends)\n"
         "  --calendar-years   year rows by the payments' calendar years (needs --first-date)\n"
         "  --year-view        the schedule with one row per year\n"
         "                     (with --state, the schedule's settings kept beside the state file\n"
         "                     apply too; these options override them for this run)\n"
         "  --pdf FILE         write the table (the schedule unless --tape, --flows, --registers\n"
         "                     or --stats names another) as a PDF: A4 or Letter by the locale, the\n"
         "                     inputs on every page\n"
         "  --print            send the same PDF to the default printer with CUPS's lp\n"
         "  -h, --help         this text\n"
         "  --version          the version\n"
         "\n"
         "Batch (many calculations in one run):\n"
         "  --batch [FILE]     read lines of tokens from FILE (or standard input, also for \"-\");\n"
         "                     each line starts from the same state (the defaults, or --state)\n"
         "                     and prints one CSV row: line,display,x[,COLUMNS...],error\n"
         "  --columns LIST     registers to add to each row, separated by commas: " + ColumnNameList() + "\n"
         "  --jobs N           run lines on N threads (default: one per core); rows stay in order\n"
         "  --line-seconds S   stop a line's rate searches after S seconds, as a key would (10)\n"
         "\n"
         "Tokens (separate arguments, or separated by spaces in one):\n"
         "  " + KeyNameList() + "\n"
         "  the printed symbols too: \u03A3+ \u2192M \u2190 \u00F7 \u00D7 \u2212\n"
         "  a number such as 1234.5 is keyed digit by digit\n"
         "  down:KEY touches a key without lifting it; up lifts it\n"
         "  nowait:KEY taps a key without waiting for a running search (the next key stops it)\n"
         "  tick fires the one-second timer (the CLEAR ALL reminder, the held mantissa)\n"
         "  undo and redo take back the last change, or put it back (Ctrl+Z, Ctrl+Shift+Z)\n"
         "  paste:TEXT pastes TEXT as Ctrl+V does; pasteflows:TEXT as a column of cash flows\n"
         "    (Ctrl+Shift+V on the flows page); pastepoints:TEXT as statistics points, one\n"
         "    column or two (x TAB y) a line (Ctrl+Shift+V on the statistics page)\n"
         "    in TEXT \\n \\r \\t \\s (space) \\\\ and \\xHH (any byte)\n"
         "\n"
         "Output: the display line, the lit annunciators in brackets, and x= with the value; with a\n"
         "table option the table alone (numbers in full precision, \".\" radix, no grouping).\n"
         "Only --screenshot and --panel open the fonts and skins; the display is the same without.\n"
         "\n"
         "Exit status: 0 done; 1 the state file, the screenshot or the PDF could not be written,\n"
         "nothing was printed, or with --batch a line failed (its row says why) or the output\n"
         "could not be written;\n"
         "2 a bad option, token, state file path or job name, or a batch FILE that cannot be opened.\n";
}

std::string DriverVersionText() { return std::string("kalvex-keys (Kalvex SE) ") + KALVEX_VERSION + "\n"; }

KeyDriver::KeyDriver(const DriverOptions& options) : options_(options) {}

// The session is finished while its host is still connected. The view is then disconnected, and
// the host's calls are emptied because without a view they hold the address of display_, a member
// about to go. The folder lock is released last, so this run keeps its claim until it is done.
// Nothing is saved here: that is the work of Finish.
KeyDriver::~KeyDriver() {
  session_.Finish();
  if (view_) DisconnectHost(*view_, session_.State());
  session_.State().host.View = ViewCalls{};
  UnlockFolder(folderLock_);
}

// Prepares everything in a fixed order: the view or the fixed widths, the output paths, the lock,
// the state, the schedule options, and last the first layout. False means the run cannot go on. A
// state file that loads but cannot be written is no such case: the reason is kept in startError_,
// the keys still run, and Finish reports it.
bool KeyDriver::Start(std::string& error) {
  if (options_.Picture) {
    // The skins the application would use: a user's own (unless they cannot be drawn
    // from: then as the application does, the next ones and a message), an installed set,
    // or this build's.
    ScreenInfo screen;
    std::string skinRoot;
    if (DetectScreenType(screen, options_.ScreenWidth, options_.ScreenHeight)) {
      const SkinChoice skins = ChooseSkinRoot(screen.ScreenType);
      skinRoot = skins.Root;
      if (!skins.Message.empty()) std::fprintf(stderr, "kalvex-keys: %s\n", skins.Message.c_str());
    }
    // Also reached when the screen was not recognised, so it is CreateCalculatorView that accepts
    // or refuses the size.
    if (skinRoot.empty()) skinRoot = BuiltSkinRoot();
    view_ = CreateCalculatorView(options_.ScreenWidth, options_.ScreenHeight, skinRoot, error);
    if (!view_) {
      // A missing library is the machine's lack, not a bad argument.
      failureStatus_ = PngLibraryReady() && FontLibraryReady() ? 2 : 1;
      return false;
    }
  } else if (!FixedDisplayFor(options_.ScreenWidth, options_.ScreenHeight, display_)) {
    error = UnsupportedScreenText(options_.ScreenWidth, options_.ScreenHeight);
    return false;
  }
  std::string why;
  // Both output paths are checked before a lock is taken or a state is loaded, so a refused path
  // leaves no trace of the run.
  if (!options_.Screenshot.empty() && KindOf(options_.Screenshot) == PathKind::Other) {
    error = "refusing to write the screenshot to " + QuotedForMessage(options_.Screenshot) + ": it is not a regular file";
    return false;
  }
  if (!options_.Pdf.empty() && KindOf(options_.Pdf) == PathKind::Other) {
    error = "refusing to write the PDF to " + QuotedForMessage(options_.Pdf) + ": it is not a regular file";
    return false;
  }
  CalcState& s = session_.State();
  if (options_.Job) {
    std::string folder;
    const std::string root = StateDirectory();
    // Only a run that saves takes the lock. Reading a job without --save therefore works while a
    // calculator is running.
    if (options_.SaveJob) {
      // The lock the calculator holds on its state folder: one owner for all the jobs.
      bool held = false;
      folderLock_ = root.empty() ? -1 : LockFolder(root, &held, &why);
      // A negative lock covers three cases: no state folder, a folder held by someone else, and a
      // failed attempt. The held flag picks the message.
      if (folderLock_ < 0) {
        error = held ? "the jobs are in use by a running calculator: " + QuotedForMessage(*options_.Job) + " is not saved"
                     : "cannot lock the state folder " + QuotedForMessage(root) + ": " + why;
        return false;
      }
      // Registered for saving runs only: with --job alone, CLEAR ALL has no callback from here
      // that would write to the job's file.
      SaveWhenAsked();
    }
    if (options_.NewJob) {
      // The command line sets SaveJob along with NewJob, so the lock is already held when the
      // shelf is changed. The last argument of OpenJobShelf is true here and false in the
      // functions that merely look jobs up.
      JobShelf shelf;
      OpenJobShelf(shelf, root, true);
      std::string made;
      if (!AddJob(shelf, *options_.Job, made, &why)) {
        error = "no job made: " + why;
        return false;
      }
      folder = JobFolderPath(shelf, made);
    } else if (!FindNamedJob(*options_.Job, folder, error)) {
      return false;
    }
    // The job's own folder name in the index: empty for the default job, which is the root.
    if (folder != root) jobFolder_ = std::filesystem::path(folder).filename().string();
    ResetTransientState(s);
    // The keeper works on this driver's schedule_ through the pointer, which has to be set before
    // StartKeepingIn so that the settings read there land in it.
    keeper_.Schedule = &schedule_;
    keeper_.KeepsTape = false;
    StartKeepingIn(keeper_, s, folder, options_.SaveJob);
    // Not a reason to stop: the keys run and their result is printed, then Finish returns this
    // text as the error.
    if (!keeper_.State.Problem.empty()) {
      startError_ = "cannot write the job's state file " + QuotedForMessage(keeper_.State.Path) + ": " + keeper_.State.Problem;
    }
  } else if (!options_.StateFile.empty()) {
    if (!UsableAsStateFile(options_.StateFile, &why)) {
      error = "refusing the state file " + QuotedForMessage(options_.StateFile) + ": " + why;
      return false;
    }
    // The folder's lock, as the calculator takes it: one owner for a state file at a time.
    const std::filesystem::path path(options_.StateFile);
    // A bare file name has an empty parent path, which stands for the current folder: calc.bin
    // gives a dot, data/calc.bin gives data.
    const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
    bool held = false;
    folderLock_ = LockFolder(folder, &held, &why);
    // Only a lock held by another process ends the run. When locking fails for another reason the
    // run goes on without it, and the clean-up below, which relies on the lock, is skipped.
    if (folderLock_ < 0 && held) {
      error = "the state file " + QuotedForMessage(options_.StateFile) + " is in use by a running calculator";
      return false;
    }
    // Holding the lock, no save of another process is running: a temporary file beside
    // the state file is what a save killed midway left.
    if (folderLock_ >= 0) RemoveStaleTemporaries(folder, path.filename().string());
    // Has to come after the lock, since from here on a key such as CLEAR ALL may write the file.
    SaveWhenAsked();
    // Start as the application does: the state (and the statistics sums beside it) first,
    // then the window's first layout.
    ResetTransientState(s);
    // The schedule's settings beside the state file are read, never written: the window
    // owns them.
    keeper_.Schedule = &schedule_;
    StartKeepingAt(keeper_, s, options_.StateFile);
    if (!keeper_.State.Problem.empty()) {
      startError_ = "cannot write the state file " + QuotedForMessage(options_.StateFile) + ": " + keeper_.State.Problem;
    }
  }
  // These come after the state and its schedule settings are loaded; set earlier, they could be
  // overwritten by the stored ones. An option that was not given is an empty optional and leaves
  // the stored setting alone.
  if (options_.CloseBalance) schedule_.CloseBalance = *options_.CloseBalance;
  if (options_.FirstDate) schedule_.FirstDate = options_.FirstDate;
  if (options_.Years) schedule_.Years = *options_.Years;
  if (options_.YearView) schedule_.YearView = *options_.YearView;
  // Without a picture only the text widths are connected. The connection keeps the address of
  // display_, which FixedDisplayFor filled at the top of this function.
  if (!view_) {
    ConnectFixedDisplay(display_, s);
    HostLayoutReset(s);
    session_.ClearLine();
    return true;
  }
  ConnectHost(*view_, s);
  RebuildLayout(*view_);
  session_.ClearLine();
  // A Scale that is not positive means --scale was not given and keeps the size the view was
  // created with. Rescaling comes before the first painting, so the window is painted at its final
  // size.
  if (options_.Scale > 0 && !ShowAt(*view_, view_->Resources.Screen.Orientation, options_.Scale)) {
    error = "no skins to draw the picture at scale " + std::to_string(options_.Scale);
    return false;
  }
  PaintWindow(*view_);
  DrawSessionOn(*view_, session_);
  return true;
}

// The callback is a plain function without captures, so the driver travels as Context and must
// stay at the same address while the session can call it. The result tells the session whether the
// state file was written; trouble with the sums or points files comes out in Finish.
void KeyDriver::SaveWhenAsked() {
  // CLEAR ALL and the reset write the state at once, as in the window: the file this run keeps.
  session_.SetHostCalls({.Context = this, .SaveRequested = [](void* c) {
                           auto* driver = static_cast<KeyDriver*>(c);
                           SaveNow(driver->keeper_, driver->session_.State());
                           return driver->keeper_.State.Problem.empty();
                         }});
}

// The result goes back through ForEachToken: false stops the remaining tokens, and the main
// program then skips the remaining arguments too.
bool KeyDriver::Run(const KeyToken& token) { return session_.Run(token); }

// Ends the session first, so that the state saved and drawn is the final one, then saves, then
// draws. The first failure ends the function, so no screenshot is written after a failed save.
bool KeyDriver::Finish(std::string& error) {
  session_.Finish();
  std::string why;
  // With --job but no --save neither condition holds, and the job's files stay as they were.
  if ((!options_.StateFile.empty() || options_.SaveJob) && !SaveAtClose(keeper_, session_.State())) {
    // One message for up to three files: the state file is looked at first, then the sums, and if
    // neither has a problem the points file is named.
    error = !keeper_.State.Problem.empty()
                ? "cannot write the state file " + QuotedForMessage(keeper_.State.Path) + ": " + keeper_.State.Problem
                : !keeper_.Sums.Problem.empty()
                      ? "cannot write the statistics sums " + QuotedForMessage(keeper_.Sums.Path) + ": " + keeper_.Sums.Problem
                      : "cannot write the statistics points " + QuotedForMessage(keeper_.Points.Path) + ": " +
                            keeper_.Points.Problem;
    return false;
  }
  // Reported even when the save just above succeeded, so trouble met at the start is not lost.
  if (!startError_.empty()) {
    error = startError_;
    return false;
  }
  if (!view_) return true;
  PanelState panel;
  panel.Open = options_.Panel >= 0;
  if (panel.Open) panel.Page = static_cast<DeskPage>(options_.Panel);
  panel.Scroll = panel.Page == DeskPage::Tape || panel.Page == DeskPage::Statistics ? -1 : 0;
  // Each page has its own chart flag; only the page being shown gets the option.
  panel.Charts[static_cast<int>(panel.Page)] = options_.Chart;
  panel.Selected = options_.Selected;
  if (panel.Selected >= 0) panel.Scroll = panel.Selected;  // the row chosen in sight, at the top
  panel.Schedule = schedule_;
  // The table of jobs reads the state folder, so it is built only when the jobs page is the one on
  // view.
  if (panel.Open && panel.Page == DeskPage::Jobs) panel.Jobs = JobsPageTable();
  // With --panel but no --screenshot the picture stays null and the function still succeeds,
  // having nothing to write.
  SurfaceHandle picture = options_.Screenshot.empty() ? nullptr : WindowPicture(*view_, panel, session_.State());
  // A null picture has no reason to add, while a failed SavePng leaves its reason in why; the
  // message is put together accordingly.
  if (!options_.Screenshot.empty() && (!picture || !SavePng(*picture, options_.Screenshot, &why))) {
    error = "cannot write the screenshot " + QuotedForMessage(options_.Screenshot) + (picture ? ": " + why : "");
    return false;
  }
  return true;
}

// Runs a whole session from one string. Errors found before the keys run come back in angle
// brackets in the place of the display line, with the other fields empty. The first pass checks
// all the keys, so a bad one at the end keeps the good ones before it from running.
SessionReport RunDriverKeys(const std::string& keys, const DriverOptions& options) {
  std::string error;
  if (!ForEachToken(keys, error, [](const KeyToken&) { return true; })) return {"<" + error + ">", "", ""};
  KeyDriver driver(options);
  if (!driver.Start(error)) return {"<" + error + ">", "", ""};
  ForEachToken(keys, error, [&driver](const KeyToken& t) { return driver.Run(t); });
  driver.Finish(error);
  return driver.Report();
}

// A field is quoted only if it holds a comma, a quote or a line break, and quotes inside are
// doubled: 5" wide becomes "5"" wide". Other text, the empty one included, is returned unchanged.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Builds the rows for the panel from the state folder, passing the live session's state so that
// the job in use can be shown as the keys left it.
Table KeyDriver::JobsPageTable() const {
  JobShelf shelf;
  const std::string root = StateDirectory();
  OpenJobShelf(shelf, root, false);
  // The job in use is --job's (its keys ran), or else the default job.
  shelf.List.Current = jobFolder_;
  // A stand-alone keeper that carries nothing but a path: the file this run keeps if there is one,
  // else the default job's file in the root. Without a state folder the path stays empty.
  StateKeeper current;
  current.State.Path = !keeper_.State.Path.empty() ? keeper_.State.Path
                       : root.empty()              ? std::string()
                                                   : root + "/" + kStateFileName;
  return JobsTable(JobRows(shelf, session_.State(), current));
}

// Looks a job up by its name and gives its folder. The folder is written only on success, and a
// missing state folder is reported just like an unknown name.
bool FindNamedJob(const std::string& name, std::string& folder, std::string& error) {
  JobShelf shelf;
  const std::string root = StateDirectory();
  OpenJobShelf(shelf, root, false);
  const JobEntry* job = root.empty() ? nullptr : FindJobByName(shelf, name);
  if (job == nullptr) {
    error = "no job named " + QuotedForMessage(name) + " (kalvex-keys --list-jobs lists them)";
    return false;
  }
  // The entry belongs to the local shelf, so the path is worked out before the function returns
  // and the shelf goes away.
  folder = JobFolderPath(shelf, job->Folder);
  return true;
}

// One header line, then one line per job in the shelf's order; with no jobs the header stands
// alone.
std::string JobListText() {
  JobShelf shelf;
  OpenJobShelf(shelf, StateDirectory(), false);
  std::string out = "name\tfolder\tlast changed\tsummary\n";
  for (const JobEntry& job : shelf.List.Jobs) {
    const std::string folder = JobFolderPath(shelf, job.Folder);
    const JobRow row = JobRowOfFolder(job.Name, folder);
    // A negative day means no date is known. The column is then left empty but keeps its tab, so
    // the summary stays in the fourth column.
    const std::string changed = row.DayChanged >= 0 ? IsoDateText(DateOfDayNumber(row.DayChanged)) : std::string();
    // The name is escaped because a tab or line break in it would otherwise split the row.
    out += EscapedJobName(job.Name) + "\t" + folder + "\t" + changed + "\t" + row.Summary + "\n";
  }
  return out;
}
