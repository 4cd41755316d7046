// The driver behind kalvex-keys: the headless key session, with the real picture (layout,
// fonts, skins, drawing on an off-screen surface) only when a picture is asked for, the
// state file when one is named, and a screenshot at the end.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state_keeper.h"
#include "calculator/calc_state.h"
#include "desk/tables.h"
#include "keypad/key_session.h"
#include "tools/display_widths.h"

struct CalculatorView;

struct DriverOptions {
  int ScreenWidth = 480;
  int ScreenHeight = 640;
  std::string StateFile;   // empty: start from defaults and write no file
  // --job NAME: start from that job's state (the calculator's jobs, beside its state file),
  // only read unless SaveJob (--save) asks for it to be saved at the end.
  std::optional<std::string> Job;
  bool SaveJob = false;
  bool NewJob = false;     // --new-job NAME: the job is made first (and saved at the end)
  bool ListJobs = false;   // --list-jobs: the jobs as tab-separated lines, nothing run
  std::string Screenshot;  // empty: no picture
  bool Trace = false;      // one line per token
  bool Csv = false;        // one CSV row per token
  int Scale = 0;           // the picture's device pixels per base unit; 0: the screen's own
  int Table = -1;          // a DeskPage to print after the keys instead of the report; -1 none
  int Panel = -1;          // a DeskPage the screenshot shows in the open panel; -1 closed
  bool Chart = false;      // ... with the page's chart shown above its rows
  int Selected = -1;       // ... with this row chosen (the schedule's chart marks it)
  // Whether the real picture is made (fonts, skins, PNG): the command line asks for it only
  // with --screenshot or --panel. Without it the calculator measures text with the display
  // font's fixed widths, which give the same display, and no picture library is loaded.
  bool Picture = true;
  // --batch: lines of tokens from BatchFile (empty or "-": standard input), one CSV row each.
  bool Batch = false;
  std::string BatchFile;
  std::vector<std::string> Columns;  // --columns, as named
  int Jobs = 0;                      // --jobs: threads running lines; 0 for one per core
  double LineSeconds = 10.0;         // --line-seconds: how long a line's searches may run
  // The schedule's settings for this run, over those kept beside the state file.
  std::optional<bool> CloseBalance;           // --close-balance
  std::optional<CalendarDate> FirstDate;      // --first-date
  std::optional<ScheduleYears> Years;         // --calendar-years
  std::optional<bool> YearView;               // --year-view
  std::string Pdf;         // the table (the schedule unless another is named) as a PDF file
  bool Print = false;      // ... sent to the printer
};

enum class DriverAction {
  Run,          // run the tokens
  ShowUsage,    // --help or -h
  ShowVersion,  // --version
  Bad,          // a one-line reason is in the error text; exit status 2
};

// Parses the whole command line (without the program name). Every token is checked (an
// unknown one makes the line Bad) but none is kept: `tokenArguments` marks the arguments
// that hold tokens, to be read again with ForEachToken as they run, so a command line of a
// million tokens never exists a second time in memory.
DriverAction ParseCommandLine(std::span<const char* const> args, DriverOptions& options,
                              std::vector<bool>& tokenArguments, std::string& error);
// The same, keeping the tokens (for tests and short command lines).
DriverAction ParseCommandLine(const std::vector<std::string>& args, DriverOptions& options,
                              std::vector<KeyToken>& tokens, std::string& error);
std::string DriverUsageText();
std::string DriverVersionText();

// Runs `each` on the tokens of a text (words between white space, as ParseTokens reads
// them), one word parsed at a time. False with the message at the first unknown token
// (nothing of that word runs), or as soon as `each` returns false.
bool ForEachToken(std::string_view text, std::string& error, const std::function<bool(const KeyToken&)>& each);

// The message for a screen the calculator has no layout for.
std::string UnsupportedScreenText(int width, int height);

class KeyDriver {
 public:
  explicit KeyDriver(const DriverOptions& options = {});
  ~KeyDriver();
  KeyDriver(const KeyDriver&) = delete;
  KeyDriver& operator=(const KeyDriver&) = delete;

  // False (with a message) when the screen or the picture cannot be set up.
  bool Start(std::string& error);
  // After a failed Start: the exit status that fits, 2 for what the command line asked
  // (a screen, a state file path), 1 for what the machine lacks (a library).
  int FailureStatus() const { return failureStatus_; }
  // Runs one token; false once the calculator has been closed (the rest is ignored).
  bool Run(const KeyToken& token);
  // Ends like closing the window: saves the state file when one is in use and writes the
  // screenshot when one was asked for. False, with a reason, when either failed (or the
  // state file could not be written at the start).
  bool Finish(std::string& error);
  SessionReport Report() const { return session_.Report(); }
  CalcState& State() { return session_.State(); }
  // The schedule's settings: those beside the state file, with the options over them.
  const ScheduleOptions& Schedule() const { return schedule_; }
  // The picture; only with options.Picture.
  CalculatorView& View() { return *view_; }

 private:
  DriverOptions options_;
  KeySession session_;
  std::unique_ptr<CalculatorView> view_;
  FixedDisplay display_;    // what text is measured with when there is no picture
  int folderLock_ = -1;     // the state file's folder, locked while it is in use
  StateKeeper keeper_;      // the state file and the statistics sums beside it, with --state or --job
  int failureStatus_ = 2;   // see FailureStatus
  ScheduleOptions schedule_;  // the schedule's settings: beside the state file, under the options
  std::string startError_;  // the first save failed: Finish reports it
  std::string jobFolder_;   // --job's folder in the jobs index; empty for the default job
  // The jobs page as the window lists it, with this run's job in use.
  Table JobsPageTable() const;
  // The session's save requests write the state this run keeps (--state, --job with --save).
  void SaveWhenAsked();
};

// Runs a whole key sequence through the driver (the real picture unless options say
// otherwise, the state file when one is named) and returns the final report, or the error
// in angle brackets as the line.
SessionReport RunDriverKeys(const std::string& keys, const DriverOptions& options = {});

// The job --job names, looked up among the calculator's jobs: its folder, or false with a
// one-line reason (no such job).
bool FindNamedJob(const std::string& name, std::string& folder, std::string& error);
// --list-jobs: a header, then one line per job: its name (\\ \t \n \r escaped), its folder,
// the day its state last changed (ISO 8601) and what it holds.
std::string JobListText();

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);
