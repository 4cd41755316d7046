// The application's one window and its event queue: SDL events are translated here, at
// the edge, into the calculator's own WindowEvent record, and timers post into the queue.
#pragma once

#include <string>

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
};

// Keys without a character of their own that the calculator listens to.
enum class WindowKey { None, Enter, Backspace, Escape, Delete, Tab, Space, Insert, F9 };

struct WindowEvent {
  WindowEventKind Kind = WindowEventKind::None;
  int X = 0;        // StylusDown: client-area pixels (the picture's, whatever the zoom)
  int Y = 0;
  int TimerId = 0;  // Timer
  int Width = 0;    // Size: new client width in the picture's pixels
  char32_t Character = 0;          // KeyTyped: the character, when Key is None
  WindowKey Key = WindowKey::None;  // KeyTyped: the named key
};

// Called once by the entry point before anything is shown. False, with a one-line reason,
// when there is no display to open a window on.
bool StartWindowSystem(std::string& error);
// Called once by the entry point on the way out, after the window is gone.
void StopWindowSystem();

// Called by start-up: one window titled `title` whose client area is width × height, not
// resizable by dragging, made hidden so that its icon and first picture are ready before
// ShowMainWindow puts it at the window manager's default place. False if it could not be
// made.
bool OpenMainWindow(const std::string& title, int width, int height);
// Called once, after the first PresentToWindow: the window appears; it is mapped when this
// returns. Present again then: what was drawn into a hidden window is not on the screen.
void ShowMainWindow();
// Called once the window exists: the PNG at `path`, transparency kept, becomes the
// window's icon. False if it could not be read.
bool SetWindowIcon(const std::string& path);
// Called by the rotate command: asks for a new client area; the Size event follows.
void ResizeMainWindow(int width, int height);
// Called at start-up (--zoom) and by the zoom keys: the window shows the picture this many
// times larger, smoothly filtered, and reports pointer positions and sizes in the
// picture's pixels. A Paint event follows.
void SetWindowZoom(double zoom);
double WindowZoom();
// Called after drawing: shows `picture` in the window, top-left aligned, at the zoom.
void PresentToWindow(const Surface& picture);
// Called when the title should say more (a save that failed): the window's new title.
void SetWindowTitle(const std::string& title);
// Called once the window is open: when the display goes away under the window (logout, a
// dropped remote link), lastWords runs on the thread that noticed, then the process ends
// with status 1. It must only save.
void OnDisplayLost(void (*lastWords)());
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

// Called by the copy and paste handlers: the desktop's clipboard as UTF-8 text; reading
// gives an empty text when it holds none.
void WriteClipboard(const std::string& text);
std::string ReadClipboard();

// Called when the application cannot go on: `text` on standard error after "kalvex: ",
// and in a message box titled `title` when a display is there to show one.
void ReportFailure(const std::string& title, const std::string& text);

// Called by the help handler: opens a file:// or other URL with the desktop's viewer,
// without waiting and without a shell. False if it could not be started.
bool OpenUrl(const std::string& url);
// The folder of the running program, with a trailing slash; empty if unknown.
std::string ProgramFolder();
