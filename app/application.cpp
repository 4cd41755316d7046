// Start-up, the event loop and shut-down of the desktop calculator.
#include "app/application.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/accessibility_events.h"
#include "app/install_cleanup.h"
#include "app/skin_library.h"
#include "app/window_events.h"
#include "calculator/resets.h"
#include "calculator/text.h"
#include "keypad/queries.h"
#include "platform/accessibility.h"
#include "platform/file_system.h"
#include "platform/key_store.h"
#include "platform/startup_timing.h"

// Handlers run on the UI thread, the only one that touches the calculator; the worker
// computes from copies and asks for a Redraw event, whose handler posts its result.

namespace {

Application& AppOf(void* context) { return *static_cast<Application*>(context); }

// The run whose state an emergency saves: the display went away under it.
Application* RunningApplication = nullptr;

void HostStartTimer(void*) { StartWindowTimer(kSecondTimerId, kSecondTimerPeriod); }
void HostStopTimer(void*) { StopWindowTimer(kSecondTimerId); }
void HostClose(void* context) { CloseApplication(AppOf(context)); }
void HostRedraw(void*) { PostWindowEvent(WindowEventKind::Redraw); }

// CLEAR ALL and the calculator reset save at once, as they always have.
bool HostSave(void* context) {
  Application& app = AppOf(context);
  SaveNow(app.Keeper, app.State);
  UpdateTitle(app);
  return app.Keeper.State.Owner && app.Keeper.State.Problem.empty();
}

void SaveBeforeTheDisplayGoes() {
  if (RunningApplication == nullptr) return;
  SaveInEmergency(RunningApplication->Keeper, RunningApplication->State);
}

// --report-startup: the time to the first frame, and the phases it went to. The phases
// after main are wall-clock times; before main only the processor time is known.
void ReportStartup(const Application& app) {
  const double total = (app.FirstFrameAt - app.StartedAt) / 1000.0;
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
  if (app.Assisted) {
    std::printf("  accessibility on (%s): its tree published in %.1f ms after the first frame\n", app.AssistedWhy.c_str(),
                app.AssistanceMicroseconds / 1000.0);
  } else {
    std::printf("  accessibility off (%s)\n", app.AssistedWhy.c_str());
  }
  std::fflush(stdout);
}

}  // namespace

int InitInstance(Application& app, const AppOptions& options) {
  app.Options = options;
  std::string error;
  const std::string stateFolder = StateDirectory();
  const InstanceClaim claim = ClaimSingleInstance(stateFolder, InstanceFolder(stateFolder),
                                                  [] { PostWindowEvent(WindowEventKind::Raise); }, app.Instance, &error);
  if (claim == InstanceClaim::Another) return -1;
  // Whether the desktop asks for assistive technology or high contrast is asked of the
  // session bus while SDL and X start.
  StartDesktopCheck();
  const std::string lockError = claim == InstanceClaim::Unlocked ? error : std::string();
  if (!error.empty() && claim != InstanceClaim::Unlocked) std::fprintf(stderr, "kalvex: %s\n", error.c_str());

  // The face the first frame shows (of the usual variant) is read, and the picture it is
  // drawn on cleared, on the other core while SDL and X start. This is the face at the
  // device screen's own scale; when the remembered zoom, shape or the state's variant
  // choose another, the one read ahead is simply dropped.
  // The user's own skins are checked first (their pictures' headers only): one that could
  // hold the start (a FIFO) or exhaust it (a picture of gigabytes) is passed over.
  SkinChoice skins;
  if (ScreenInfo early; DetectScreenType(early, options.ScreenWidth, options.ScreenHeight)) {
    UpdateOrientation(early, options.ScreenWidth);
    const AreaSize& area = SkinArea[std::clamp<int>(early.Orientation, 0, kOrientationCount - 1)];
    PrepareSurface(area.Width * early.ScaleFactor, area.Height * early.ScaleFactor);
    const std::string library = SkinLibraryName(early.ScreenType);
    skins = ChooseSkinRoot(early.ScreenType);
    if (!skins.Root.empty()) {
      PreloadPng((std::filesystem::path(skins.Root) / library).string() + "/" +
                     std::to_string(SkinImageId(0, early.Orientation)) + ".png",
                 SkinPictureLimits(early.ScaleFactor));
    }
  }

  {
    StartupPhaseTimer timer(StartupPhase::WindowSystem);
    if (!StartWindowSystem(&error)) {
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
  const std::string root = skins.Root;
  app.SkinMessage = skins.Message;
  if (!skins.Message.empty()) std::fprintf(stderr, "kalvex: %s\n", skins.Message.c_str());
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
  // The schedule's settings are kept beside the state file with the rest.
  app.Keeper.Schedule = &app.Panel.Schedule;
  StartKeeping(app.Keeper, app.State, claim == InstanceClaim::First,
               claim == InstanceClaim::Unlocked ? NotOwned::Unlockable : NotOwned::ByAnother, lockError);
  // The jobs beside the state; the one in use when the calculator last closed opens. Only
  // the owner of the state folder writes any of them.
  if (!app.Keeper.Folder.empty()) {
    OpenJobShelf(app.Jobs, app.Keeper.Folder, claim == InstanceClaim::First);
    OpenJobAtStart(app.Jobs, app.Session, app.Keeper);
  }
  if (claim == InstanceClaim::First) {
    app.CleanupText = InstallCleanupText(InstallCleanup(screen.ScreenType));
    if (!app.CleanupText.empty()) std::fprintf(stderr, "kalvex: %s\n", app.CleanupText.c_str());
  }
  return 0;
}

bool CreateMainWindow(Application& app) {
  app.Session.SetHostCalls({.Context = &app,
                            .StartSecondTimer = HostStartTimer,
                            .StopSecondTimer = HostStopTimer,
                            .CloseRequested = HostClose,
                            .SaveRequested = HostSave,
                            .ResultReady = HostRedraw});
  // The window's keys never wait for a search: it runs on while they stay live, and its
  // end wakes the event loop (Redraw), which collects it through the session.
  app.Session.SetWaitForSearches(false);
  DrawSessionOn(*app.View, app.Session);
  ConnectHost(*app.View, app.State);

  // The orientation and zoom of the last run; else a landscape device screen opens in
  // landscape, at the zoom --zoom asks for or the desktop's scale.
  const ScreenInfo& screen = app.View->Resources.Screen;
  const int deviceScale = app.View->DeviceScale;
  app.Orientation = screen.Orientation;
  if (screen.Orientation == OrientationPortrait && app.Options.ScreenWidth > app.Options.ScreenHeight) {
    app.Orientation = OrientationLandscape;
  }
  if (screen.Orientation != OrientationSquare) {
    const std::optional<std::string> turned = ReadKeyValue(kWindowKey, "Orientation");
    if (turned == "landscape") app.Orientation = OrientationLandscape;
    if (turned == "portrait") app.Orientation = OrientationPortrait;
  }
  double zoom = app.Options.ZoomGiven ? app.Options.Zoom : DesktopScale();
  if (!app.Options.ZoomGiven) {
    const std::optional<std::string> remembered = ReadKeyValue(kWindowKey, "Zoom");
    char* end = nullptr;
    const double value = remembered ? std::strtod(remembered->c_str(), &end) : 0;
    if (remembered && end != nullptr && *end == '\0' && value >= 0.5 && value <= kMaxRenderScale) zoom = value;
  }
  // The panel as it was left: open or not, and its page.
  app.Panel.Open = ReadKeyValue(kWindowKey, "Panel") == "open";
  if (const std::optional<std::string> page = ReadKeyValue(kWindowKey, "PanelPage")) {
    for (int i = 0; i < kDeskPageCount; ++i) {
      if (*page == DeskPageName(static_cast<DeskPage>(i))) app.Panel.Page = static_cast<DeskPage>(i);
    }
  }
  // A zoom remembered from a larger screen, or a desktop scale too large for this one,
  // opens at the largest scale whose window the screen holds whole.
  const int scale = std::min(ScaleForZoom(zoom, deviceScale), LargestScaleOnScreen(app.Orientation, app.Panel.Open));
  const AreaSize area = SkinArea[app.Orientation];
  const int width = (area.Width + (app.Panel.Open ? kPanelBaseWidth : 0)) * scale;
  {
    StartupPhaseTimer timer(StartupPhase::WindowSystem);
    if (!OpenMainWindow(kWindowTitle, width, area.Height * scale, area.Width, area.Height)) return false;
  }
  app.Running = true;
  app.Title = kWindowTitle;
  RunningApplication = &app;
  OnDisplayLost(SaveBeforeTheDisplayGoes);
  // The icon comes with the skins, or installed among the desktop's icons; a window
  // without one still works.
  std::vector<std::string> icons;
  for (const std::string& root : SkinRoots()) icons.push_back(root + "/icons/48.png");
  if (std::string program = ProgramFolder(); !program.empty()) {
    icons.push_back(program + "../share/icons/hicolor/48x48/apps/kalvex-se.png");
  }
  const bool skinsPassedOver = !app.SkinMessage.empty();
  for (const std::string& icon : icons) {
    std::string why;
    if (SetWindowIcon(icon, &why)) break;
    // A missing icon is looked for further; one that is there and refused is told.
    if (KindOf(icon) != PathKind::Missing) {
      const std::string said = "the icon " + PrintableText(icon) + " is not used: " + why;
      std::fprintf(stderr, "kalvex: %s\n", said.c_str());
      app.SkinMessage += (app.SkinMessage.empty() ? "" : "; ") + said;
    }
  }
  ChooseAssistance(app);
  // The first layout, as on the handheld: the display cleared, the calculation fresh.
  RebuildLayout(*app.View);
  app.Session.ClearLine();
  if (!app.Keeper.StartNotice.empty()) app.Session.ShowMessage(app.Keeper.StartNotice, KeySession::Message::Notice);
  if (!app.CleanupText.empty()) app.Panel.Status = app.CleanupText;
  if (!app.Jobs.Message.empty()) {
    app.Keeper.PanelMessage += (app.Keeper.PanelMessage.empty() ? "" : "; ") + app.Jobs.Message;
  }
  if (!app.Keeper.PanelMessage.empty()) {
    // The tape or the statistics sums could not be used: the panel says it in full; the
    // display, where the tape is concerned and the state file has nothing to say, briefly.
    app.Panel.Status = app.Keeper.PanelMessage;
    app.Panel.StatusIsError = true;
    if (app.Keeper.StartNotice.empty() && app.Keeper.PanelMessageShort) {
      app.Session.ShowMessage(u"tape file kept aside (F2)", KeySession::Message::Error);
    }
  }
  if (!app.SkinMessage.empty()) {
    // The same for the user's skins or icon, after what the state and the tape have to say.
    app.Panel.Status += (app.Panel.Status.empty() ? "" : "; ") + app.SkinMessage;
    app.Panel.StatusIsError = true;
    if (app.Keeper.StartNotice.empty() && !app.Keeper.PanelMessageShort) {
      app.Session.ShowMessage(skinsPassedOver ? u"own skins not used (F2)" : u"own icon not used (F2)",
                              KeySession::Message::Error);
    }
  }
  UpdateTitle(app);
  // The window's first size event places the picture, paints and presents it; all of it
  // happens while the window is still hidden, so that it appears with the calculator in it
  // instead of staying empty while fonts and pictures load.
  OnSize(app, WindowEvent{.Kind = WindowEventKind::Size, .Width = width, .Height = area.Height * scale});
  bool shown = false;
  {
    StartupPhaseTimer timer(StartupPhase::WindowSystem);
    shown = ShowMainWindow();
  }
  app.MappedAt = SteadyMicroseconds();
  if (!shown) {
    StartupPhaseTimer timer(StartupPhase::FirstPaint);
    PresentWindow(app);
  }
  app.FirstFrameAt = SteadyMicroseconds();
  StartAssistance(app);
  app.AssistanceMicroseconds = SteadyMicroseconds() - app.FirstFrameAt;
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
    const WindowEvent event = WaitWindowEvent(-1);
    // The handlers reach the calculator through the key session, which makes each key,
    // paste and edit one step Ctrl+Z may take back.
    for (size_t i = 0; i < WindowEventCount; ++i) {
      if (WindowEvents[i].Kind == event.Kind) {
        WindowEvents[i].Handler(app, event);
        break;
      }
    }
    // Whatever changed the stored records, or the tape, is saved within a second of the
    // first change not yet saved: the timer starts then and is never pushed back, so a
    // user keying steadily is saved every second too.
    if (app.Running && !app.SavePending && Unsaved(app.Keeper, app.State)) {
      app.SavePending = true;
      StartWindowTimer(kSaveTimerId, kSaveDelayMs);
    }
    if (app.Running) UpdateTitle(app);
    // Assistive technology hears what the event changed.
    ReportToAssistance(app, event);
  }
  return app.ExitCode;
}

void ShutDown(Application& app) {
  RunningApplication = nullptr;
  StopAccessibility();
  if (app.View) DisconnectHost(*app.View, app.State);
  // Everything is saved and the window is gone: a calculator started again from now on
  // owns the state, however long the window system takes to let go of its connections.
  app.Instance.reset();
  // Pages on their way to the printer still reach it; the sender's answer needs the window
  // system's event queue, so it is waited for first.
  app.Printer.Wait();
  if (app.WindowSystemStarted) StopWindowSystem();
  app.WindowSystemStarted = false;
}

unsigned long long SteadyMicroseconds() {
  return static_cast<unsigned long long>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

std::string TitleJobName(const JobShelf& jobs) {
  const JobEntry& job = CurrentJob(jobs);
  if (jobs.List.Jobs.size() <= 1 && job.Folder.empty() && job.Name == kDefaultJobName) return {};
  // One line, and not so long that the settings fall off the title bar.
  return ShortJobName(job.Name, 80);
}

std::string TitleText(const CalcState& s, const std::string& saveStatus, const std::string& jobName) {
  std::string title = kWindowTitle;
  if (!jobName.empty()) title += " \u2014 " + jobName;
  title += " \u2014 " + PaymentSettingsText(s);
  if (!saveStatus.empty()) title += " \u2014 " + saveStatus;
  return title;
}

void UpdateTitle(Application& app) {
  const std::string title = TitleText(app.State, SaveStatusText(app.Keeper), TitleJobName(app.Jobs));
  if (title == app.Title) return;
  app.Title = title;
  SetWindowTitle(title);
}
