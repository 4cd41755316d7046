// The driver behind kalvex-keys: the headless key session with the real picture (layout,
// fonts, skins, drawing on an off-screen surface), the state file when one is named, and
// a screenshot at the end.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/stat_sums_file.h"
#include "calculator/calc_state.h"
#include "desk/tables.h"
#include "keypad/key_session.h"

struct CalculatorView;

struct DriverOptions {
  int ScreenWidth = 480;
  int ScreenHeight = 640;
  std::string StateFile;   // empty: start from defaults and write no file
  std::string Screenshot;  // empty: no picture
  bool Trace = false;      // one line per token
  bool Csv = false;        // one CSV row per token
  int Scale = 0;           // the picture's device pixels per base unit; 0: the screen's own
  int Table = -1;          // a DeskPage to print after the keys instead of the report; -1 none
  int Panel = -1;          // a DeskPage the screenshot shows in the open panel; -1 closed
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

// Parses the whole command line (without the program name).
DriverAction ParseCommandLine(const std::vector<std::string>& args, DriverOptions& options,
                              std::vector<KeyToken>& tokens, std::string& error);
std::string DriverUsageText();
std::string DriverVersionText();

class KeyDriver {
 public:
  explicit KeyDriver(const DriverOptions& options = {});
  ~KeyDriver();
  KeyDriver(const KeyDriver&) = delete;
  KeyDriver& operator=(const KeyDriver&) = delete;

  // False (with a message) when the screen or the picture cannot be set up.
  bool Start(std::string& error);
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
  CalculatorView& View() { return *view_; }

 private:
  DriverOptions options_;
  KeySession session_;
  std::unique_ptr<CalculatorView> view_;
  int folderLock_ = -1;     // the state file's folder, locked while it is in use
  StatSumsKeeper statSums_;  // the shifted statistics sums beside the state file
  ScheduleOptions schedule_;
  std::string startError_;  // the first save failed: Finish reports it
};

// Runs a whole key sequence through the driver (the real picture, the state file when one
// is named) and returns the final report, or the error in angle brackets as the line.
SessionReport RunDriverKeys(const std::string& keys, const DriverOptions& options = {});
