// The calculator as a desktop application: start-up in order, the window's event handlers
// and the table that routes events to them, and the close that saves the state.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "engine/calc_state.h"
#include "platform/single_instance.h"
#include "platform/window.h"
#include "ui/calculator_view.h"

inline constexpr const char* kWindowTitle = "Kalvex SE";
inline constexpr int kMessageTimerId = 100;      // the timed message's one-second timer
inline constexpr int kMessageTimerPeriod = 1000;
inline constexpr const char* kHelpAnchor = "Main_Contents";

struct Application {
  CalcState State;                           // the calculator
  std::unique_ptr<CalculatorView> View;      // its picture; null until the skin library is found
  AppOptions Options;                        // the device screen chosen on the command line
  InstanceHandle Instance;                   // the single-instance lock while we run
  int ClientWidth = 0;                       // the width the layout was built for
  bool StylusDown = false;                   // a touch in the window awaits its lift
  std::string StatePath;                     // the state file; empty until the state was loaded
  bool WindowSystemStarted = false;
  bool HoldingMantissa = false;              // inside HoldMantissa: this thread already holds State.Lock
  std::deque<WindowEvent> Deferred;          // input that arrived while the mantissa was held
  bool Running = false;                      // the event loop goes on
  int ExitCode = 0;                          // what the event loop ends with
  unsigned long long StartedAt = 0;          // steady-clock microseconds when main began
  unsigned long long CpuBeforeMain = 0;      // processor microseconds used before main began
  unsigned long long MappedAt = 0;           // steady-clock microseconds when the window was mapped
};

// Microseconds on a steady clock; main notes it first thing for --report-startup.
unsigned long long SteadyMicroseconds();

using WindowEventHandler = void (*)(Application& app, const WindowEvent& event);
struct WindowEventRoute {
  WindowEventKind Kind;
  WindowEventHandler Handler;
};
// Searched in order; events of other kinds are dropped.
extern const WindowEventRoute WindowEvents[];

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

// The handlers of WindowEvents.
void OnPaint(Application& app, const WindowEvent& event);
void OnStylusDown(Application& app, const WindowEvent& event);
void OnStylusUp(Application& app, const WindowEvent& event);
void OnTimer(Application& app, const WindowEvent& event);
void OnHelp(Application& app, const WindowEvent& event);
void OnDestroy(Application& app, const WindowEvent& event);
void OnSize(Application& app, const WindowEvent& event);
void OnRotate(Application& app, const WindowEvent& event);
void OnCloseButton(Application& app, const WindowEvent& event);
void OnRedraw(Application& app, const WindowEvent& event);
void OnRaise(Application& app, const WindowEvent& event);
void OnKeyTyped(Application& app, const WindowEvent& event);
void OnCopy(Application& app, const WindowEvent& event);
// Ctrl+plus, Ctrl+minus, Ctrl+0: the whole picture larger or smaller by half steps.
void OnZoom(Application& app, const WindowEvent& event);
void OnPaste(Application& app, const WindowEvent& event);

// The OFF key, the calculator reset with X ≠ 10, an unsupported width and the close
// button: stops the message timer and has the window destroyed on the next turn.
void CloseApplication(Application& app);
// The help page's location as a file URL with the main contents' anchor; empty if the
// page is not found.
std::string HelpPageUrl();
