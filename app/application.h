// The calculator as a desktop application: the record of a run, start-up in order, the
// event loop, and shut-down.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/jobs.h"
#include "app/state_keeper.h"
#include "calculator/calc_state.h"
#include "keypad/key_session.h"
#include "layout/screen_layout.h"
#include "platform/print_job.h"
#include "platform/single_instance.h"
#include "platform/window.h"
#include "ui/calculator_view.h"
#include "ui/keyboard_focus.h"
#include "ui/panel.h"

inline constexpr const char* kWindowTitle = "Kalvex SE";
inline constexpr int kSecondTimerId = 100;  // the one-second timer (reminder, held mantissa)
inline constexpr int kSecondTimerPeriod = 1000;
inline constexpr int kSaveTimerId = 101;    // the save a second after the first unsaved change
inline constexpr int kTooltipTimerId = 102; // the tooltip after the pointer rests on a key
inline constexpr int kTooltipDelay = 600;
inline constexpr int kKeyMapTimerId = 103;  // the key map once Ctrl is held a moment
inline constexpr int kKeyMapDelay = 350;

struct Application {
  KeySession Session;                        // the calculator, and every way into it
  CalcState& State = Session.State();
  std::unique_ptr<CalculatorView> View;      // its picture; null until the skin library is found
  AppOptions Options;                        // the device screen chosen on the command line
  InstanceHandle Instance;                   // the state folder's lock while we run
  StateKeeper Keeper;                        // the state file, the tape and the sums, and their saving
  JobShelf Jobs;                             // the jobs beside the state; Keeper keeps the one in use
  // What the name typed in the panel is for: a new job, a copy of the one in use, or the
  // chosen job's new name (Renaming, its folder).
  enum class JobNaming { New, Copy, Rename } Naming = JobNaming::New;
  std::string Renaming;
  bool StylusDown = false;                   // a touch in the window awaits its lift
  bool TouchedKey = false;                   // ... and it touched a key
  std::string SkinMessage;                   // why the user's own skins or icon are not used, or empty
  bool SavePending = false;                  // the save timer runs: later changes wait for it
  std::string CleanupText;                   // what the install clean-up did, for the panel
  PrintSender Printer;                       // pages on their way to the print system

  // The window: the picture shown whole at the largest scale that fits, centred.
  int Orientation = OrientationPortrait;     // as the user turned it (Ctrl+R), remembered
  PicturePlacement Placement{1, 0, 0};       // the picture's scale and place in the window
  int WindowWidth = 0;                       // the client area, in window pixels
  int WindowHeight = 0;
  uint32_t Background = 0;                   // the case colour around the picture

  // The panel beside the picture (F2), in window pixels, and the tab that opens it.
  PanelState Panel;
  SurfaceHandle PanelPicture;
  int PanelX = 0;
  int PanelY = 0;
  int PanelWidth = 0;
  int PanelHeight = 0;

  // What shows over the picture for a while.
  bool KeyMapHeld = false;                   // Ctrl is down
  bool KeyMapShown = false;                  // the key map is on the window
  bool KeyMapSticky = false;                 // Ctrl+/ (or a help page that did not open) keeps it
  SurfaceHandle KeyMapPicture;               // drawn for the current scale and orientation
  int HoverKey = -1;                         // the key under the pointer, or -1
  SurfaceHandle TooltipPicture;              // the tooltip shown now, if any
  int TooltipX = 0;
  int TooltipY = 0;
  bool WindowSystemStarted = false;
  bool Running = false;                      // the event loop goes on
  int ExitCode = 0;                          // what the event loop ends with
  unsigned long long StartedAt = 0;          // steady-clock microseconds when main began
  std::string Title;                         // the window's title as last set
  unsigned long long CpuBeforeMain = 0;      // processor microseconds used before main began
  unsigned long long MappedAt = 0;           // steady-clock microseconds when the window was mapped

  // Assistive technology and those who read the keys another way (app/accessibility_events.cpp).
  bool Assisted = false;                     // the accessibility bus has the window's tree
  std::string AssistedWhy;                   // what the desktop said about it, for --report-startup
  KeyboardFocus Focus;                       // the focus ring, while focus mode is on
  std::string Spoken;                        // what the display said when last reported
  std::string SpokenStatus;                  // the panel's status line when last reported
  uint64_t KeyPresses = 0;                   // keys that reached the calculator (clicked or typed) ...
  uint64_t KeyPressesSpoken = 0;             // ... and how many of them had the display said after them
  bool HighContrast = false;                 // the high-contrast picture is shown
  std::string PlainSkinRoot;                 // the skins' folder of the usual picture
  unsigned long long FirstFrameAt = 0;       // steady-clock microseconds when the first frame was on the screen
  unsigned long long AssistanceMicroseconds = 0;  // what publishing the tree took at start-up
};

// Microseconds on a steady clock; main notes it first thing for --report-startup.
unsigned long long SteadyMicroseconds();

// Single instance, window system, screen type, skin library, then the transient reset,
// the state and the install clean-up. 0 to go on; −1 when another calculator runs (it was
// asked to come forward); 1 without a display or a skin library; 2 for an unsupported screen.
// The state file is not touched unless everything before it succeeded.
int InitInstance(Application& app, const AppOptions& options);
// The window at the size of the skin area, its first size event and paint, all before the
// window is shown, so it appears with the calculator drawn in it. False if the window
// could not be made.
bool CreateMainWindow(Application& app);
// Waits for events and routes them until the window is destroyed; returns the exit code.
int RunEventLoop(Application& app);
// Releases the window system and the instance lock.
void ShutDown(Application& app);

// The title the window shows now: the name, the payment settings that change answers
// (P/YR, BEGIN or END), and why the state is not saved if it is not.
void UpdateTitle(Application& app);
// The title's text for a calculator, a save status and the job's name (none when the user
// never made a job).
std::string TitleText(const CalcState& s, const std::string& saveStatus, const std::string& jobName = {});
// The job's name as the title shows it: empty while the default job is the only one and
// keeps its first name.
std::string TitleJobName(const JobShelf& jobs);

// The zoom and orientation remembered from the last run, in the key store.
inline constexpr const char* kWindowKey = "Software\\Kalvex SE\\Window";
