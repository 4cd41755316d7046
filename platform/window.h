// The application's one window and its event queue: SDL events are translated here, at
// the edge, into the calculator's own WindowEvent record, and timers post into the queue.
#pragma once

#include <cstdint>
#include <string>

#include "platform/x_clipboard.h"

struct Surface;

enum class WindowEventKind {
  None,          // nothing arrived before the wait ended
  Paint,         // part of the window must be drawn again
  StylusDown,    // left mouse button (or a touch) went down at X, Y
  StylusUp,      // ... and came up; the position is not used
  Timer,         // a window timer ran out: TimerId says which
  Help,          // F1: the user asks for the help page
  Rotate,        // Ctrl+R: switch portrait and landscape
  Size,          // the client area changed: Width is the new width
  CloseButton,   // the window manager's close button, or SIGINT, SIGTERM or SIGHUP
  CloseRequest,  // CloseWindowSoon was called: the window is to be destroyed
  Redraw,        // the worker thread posted a result: draw the display
  Raise,         // another start asked this instance to come to the front
  KeyTyped,      // a character was typed (Character) or a named key pressed (Key)
  Copy,          // Ctrl+C
  Paste,         // Ctrl+V
  ZoomIn,        // Ctrl+plus
  ZoomOut,       // Ctrl+minus
  ZoomReset,     // Ctrl+0
  Undo,          // Ctrl+Z
  Redo,          // Ctrl+Shift+Z or Ctrl+Y
  KeyMapHold,    // Ctrl went down (alone): the key map may show while it is held
  KeyMapRelease, // Ctrl came up
  KeyMapToggle,  // Ctrl+/: the key map on or off until asked again
  Hover,         // the pointer moved to X, Y over the window; X is −1 once it left
  HelpFailed,    // the help page could not be opened (posted by the opener's watcher)
  PanelToggle,   // F2: the panel beside the picture opens or closes
  CopyTable,     // Ctrl+Shift+C: the panel's page as tab-separated text
  SaveTable,     // Ctrl+S: the panel's page as a CSV file
  PasteFlows,    // Ctrl+Shift+V: a column of numbers as cash flows
  ClearTape,     // Ctrl+Shift+Delete (or Ctrl+Shift+Backspace): the tape emptied
  Wheel,         // the mouse wheel turned: Y notches, positive away from the user; X
                 // notches sideways (a tilted wheel, a touchpad, or Shift held), positive right
  PanelPage,     // Ctrl+1 to Ctrl+9 (X: the page, 0 to 8; past the last page nothing), Ctrl+PgUp or Ctrl+PgDn (X −1, Y −1 or +1)
  SavePdf,       // Ctrl+P: the panel's page as a PDF file
  PrintPage,     // Ctrl+Shift+P: the panel's page sent to the printer
  YearView,      // F3: the schedule with one row per year, or per period again
  Accessibility, // the accessibility bus has something for us (posted by its watcher)
  FocusMode,     // F6: the keyboard focus ring on or off
  HighContrast,  // Ctrl+H: the high-contrast picture on or off
  SwitchJob,     // Ctrl+J: the job chosen on the jobs page, or the next one
  Printed,       // the print system answered about the page sent (posted by the sender)
};

// Keys without a character of their own that the calculator listens to.
// The arrows and paging keys go to the panel; the calculator has no use for them.
enum class WindowKey {
  None, Enter, Backspace, Escape, Delete, Tab, Space, Insert, F9, PageUp, PageDown, Home, End, Up, Down, Left, Right
};

struct WindowEvent {
  WindowEventKind Kind = WindowEventKind::None;
  int X = 0;        // StylusDown, Hover: window pixels from the client area's corner
  int Y = 0;
  int TimerId = 0;  // Timer
  int Width = 0;    // Size: the client area's new size in window pixels
  int Height = 0;
  char32_t Character = 0;          // KeyTyped: the character, when Key is None
  WindowKey Key = WindowKey::None;  // KeyTyped: the named key
  bool Shift = false;               // KeyTyped: Shift was held with the named key (Shift+Tab)
};

// Called once by the entry point before anything is shown. False, with a one-line reason,
// when there is no display to open a window on.
bool StartWindowSystem(std::string* why);
// Called once by the entry point on the way out, after the window is gone.
void StopWindowSystem();

// Called by start-up: one window titled `title` whose client area is width × height,
// resizable and maximizable, never smaller than minWidth × minHeight; made hidden so that
// its icon and first picture are ready before ShowMainWindow puts it at the window
// manager's default place. False if it could not be made.
bool OpenMainWindow(const std::string& title, int width, int height, int minWidth, int minHeight);
// Called once, after the first PresentLayers: the window appears; it is mapped when this
// returns. True when it appeared showing what was presented (on X); otherwise present
// again: what was drawn into a hidden window is not on the screen.
bool ShowMainWindow();
// The largest icon taken: the desktop shows one of at most a few hundred pixels.
constexpr int kMaxIconSize = 512;
// Called once the window exists: the PNG at `path`, transparency kept, becomes the
// window's icon. False, with the reason in `why`, if it could not be read (or is larger
// than kMaxIconSize either way).
bool SetWindowIcon(const std::string& path, std::string* why = nullptr);
// Called by the zoom, rotate and panel commands: asks for a new client area; the Size
// event follows if the window manager agrees. Where it keeps the size it has, the window's
// surface keeps that size too, so every picture presented covers the whole window.
void ResizeMainWindow(int width, int height);
// Whether the window is maximized (or full screen): then its size is the desktop's to keep.
bool MainWindowMaximized();
// A maximized window goes back to its own size, as before a zoom step.
void RestoreMainWindow();
// The largest client area a window can have on the screen the window is on (the screen's
// usable part less the window's frame), for the sizes asked of ResizeMainWindow; before the
// window exists, of the first screen with a title bar allowed for. False when unknown.
bool UsableWindowArea(int& width, int& height);
// The client area's size now, in window pixels.
void MainWindowSize(int& width, int& height);
// Where the client area's corner is on the screen (for assistive technology); false unknown.
bool MainWindowOrigin(int& x, int& y);
// Whether the window has the keyboard focus.
bool MainWindowActive();
// How much larger than 96 dpi the desktop draws, as SDL reports it for the window's
// display (1 when it reports nothing), in half steps.
double DesktopScale();
// Called after drawing: the window filled with `background` (0x00BBGGRR), then each layer
// copied at its place, in order; a keyed layer leaves its pure red pixels out.
struct WindowLayer {
  const Surface* Picture;
  int X;
  int Y;
  bool Keyed;
};
void PresentLayers(const WindowLayer* layers, int count, uint32_t background);
// Called when the title should say more (a save that failed): the window's new title.
void SetWindowTitle(const std::string& title);
// Called once the window is open: when the display goes away under the window (logout, a
// dropped remote link), lastWords runs on the thread that noticed, then the process ends
// with status 1. It must only save.
void OnDisplayLost(void (*lastWords)());
// (From then on an X protocol error, such as a late request about a window already gone, is
// said on standard error and the calculator goes on.)
// The same for protocol errors from before the window opens until the very end (SDL's own
// connections closing); called before SDL starts on X.
void PassOverProtocolErrors();
// Called when another start asks for it: brings the window to the front.
void RaiseMainWindow();
// Called by the destroy handler: the window disappears.
void CloseMainWindow();

// Called by the event loop: the next event, waiting at most timeoutMs (−1: for ever).
WindowEvent WaitWindowEvent(int timeoutMs);
// Milliseconds since the window system started; for deadlines inside the event loop.
unsigned long long WindowTicks();
// Safe from any thread: puts an event of this kind (no payload) into the queue.
void PostWindowEvent(WindowEventKind kind);
// Asks for the window to be destroyed on the next turn of the event loop; safe to call
// from inside any handler.
void CloseWindowSoon();

// Called by the application's timer hooks: a one-shot timer that posts a Timer event with
// `id` after periodMs; starting it again restarts it. Safe from any thread.
void StartWindowTimer(int id, int periodMs);
void StopWindowTimer(int id);

// Called by the copy and paste handlers: the desktop's clipboard as UTF-8 text. Reading
// takes at most `limit` bytes and says what it found: text, nothing, something that is no
// text (a picture), or a text too long (read no further).
void WriteClipboard(const std::string& text);
ClipboardContent ReadClipboard(size_t limit);

// Called when the application cannot go on: `text` on standard error after "kalvex: ",
// and in a message box titled `title` when a display is there to show one.
void ReportFailure(const std::string& title, const std::string& text);

// The folder of the running program, with a trailing slash; empty if unknown.
std::string ProgramFolder();
