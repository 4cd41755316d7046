// The window as assistive technology (a screen reader, a magnifier) reads it: a tree of
// accessible objects published on the desktop's accessibility bus through ATK and its
// AT-SPI bridge. The libraries (GLib, ATK, the bridge) are opened with dlopen only when
// the session says assistive technology is on, so a start without it loads nothing more.
//
// The caller describes the window as plain nodes (AccessibleNode) after every event; this
// unit keeps one accessible object per node id, and reports what changed as a screen
// reader expects: names, texts (text-changed, so a new display line is spoken), states,
// focus, children, table rows. What the reader asks to be done (a button pressed, an
// object focused) is queued for the UI thread, which takes it with TakeAccessibleRequests
// and runs it as a click would be.
//
// Threads: everything here runs on the UI thread but the watcher, which only waits on the
// accessibility bus's sockets and calls `wake` (the UI thread then calls
// RunAccessibilityWork). ATK's callbacks thus run on the UI thread, between events.
#pragma once

#include <string>
#include <vector>

enum class AccessibleRole {
  Frame,        // the window
  StatusBar,    // the display: a text whose changes are spoken
  Panel,        // a group (the keypad, the panel beside the picture)
  PushButton,   // a key, a panel button
  PageTabList,  // the panel's tabs
  PageTab,      // one tab
  Table,        // a panel page's table (its cells come from Table below)
  Label,        // a line of text (the panel's status)
  Entry,        // text being typed (the file name the panel asks for)
  Chart,        // a picture of figures: its description says them in words
};

// A table's content: column headers, rows of cell texts, and where its cells are drawn.
struct AccessibleTableData {
  std::vector<std::string> Columns;
  std::vector<std::vector<std::string>> Rows;  // each as long as Columns
  std::vector<int> ColumnX;                     // window pixels, per column (as drawn, scrolled)
  std::vector<int> ColumnWidth;
  int RowsTop = 0;     // window pixels of the first row shown
  int RowHeight = 0;
  int FirstRow = 0;    // the first row shown, and how many fit
  int VisibleRows = 0;
  int FocusedRow = -1;  // with the table focused, its row that has the focus (its first cell gets it)
};

struct AccessibleNode {
  std::string Id;           // stable: the same thing keeps the same id from one update to the next
  AccessibleRole Role = AccessibleRole::Panel;
  std::string Name;         // UTF-8, what a reader says first
  std::string Description;  // UTF-8, said on request
  std::string Text;         // StatusBar, Label, Entry: the text itself
  int Action = -1;          // >= 0: the object can be pressed; the request carries this number
  bool Focusable = false;
  bool Focused = false;
  bool Selected = false;    // a page tab shown
  bool Showing = true;      // drawn in the window now
  bool Live = false;        // its text changes are announced without the focus moving there
  int X = 0;                // window pixels
  int Y = 0;
  int Width = 0;
  int Height = 0;
  AccessibleTableData Table;  // Role Table
  std::vector<AccessibleNode> Children;
};

// What assistive technology asked for.
struct AccessibleRequest {
  enum class Kind { Press, Focus } What = Kind::Press;
  int Action = -1;   // Press: the node's Action
  std::string Id;    // Focus: the node to focus
};

// What the desktop asks for. Assistive technology: KALVEX_ACCESSIBILITY=1 or 0 decides (for
// tests, and users who want it either way); NO_AT_BRIDGE=1 turns it off as for every
// toolkit; otherwise the session bus is asked whether the accessibility bus reports
// IsEnabled (the desktop's toolkit-accessibility setting) or ScreenReaderEnabled. No session
// bus, or no accessibility bus running, is off. High contrast: GTK_THEME naming a
// high-contrast theme, or the desktop's settings portal (GNOME's high-contrast key, the
// freedesktop contrast preference). Nothing is started to answer: a bus or portal that is
// not running counts as no. Each question waits at most half a second.
struct DesktopSettings {
  bool AssistiveTechnology = false;
  bool HighContrast = false;
  std::string Why;  // what decided about assistive technology, for --report-startup
};
DesktopSettings AskDesktop();
// AskDesktop on a thread of its own from start-up, and its answer when needed.
void StartDesktopCheck();
DesktopSettings DesktopCheckResult();

// Loads GLib, ATK and the bridge and registers the application `name` on the accessibility
// bus. `wake` is called from the watcher thread when the bus has something for us; it must
// only post (the window's event queue). False, with the reason, if a library is missing or
// the bus refused.
bool StartAccessibility(const std::string& name, void (*wake)(), std::string* why);
bool AccessibilityStarted();
// The window's content now: `window` is the frame (its children the display, the keypad,
// the panel); (screenX, screenY) where the window's client area is on the screen; `active`
// whether the window has the keyboard focus. Changes since the last update are reported.
void UpdateAccessibleTree(const AccessibleNode& window, int screenX, int screenY, bool active);
// Says `text` to a listener now, where the reader supports announcements (and is ignored
// where not): what the display says after a key, without the focus moving.
void AnnounceAccessibly(const std::string& text);
// Runs what the bus asked of us (ATK's callbacks run here); call when `wake` was called,
// and after UpdateAccessibleTree so the changes leave at once.
void RunAccessibilityWork();
std::vector<AccessibleRequest> TakeAccessibleRequests();
// Unregisters from the bus; the libraries stay loaded until the process ends.
void StopAccessibility();
