// The window's event handlers and the table that routes events to them.
#include "app/window_events.h"

#include <cstdio>
#include <optional>

#include "app/help_page.h"
#include "calculator/number_entry.h"
#include "calculator/solver_thread.h"
#include "keypad/key_dispatch.h"
#include "platform/startup_timing.h"
#include "platform/zoom.h"

namespace {

void Present(Application& app) {
  if (app.View) PresentToWindow(*app.View->Target);
}

// After a key: a layout change or a brightness step asks for the whole window.
void ShowChanges(Application& app) {
  if (app.View->Resources.Invalidated) PaintWindow(*app.View);
  Present(app);
}

// The display after something the calculator did by itself (a timer, a search's result).
void ShowDisplay(Application& app) {
  if (app.View->Resources.Invalidated) {
    PaintWindow(*app.View);
  } else {
    DrawDisplay(*app.View);
  }
  Present(app);
}

// A running search is stopped and has posted before the layout or the file is touched.
void StopWorker(Application& app) { InterruptSolver(app.State); }

std::optional<NamedKey> CalculatorKeyOf(WindowKey key) {
  switch (key) {
    case WindowKey::Enter: return NamedKey::Enter;
    case WindowKey::Backspace: return NamedKey::Backspace;
    case WindowKey::Escape: return NamedKey::Escape;
    case WindowKey::Delete: return NamedKey::Delete;
    case WindowKey::Tab: return NamedKey::Tab;
    case WindowKey::Space: return NamedKey::Space;
    case WindowKey::Insert: return NamedKey::Insert;
    case WindowKey::F9: return NamedKey::F9;
    case WindowKey::None: break;
  }
  return std::nullopt;
}

}  // namespace

const WindowEventRoute WindowEvents[] = {
    {.Kind = WindowEventKind::Paint, .Handler = OnPaint},
    {.Kind = WindowEventKind::StylusUp, .Handler = OnStylusUp},
    {.Kind = WindowEventKind::StylusDown, .Handler = OnStylusDown},
    {.Kind = WindowEventKind::Timer, .Handler = OnTimer},
    {.Kind = WindowEventKind::Help, .Handler = OnHelp},
    {.Kind = WindowEventKind::CloseRequest, .Handler = OnDestroy},
    {.Kind = WindowEventKind::Size, .Handler = OnSize},
    {.Kind = WindowEventKind::Rotate, .Handler = OnRotate},
    {.Kind = WindowEventKind::CloseButton, .Handler = OnCloseButton},
    {.Kind = WindowEventKind::Redraw, .Handler = OnRedraw},
    {.Kind = WindowEventKind::Raise, .Handler = OnRaise},
    {.Kind = WindowEventKind::KeyTyped, .Handler = OnKeyTyped},
    {.Kind = WindowEventKind::Copy, .Handler = OnCopy},
    {.Kind = WindowEventKind::Paste, .Handler = OnPaste},
    {.Kind = WindowEventKind::ZoomIn, .Handler = OnZoom},
    {.Kind = WindowEventKind::ZoomOut, .Handler = OnZoom},
    {.Kind = WindowEventKind::ZoomReset, .Handler = OnZoom},
};
const size_t WindowEventCount = std::size(WindowEvents);

void OnPaint(Application& app, const WindowEvent&) {
  PaintWindow(*app.View);
  Present(app);
}

void OnStylusDown(Application& app, const WindowEvent& event) {
  app.StylusDown = true;
  HandleTouch(*app.View, event.X, event.Y);
  ShowChanges(app);
}

void OnStylusUp(Application& app, const WindowEvent&) {
  // A button pressed elsewhere and released over the calculator is no lift: unlike the
  // stylus, a mouse can come up without having gone down here.
  if (!app.StylusDown) return;
  app.StylusDown = false;
  HandleLift(*app.View);
  ShowChanges(app);
}

void OnTimer(Application& app, const WindowEvent& event) {
  if (event.TimerId == kSaveTimerId) {
    SaveNow(app.Keeper, app.State);
    UpdateTitle(app);
    return;
  }
  if (event.TimerId != kSecondTimerId) return;
  SecondTimerExpired(app.State);
  ShowDisplay(app);
}

void OnHelp(Application&, const WindowEvent&) {
  const std::string url = HelpPageUrl();
  if (url.empty() || !OpenUrl(url)) std::fprintf(stderr, "kalvex: the help page could not be opened\n");
}

void OnDestroy(Application& app, const WindowEvent&) {
  StopWorker(app);
  StopWindowTimer(kSaveTimerId);
  app.ExitCode = 0;
  if (!SaveAtClose(app.Keeper, app.State)) {
    // The user must know before the window goes: the work since the last save is lost.
    ReportFailure(kWindowTitle, "the calculator's state could not be saved to " + app.Keeper.Path + ": " +
                                    app.Keeper.Problem);
    app.ExitCode = 1;
  }
  app.State.OperatorStack.clear();
  app.State.ValueStack.clear();
  CloseMainWindow();
  app.Running = false;
}

void OnSize(Application& app, const WindowEvent& event) {
  // A window manager may repeat the size it gave; only a new width turns the calculator.
  if (event.Width == app.ClientWidth) return;
  StopWorker(app);
  if (!SetClientWidth(*app.View, event.Width)) {
    CloseApplication(app);
    return;
  }
  app.ClientWidth = event.Width;
  ClearCalculation(app.State);
  StartupPhaseTimer timer(StartupPhase::FirstPaint);
  PaintWindow(*app.View);
  Present(app);
}

void OnRotate(Application& app, const WindowEvent&) {
  const ScreenInfo& screen = app.View->Resources.Screen;
  if (screen.Orientation == OrientationSquare) return;
  const int turned = screen.Orientation == OrientationPortrait ? OrientationLandscape : OrientationPortrait;
  ResizeMainWindow(SkinArea[turned].Width * screen.ScaleFactor, SkinArea[turned].Height * screen.ScaleFactor);
}

void OnCloseButton(Application& app, const WindowEvent&) { CloseApplication(app); }

void OnRedraw(Application& app, const WindowEvent&) {
  // The worker's job has ended: its values are posted here, on this thread.
  CollectSolverResult(app.State);
  ShowDisplay(app);
}

void OnRaise(Application&, const WindowEvent&) { RaiseMainWindow(); }

// A typed key is a tap of its keypad key. While the mouse holds a key down the keyboard
// waits: the coming lift belongs to the key the mouse touched.
void OnKeyTyped(Application& app, const WindowEvent& event) {
  if (app.StylusDown) return;
  std::optional<KeyChord> chord;
  if (std::optional<NamedKey> named = CalculatorKeyOf(event.Key)) {
    chord = ChordForNamedKey(*named);
  } else {
    chord = ChordForCharacter(event.Character);
  }
  if (!chord) return;
  KeyboardDown(*app.View, *chord);
  HandleLift(*app.View);
  ShowChanges(app);
}

void OnZoom(Application&, const WindowEvent& event) {
  // The picture keeps its size; only the window grows, so the layout and the calculation
  // stay as they are.
  if (event.Kind == WindowEventKind::ZoomReset) {
    SetWindowZoom(kMinimumZoom);
  } else {
    SetWindowZoom(StepZoom(WindowZoom(), event.Kind == WindowEventKind::ZoomIn ? 1 : -1));
  }
}

void OnCopy(Application& app, const WindowEvent&) { WriteClipboard(ClipboardText(app.State)); }

void OnPaste(Application& app, const WindowEvent&) {
  if (app.StylusDown) return;
  PasteNumber(*app.View, ReadClipboard());
  ShowChanges(app);
}

void CloseApplication(Application&) {
  StopWindowTimer(kSecondTimerId);
  CloseWindowSoon();
}
