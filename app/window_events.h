// The window's events and the handlers they are routed to, each on the UI thread.
#pragma once

#include "app/application.h"

using WindowEventHandler = void (*)(Application& app, const WindowEvent& event);
struct WindowEventRoute {
  WindowEventKind Kind;
  WindowEventHandler Handler;
};
// Searched in order; events of other kinds are dropped.
extern const WindowEventRoute WindowEvents[];
extern const size_t WindowEventCount;

void OnPaint(Application& app, const WindowEvent& event);
void OnStylusDown(Application& app, const WindowEvent& event);
void OnStylusUp(Application& app, const WindowEvent& event);
void OnTimer(Application& app, const WindowEvent& event);
void OnHelp(Application& app, const WindowEvent& event);
void OnHelpFailed(Application& app, const WindowEvent& event);
void OnDestroy(Application& app, const WindowEvent& event);
// Any size, maximized or not: the picture at the largest whole scale that fits, centred;
// the calculation is never touched.
void OnSize(Application& app, const WindowEvent& event);
void OnRotate(Application& app, const WindowEvent& event);
void OnCloseButton(Application& app, const WindowEvent& event);
void OnRedraw(Application& app, const WindowEvent& event);
void OnRaise(Application& app, const WindowEvent& event);
void OnKeyTyped(Application& app, const WindowEvent& event);
void OnCopy(Application& app, const WindowEvent& event);
// Ctrl+plus, Ctrl+minus, Ctrl+0: the window one scale larger or smaller, or back to 1×.
void OnZoom(Application& app, const WindowEvent& event);
void OnPaste(Application& app, const WindowEvent& event);
void OnUndo(Application& app, const WindowEvent& event);
void OnRedo(Application& app, const WindowEvent& event);
// Holding Ctrl (or Ctrl+/ once) shows each key's keyboard letter on the keypad.
void OnKeyMap(Application& app, const WindowEvent& event);
// The pointer resting on a key brings its tooltip.
void OnHover(Application& app, const WindowEvent& event);

// The OFF key, the calculator reset with X ≠ 10 and the close button: stops the timers and
// has the window destroyed on the next turn.
void CloseApplication(Application& app);

// The window drawn again from the picture and what shows over it.
void PresentWindow(Application& app);
// Asks the window manager for the size of the picture at `scale` (with the panel beside it
// when it is open), then places everything for the size the window has.
void ResizeWindowFor(Application& app, int scale);
// The largest whole scale at which the picture (with the panel when open) fits on the
// screen, window frame included; kMaxRenderScale where the screen's size is unknown.
int LargestScaleOnScreen(int orientation, bool panelOpen);
// The zoom, the shape and the panel remembered for the next start.
void RememberWindow(const Application& app);

// The panel (app/panel_events.cpp). F2 and the tab at the picture's edge open and close it;
// a click in it picks a page, a flow or a button; the wheel and the paging keys scroll it.
void OnPanelToggle(Application& app, const WindowEvent& event);
void OnPanelClick(Application& app, int x, int y);
void OnWheel(Application& app, const WindowEvent& event);
// Ctrl+1 to Ctrl+6 and Ctrl+PgUp, Ctrl+PgDn: the panel at that page (opened if closed).
void OnPanelPage(Application& app, const WindowEvent& event);
// PgUp, PgDn, Home, End, Up, Down, Left and Right while the panel is open; the file name
// while it is asked for. True when the panel took the key.
bool PanelTakesKey(Application& app, const WindowEvent& event);
// Ctrl+V or Ctrl+Shift+V while the panel asks for a name or a date: the clipboard's first
// line goes into the answer. False when nothing is asked (the paste is the calculator's).
bool PasteIntoPrompt(Application& app);
// Ctrl+Shift+C, Ctrl+S, Ctrl+Shift+V, Ctrl+Shift+Delete.
void OnCopyTable(Application& app, const WindowEvent& event);
void OnSaveTable(Application& app, const WindowEvent& event);
void OnPasteFlows(Application& app, const WindowEvent& event);
void OnClearTape(Application& app, const WindowEvent& event);
// Ctrl+P and the PDF button: the page in view as a PDF file, named in the panel; Ctrl+Shift+P
// and the Print button: the same pages sent to the printer (lp), or why they were not.
void OnSavePdf(Application& app, const WindowEvent& event);
void OnPrintPage(Application& app, const WindowEvent& event);
void OnPrinted(Application& app, const WindowEvent& event);
// Ctrl+J: the job chosen on the jobs page, else the next job in the list (app/panel_events.cpp).
void OnSwitchJob(Application& app, const WindowEvent& event);
// F3 and the Years button: the schedule with one row per year, or per period again.
void OnYearView(Application& app, const WindowEvent& event);
// The file a name typed at Ctrl+S (or Ctrl+P) stands for: "~" and "~/..." in the home
// folder, a name that is no absolute path in `folder`, and `extension` (".csv", ".pdf")
// added to a name without one.
std::string CsvPathFor(const std::string& typed, const std::string& home, const std::string& folder,
                       const std::string& extension = ".csv");
// One line in the panel's status: a confirmation, or a failure the user must act on.
void SayInPanel(Application& app, std::string text, bool error = false);
// The jobs page's rows read afresh from the jobs and their folders, while it is the page shown.
void ReadJobsPage(Application& app);
