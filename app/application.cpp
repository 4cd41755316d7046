// Start-up, the event handlers and shut-down of the desktop calculator.
#include "app/application.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>

#include "app/install_cleanup.h"
#include "app/skin_library.h"
#include "app/state_file.h"
#include "engine/number_entry.h"
#include "engine/resets.h"
#include "engine/key_table.h"
#include "engine/worker.h"
#include "platform/file_system.h"
#include "platform/startup_timing.h"
#include "platform/zoom.h"

// Handlers run on the UI thread, the only one that draws; the worker asks for a Redraw
// event instead. Every read or write of the calculator here happens under State.Lock.

namespace {

Application& AppOf(void* context) { return *static_cast<Application*>(context); }

// Held by a handler while it reads or draws the calculator; inside HoldMantissa this
// thread owns the lock already, through the key action that asked for the hold.
class StateGuard {
 public:
  explicit StateGuard(Application& app) {
    if (!app.HoldingMantissa) lock_.emplace(app.State.Lock);
  }

 private:
  std::optional<std::lock_guard<std::mutex>> lock_;
};

void Present(Application& app) {
  if (app.View) PresentToWindow(*app.View->Target);
}

// --report-startup: the time to the first frame, and the phases it went to. The phases
// after main are wall-clock times; before main only the processor time is known.
void ReportStartup(const Application& app) {
  const double total = (SteadyMicroseconds() - app.StartedAt) / 1000.0;
  std::printf("startup: %.1f ms to the first painted frame (from main)\n", total);
  std::printf("  process start to main   %6.1f ms of processor time (libraries loaded and linked)\n",
              app.CpuBeforeMain / 1000.0);
  struct Row {
    const char* Name;
    StartupPhase Phase;
  };
  constexpr Row kRows[] = {{"SDL and X", StartupPhase::WindowSystem},
                           {"fonts", StartupPhase::Fonts},
                           {"skin images", StartupPhase::SkinImages},
                           {"first paint", StartupPhase::FirstPaint}};
  double listed = 0;
  for (const Row& row : kRows) {
    const double ms = StartupPhaseMicroseconds(row.Phase) / 1000.0;
    listed += ms;
    std::printf("  %-22s  %6.1f ms\n", row.Name, ms);
  }
  std::printf("  %-22s  %6.1f ms\n", "the rest", total - listed);
  std::printf("  window mapped at %.1f ms, first frame %.1f ms later\n", (app.MappedAt - app.StartedAt) / 1000.0,
              total - (app.MappedAt - app.StartedAt) / 1000.0);
  std::fflush(stdout);
}

// After a key: a layout change or a brightness step asks for the whole window.
void ShowChanges(Application& app) {
  {
    StateGuard guard(app);
    if (app.View->Resources.Invalidated) PaintWindow(*app.View);
  }
  Present(app);
}

// A running search is stopped and has posted before the layout or the file is touched.
// Never called with State.Lock held: the worker needs it to post.
void StopWorker(Application& app) {
  app.State.InterruptRequested.store(1);
  WaitForWorker(app.State);
}

void HostStartTimer(void*) { StartWindowTimer(kMessageTimerId, kMessageTimerPeriod); }
void HostStopTimer(void*) { StopWindowTimer(kMessageTimerId); }
void HostClose(void* context) { CloseApplication(AppOf(context)); }
void HostRedraw(void*) { PostWindowEvent(WindowEventKind::Redraw); }

bool HostSave(void* context) {
  Application& app = AppOf(context);
  return !app.StatePath.empty() && SaveState(app.State, app.StatePath);
}

// The mantissa stays for a second while the window keeps painting. Called from the key's
// lift, which holds State.Lock; input arriving meanwhile waits in Deferred.
void HostHoldMantissa(void* context) {
  Application& app = AppOf(context);
  app.HoldingMantissa = true;
  DrawDisplay(*app.View);
  Present(app);
  const unsigned long long deadline = WindowTicks() + kMessageTimerPeriod;
  for (unsigned long long now = WindowTicks(); now < deadline; now = WindowTicks()) {
    const WindowEvent event = WaitWindowEvent(static_cast<int>(deadline - now));
    if (event.Kind == WindowEventKind::None) continue;
    if (event.Kind == WindowEventKind::Paint) {
      OnPaint(app, event);
    } else if (event.Kind == WindowEventKind::Raise) {
      OnRaise(app, event);
    } else {
      app.Deferred.push_back(event);
    }
  }
  app.HoldingMantissa = false;
}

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

std::string FileUrl(const std::string& path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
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

int InitInstance(Application& app, const AppOptions& options) {
  app.Options = options;
  std::string error;
  const InstanceClaim claim = ClaimSingleInstance(
      InstanceFolder(StateDirectory()), [] { PostWindowEvent(WindowEventKind::Raise); }, app.Instance, error);
  if (claim == InstanceClaim::Another) return -1;
  if (!error.empty()) std::fprintf(stderr, "kalvex: %s\n", error.c_str());

  // The face the first frame shows (of the usual variant) is read, and the picture it is
  // drawn on cleared, on the other core while SDL and X start; a face the state does not
  // choose is simply not used.
  if (ScreenInfo early; DetectScreenType(early, options.ScreenWidth, options.ScreenHeight)) {
    UpdateOrientation(early, options.ScreenWidth);
    const AreaSize& area = SkinArea[std::clamp<int>(early.Orientation, 0, kOrientationCount - 1)];
    PrepareSurface(area.Width * early.ScaleFactor, area.Height * early.ScaleFactor);
    const std::string library = SkinLibraryName(early.ScreenType);
    if (const std::string root = FindSkinRoot(library); !root.empty()) {
      PreloadPng((std::filesystem::path(root) / library).string() + "/" +
                 std::to_string(SkinImageId(0, early.Orientation)) + ".png");
    }
  }

  {
    StartupPhaseTimer timer(StartupPhase::WindowSystem);
    if (!StartWindowSystem(error)) {
      std::fprintf(stderr, "kalvex: %s\n", error.c_str());
      return 1;
    }
  }
  app.WindowSystemStarted = true;

  ScreenInfo screen;
  if (!DetectScreenType(screen, options.ScreenWidth, options.ScreenHeight)) {
    ReportFailure(kWindowTitle, "unsupported screen " + std::to_string(options.ScreenWidth) + "x" +
                                    std::to_string(options.ScreenHeight));
    return 2;
  }
  const std::string library = SkinLibraryName(screen.ScreenType);
  const std::string root = FindSkinRoot(library);
  if (root.empty()) {
    std::string where;
    for (const std::string& r : SkinRoots()) where += (where.empty() ? "" : ", ") + r;
    ReportFailure(kWindowTitle, "cannot start: the skin library " + library + " is missing (looked in " + where + ")");
    return 1;
  }
  app.View = CreateCalculatorView(options.ScreenWidth, options.ScreenHeight, root, error);
  if (!app.View) {
    ReportFailure(kWindowTitle, error);
    return 1;
  }

  ResetTransientState(app.State);
  app.StatePath = DefaultStatePath();
  if (app.StatePath.empty()) std::fprintf(stderr, "kalvex: no state folder: nothing will be remembered\n");
  RestoreStateAtStart(app.State, app.StatePath);
  InstallCleanup(screen.ScreenType);
  return 0;
}

bool CreateMainWindow(Application& app) {
  Host& host = app.State.host;
  host.Context = &app;
  host.StartMessageTimer = HostStartTimer;
  host.StopMessageTimer = HostStopTimer;
  host.HoldMantissa = HostHoldMantissa;
  host.CloseApplication = HostClose;
  host.SaveState = HostSave;
  host.RequestRedraw = HostRedraw;
  ConnectHost(*app.View, app.State);

  // A landscape device screen opens the calculator in landscape.
  const ScreenInfo& screen = app.View->Resources.Screen;
  const int s = screen.ScaleFactor;
  const bool wide = screen.Orientation == OrientationPortrait && app.Options.ScreenWidth > app.Options.ScreenHeight;
  const AreaSize area = SkinArea[wide ? OrientationLandscape : screen.Orientation];
  SetWindowZoom(app.Options.Zoom);
  {
    StartupPhaseTimer timer(StartupPhase::WindowSystem);
    if (!OpenMainWindow(kWindowTitle, area.Width * s, area.Height * s)) return false;
  }
  app.Running = true;
  // The icon comes with the skins, or installed among the desktop's icons; a window
  // without one still works.
  std::vector<std::string> icons;
  for (const std::string& root : SkinRoots()) icons.push_back(root + "/icons/48.png");
  if (std::string program = ProgramFolder(); !program.empty()) {
    icons.push_back(program + "../share/icons/hicolor/48x48/apps/kalvex-se.png");
  }
  for (const std::string& icon : icons) {
    if (SetWindowIcon(icon)) break;
  }
  // The window's first size event builds the layout, as on the handheld, and paints; all
  // of it happens while the window is still hidden, so that it appears with the
  // calculator in it instead of staying empty while fonts and pictures load.
  OnSize(app, WindowEvent{.Kind = WindowEventKind::Size, .Width = area.Width * s});
  {
    StartupPhaseTimer timer(StartupPhase::WindowSystem);
    ShowMainWindow();
  }
  app.MappedAt = SteadyMicroseconds();
  {
    StartupPhaseTimer timer(StartupPhase::FirstPaint);
    Present(app);
  }
  if (app.Options.ReportStartup) {
    // The first frame is on the screen: report, then close the usual way.
    app.Options.ReportStartup = false;
    ReportStartup(app);
    CloseApplication(app);
  }
  return true;
}

int RunEventLoop(Application& app) {
  while (app.Running) {
    WindowEvent event;
    if (!app.Deferred.empty()) {
      event = app.Deferred.front();
      app.Deferred.pop_front();
    } else {
      event = WaitWindowEvent(-1);
    }
    for (const WindowEventRoute& route : WindowEvents) {
      if (route.Kind == event.Kind) {
        route.Handler(app, event);
        break;
      }
    }
  }
  return app.ExitCode;
}

void ShutDown(Application& app) {
  if (app.View) DisconnectHost(*app.View, app.State);
  if (app.WindowSystemStarted) StopWindowSystem();
  app.WindowSystemStarted = false;
  app.Instance.reset();
}

unsigned long long SteadyMicroseconds() {
  return static_cast<unsigned long long>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

void OnPaint(Application& app, const WindowEvent&) {
  {
    StateGuard guard(app);
    PaintWindow(*app.View);
  }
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
  if (event.TimerId != kMessageTimerId) return;
  TimedMessageExpired(app.State);
  {
    StateGuard guard(app);
    DrawDisplay(*app.View);
  }
  Present(app);
}

void OnHelp(Application&, const WindowEvent&) {
  const std::string url = HelpPageUrl();
  if (url.empty() || !OpenUrl(url)) std::fprintf(stderr, "kalvex: the help page could not be opened\n");
}

void OnDestroy(Application& app, const WindowEvent&) {
  StopWorker(app);
  {
    std::lock_guard<std::mutex> lock(app.State.Lock);
    if (!app.StatePath.empty()) SaveStateAtClose(app.State, app.StatePath);
    app.State.OperatorStack.clear();
    app.State.ValueStack.clear();
  }
  CloseMainWindow();
  app.Running = false;
  app.ExitCode = 0;
}

void OnSize(Application& app, const WindowEvent& event) {
  // A window manager may repeat the size it gave; only a new width turns the calculator.
  if (event.Width == app.ClientWidth) return;
  StopWorker(app);
  {
    std::lock_guard<std::mutex> lock(app.State.Lock);
    if (!SetClientWidth(*app.View, event.Width)) {
      CloseApplication(app);
      return;
    }
    app.ClientWidth = event.Width;
    ClearCalculation(app.State);
    StartupPhaseTimer timer(StartupPhase::FirstPaint);
    PaintWindow(*app.View);
  }
  StartupPhaseTimer timer(StartupPhase::FirstPaint);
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
  {
    StateGuard guard(app);
    if (app.View->Resources.Invalidated) {
      PaintWindow(*app.View);
    } else {
      DrawDisplay(*app.View);
    }
  }
  Present(app);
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

void OnCopy(Application& app, const WindowEvent&) {
  std::string text;
  {
    StateGuard guard(app);
    text = ClipboardText(app.State);
  }
  WriteClipboard(text);
}

void OnPaste(Application& app, const WindowEvent&) {
  if (app.StylusDown) return;
  PasteNumber(*app.View, ReadClipboard());
  ShowChanges(app);
}

void CloseApplication(Application&) {
  StopWindowTimer(kMessageTimerId);
  CloseWindowSoon();
}

std::string HelpPageUrl() {
  std::vector<std::string> candidates;
  if (std::string program = ProgramFolder(); !program.empty()) {
    candidates.push_back(program + "help/kalvex-se.html");
    candidates.push_back(program + "../share/kalvex-se/help/kalvex-se.html");  // make install
  }
  candidates.push_back(KALVEX_HELP_PAGE);
  for (const std::string& page : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(page, ec)) {
      return FileUrl(std::filesystem::absolute(page, ec).lexically_normal().string()) + "#" + kHelpAnchor;
    }
  }
  return {};
}
