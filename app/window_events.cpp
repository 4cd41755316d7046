// The window's event handlers and the table that routes events to them.
#include "app/window_events.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/accessibility_events.h"
#include "app/help_page.h"
#include "keypad/key_table.h"
#include "keypad/pasted_number.h"
#include "platform/key_store.h"
#include "platform/startup_timing.h"
#include "platform/url_opener.h"
#include "ui/key_guide.h"
#include "ui/overlays.h"

namespace {

// After a key: a layout change or a brightness step asks for the whole window.
void ShowChanges(Application& app) {
  if (app.View->Resources.Invalidated) PaintWindow(*app.View);
  PresentWindow(app);
}

// The display after something the calculator did by itself (a timer, a search's result).
void ShowDisplay(Application& app) {
  if (app.View->Resources.Invalidated) {
    PaintWindow(*app.View);
  } else {
    DrawDisplay(*app.View);
  }
  PresentWindow(app);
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
    case WindowKey::None:
    case WindowKey::PageUp:
    case WindowKey::PageDown:
    case WindowKey::Home:
    case WindowKey::End:
    case WindowKey::Up:
    case WindowKey::Down:
    case WindowKey::Left:
    case WindowKey::Right:
      break;  // the panel's keys: the calculator has none of them
  }
  return std::nullopt;
}

void HideTooltip(Application& app) {
  StopWindowTimer(kTooltipTimerId);
  app.TooltipPicture.reset();
}

// The picture at `scale`, and the panel beside it when open: both centred together, the
// panel taking the rest of the width, or its least width over the picture's right part
// where the window is narrower than both (the window manager kept its size).
void PlaceAt(Application& app, int scale) {
  const AreaSize& area = SkinArea[app.Orientation];
  const int wide = area.Width + (app.Panel.Open ? kPanelBaseWidth : 0);
  app.Placement.Scale = scale;
  app.Placement.Left = std::max(0, (app.WindowWidth - wide * scale) / 2);
  app.Placement.Top = std::max(0, (app.WindowHeight - area.Height * scale) / 2);
  if (!app.Panel.Open) return;
  const int least = std::min(app.WindowWidth, kPanelBaseWidth * scale / 2);
  app.PanelX = std::min(app.Placement.Left + area.Width * scale, app.WindowWidth - least);
  app.PanelY = 0;
  app.PanelWidth = std::max(1, app.WindowWidth - app.PanelX);
  app.PanelHeight = std::max(1, app.WindowHeight);
}

// The largest whole scale at which the picture (and the open panel) fit the window.
int FittingScale(const Application& app) {
  if (!app.Panel.Open) return FitPicture(app.WindowWidth, app.WindowHeight, app.Orientation).Scale;
  const AreaSize& area = SkinArea[app.Orientation];
  const int scale = std::min(app.WindowWidth / (area.Width + kPanelBaseWidth), app.WindowHeight / area.Height);
  return std::clamp(scale, 1, kMaxRenderScale);
}

// The picture placed for the window's size and the chosen orientation; drawn anew only
// when its scale or orientation changed.
void Refit(Application& app) {
  PlaceAt(app, FittingScale(app));
  const ScreenInfo& shown = app.View->Resources.Screen;
  const bool turned = shown.Orientation != OrientationSquare && shown.Orientation != app.Orientation;
  const bool reshow = turned || shown.ScaleFactor != app.Placement.Scale || !app.View->Target;
  // A picture never painted (the first size event, at the scale the view was made at) is
  // painted here too, so that the window maps with the calculator in it.
  if (reshow || app.View->Resources.Invalidated) {
    StartupPhaseTimer timer(StartupPhase::FirstPaint);
    if (reshow && ShowAt(*app.View, app.Orientation, app.Placement.Scale)) {
      // A scale without skins falls back to a smaller one: place that one.
      PlaceAt(app, app.View->Resources.Screen.ScaleFactor);
      app.KeyMapPicture.reset();
      HideTooltip(app);
    }
    PaintWindow(*app.View);
    // Around the picture the window wears the case's colour, from the face's left edge.
    app.Background = PixelAt(*app.View->Target, 1, SurfaceHeight(*app.View->Target) / 2);
  }
  PresentWindow(app);
}

}  // namespace

void RememberWindow(const Application& app) {
  if (app.View->Resources.Screen.Orientation != OrientationSquare) {
    WriteKeyValue(kWindowKey, "Orientation", app.Orientation == OrientationLandscape ? "landscape" : "portrait");
  }
  char zoom[32];
  std::snprintf(zoom, sizeof zoom, "%g", ZoomForScale(app.Placement.Scale, app.View->DeviceScale));
  WriteKeyValue(kWindowKey, "Zoom", zoom);
  WriteKeyValue(kWindowKey, "Panel", app.Panel.Open ? "open" : "closed");
  WriteKeyValue(kWindowKey, "PanelPage", std::string(DeskPageName(app.Panel.Page)));
}

int LargestScaleOnScreen(int orientation, bool panelOpen) {
  int width = 0;
  int height = 0;
  if (!UsableWindowArea(width, height)) return kMaxRenderScale;
  const AreaSize& area = SkinArea[orientation];
  const int scale = std::min(width / (area.Width + (panelOpen ? kPanelBaseWidth : 0)), height / area.Height);
  return std::clamp(scale, 1, kMaxRenderScale);
}

// The window resized for a scale and the orientation; the Size event that follows places
// the picture (at once too, in case the window manager keeps the size it has). A scale
// the screen cannot hold becomes the largest it can: a window past the screen's edge has
// keys and a title bar out of reach. A maximized window keeps its size (the panel and the
// turned picture are placed in it), since the user chose it.
void ResizeWindowFor(Application& app, int scale) {
  if (!MainWindowMaximized()) {
    scale = std::min(scale, LargestScaleOnScreen(app.Orientation, app.Panel.Open));
    const AreaSize& area = SkinArea[app.Orientation];
    ResizeMainWindow((area.Width + (app.Panel.Open ? kPanelBaseWidth : 0)) * scale, area.Height * scale);
  }
  MainWindowSize(app.WindowWidth, app.WindowHeight);
  Refit(app);
}

const WindowEventRoute WindowEvents[] = {
    {.Kind = WindowEventKind::Paint, .Handler = OnPaint},
    {.Kind = WindowEventKind::StylusUp, .Handler = OnStylusUp},
    {.Kind = WindowEventKind::StylusDown, .Handler = OnStylusDown},
    {.Kind = WindowEventKind::Timer, .Handler = OnTimer},
    {.Kind = WindowEventKind::Help, .Handler = OnHelp},
    {.Kind = WindowEventKind::HelpFailed, .Handler = OnHelpFailed},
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
    {.Kind = WindowEventKind::Undo, .Handler = OnUndo},
    {.Kind = WindowEventKind::Redo, .Handler = OnRedo},
    {.Kind = WindowEventKind::KeyMapHold, .Handler = OnKeyMap},
    {.Kind = WindowEventKind::KeyMapRelease, .Handler = OnKeyMap},
    {.Kind = WindowEventKind::KeyMapToggle, .Handler = OnKeyMap},
    {.Kind = WindowEventKind::Hover, .Handler = OnHover},
    {.Kind = WindowEventKind::PanelToggle, .Handler = OnPanelToggle},
    {.Kind = WindowEventKind::CopyTable, .Handler = OnCopyTable},
    {.Kind = WindowEventKind::SaveTable, .Handler = OnSaveTable},
    {.Kind = WindowEventKind::PasteFlows, .Handler = OnPasteFlows},
    {.Kind = WindowEventKind::ClearTape, .Handler = OnClearTape},
    {.Kind = WindowEventKind::Wheel, .Handler = OnWheel},
    {.Kind = WindowEventKind::PanelPage, .Handler = OnPanelPage},
    {.Kind = WindowEventKind::SavePdf, .Handler = OnSavePdf},
    {.Kind = WindowEventKind::PrintPage, .Handler = OnPrintPage},
    {.Kind = WindowEventKind::YearView, .Handler = OnYearView},
    {.Kind = WindowEventKind::Accessibility, .Handler = OnAccessibility},
    {.Kind = WindowEventKind::FocusMode, .Handler = OnFocusMode},
    {.Kind = WindowEventKind::HighContrast, .Handler = OnHighContrast},
    {.Kind = WindowEventKind::SwitchJob, .Handler = OnSwitchJob},
    {.Kind = WindowEventKind::Printed, .Handler = OnPrinted},
};
const size_t WindowEventCount = std::size(WindowEvents);

void PresentWindow(Application& app) {
  if (!app.View || !app.View->Target) return;
  WindowLayer layers[7];
  int count = 0;
  layers[count++] = {app.View->Target.get(), app.Placement.Left, app.Placement.Top, false};
  // The panel follows the calculator after every event: its tables are read afresh.
  app.PanelPicture.reset();
  if (app.Panel.Open) {
    ReadJobsPage(app);
    app.PanelPicture = DrawPanel(app.Panel, app.State, app.PanelWidth, app.PanelHeight, app.Placement.Scale);
    if (app.PanelPicture) layers[count++] = {app.PanelPicture.get(), app.PanelX, app.PanelY, false};
  }
  const int orientation = app.View->Resources.Screen.Orientation;
  const LayoutRect tabAt = PanelTabRect(orientation, app.Placement.Scale);
  if (const Surface* tab = PanelTab(app.Panel, orientation, app.Placement.Scale)) {
    layers[count++] = {tab, app.Placement.Left + tabAt.Left, app.Placement.Top + tabAt.Top, false};
  }
  const LayoutRect tagAt = PaymentsTagRect(orientation, app.Placement.Scale);
  if (const Surface* tag = PaymentsTag(app.Panel, app.State, orientation, app.Placement.Scale)) {
    layers[count++] = {tag, app.Placement.Left + tagAt.Left, app.Placement.Top + tagAt.Top, false};
  }
  if (app.KeyMapShown) {
    if (!app.KeyMapPicture) app.KeyMapPicture = DrawKeyMap(*app.View);
    if (app.KeyMapPicture) layers[count++] = {app.KeyMapPicture.get(), app.Placement.Left, app.Placement.Top, true};
  }
  if (app.TooltipPicture) layers[count++] = {app.TooltipPicture.get(), app.TooltipX, app.TooltipY, false};
  int ringX = 0;
  int ringY = 0;
  const SurfaceHandle ring = FocusRingPicture(app, ringX, ringY);
  if (ring) layers[count++] = {ring.get(), ringX, ringY, true};
  PresentLayers(layers, count, app.Background);
}

void OnPaint(Application& app, const WindowEvent&) {
  PaintWindow(*app.View);
  PresentWindow(app);
}

void OnStylusDown(Application& app, const WindowEvent& event) {
  HideTooltip(app);
  if (app.Panel.Open && event.X >= app.PanelX && event.Y >= app.PanelY && event.Y < app.PanelY + app.PanelHeight) {
    OnPanelClick(app, event.X - app.PanelX, event.Y - app.PanelY);
    return;
  }
  const LayoutRect tab = PanelTabRect(app.View->Resources.Screen.Orientation, app.Placement.Scale);
  const int x = event.X - app.Placement.Left;
  const int y = event.Y - app.Placement.Top;
  if (x >= tab.Left && x < tab.Right && y >= tab.Top && y < tab.Bottom) {
    OnPanelToggle(app, event);
    return;
  }
  app.Panel.Status.clear();
  app.StylusDown = true;
  const KeyHit hit = HitTest(*app.View, x, y);
  app.TouchedKey = hit.Hit;
  if (hit.Hit) app.Session.Touch(hit.Row * kKeyColumns + hit.Column);
  ShowChanges(app);
}

void OnStylusUp(Application& app, const WindowEvent&) {
  // A button pressed elsewhere and released over the calculator is no lift: unlike the
  // stylus, a mouse can come up without having gone down here.
  if (!app.StylusDown) return;
  app.StylusDown = false;
  if (app.TouchedKey) {
    app.Session.Lift();
    ++app.KeyPresses;
  }
  app.TouchedKey = false;
  ShowChanges(app);
}

void OnTimer(Application& app, const WindowEvent& event) {
  switch (event.TimerId) {
    case kSaveTimerId:
      app.SavePending = false;
      SaveNow(app.Keeper, app.State);
      UpdateTitle(app);
      return;
    case kTooltipTimerId: {
      if (app.HoverKey < 0 || app.StylusDown) return;
      app.TooltipPicture = DrawTooltip(*app.View, TooltipText(app.HoverKey), app.WindowWidth - 8);
      if (!app.TooltipPicture) return;
      const OverlayPoint at =
          TooltipPoint(*app.View, app.HoverKey, SurfaceWidth(*app.TooltipPicture), SurfaceHeight(*app.TooltipPicture),
                       app.Placement.Left, app.Placement.Top, app.WindowWidth, app.WindowHeight);
      app.TooltipX = at.X;
      app.TooltipY = at.Y;
      PresentWindow(app);
      return;
    }
    case kKeyMapTimerId:
      if (!app.KeyMapHeld || app.KeyMapShown) return;
      app.KeyMapShown = true;
      PresentWindow(app);
      return;
    case kSecondTimerId:
      app.Session.Tick();
      ShowDisplay(app);
      return;
    default:
      return;
  }
}

void OnHelp(Application&, const WindowEvent&) {
  const std::string url = HelpPageUrl();
  if (url.empty()) {
    PostWindowEvent(WindowEventKind::HelpFailed);
    return;
  }
  OpenUrlWatched(url, [] { PostWindowEvent(WindowEventKind::HelpFailed); });
}

void OnHelpFailed(Application& app, const WindowEvent&) {
  // Without a browser the keys still need explaining: the key map stays until asked away.
  std::fprintf(stderr, "kalvex: the help page could not be opened; the key map shows instead (Ctrl+/ hides it)\n");
  app.Session.ShowMessage(u"help page could not be opened", KeySession::Message::Error);
  app.KeyMapSticky = true;
  app.KeyMapShown = true;
  ShowDisplay(app);
}

void OnDestroy(Application& app, const WindowEvent&) {
  // A running search is stopped and has posted, a held mantissa has let its keys act,
  // before the file is touched.
  app.Session.Finish();
  StopWindowTimer(kSaveTimerId);
  app.ExitCode = 0;
  if (!SaveAtClose(app.Keeper, app.State)) {
    // The user must know before the window goes: the work since the last save is lost.
    ReportFailure(kWindowTitle, CloseFailureText(app.Keeper));
    app.ExitCode = 1;
  }
  // Jobs deleted this session go now; until here Undo delete could bring them back.
  FinishDeletes(app.Jobs);
  app.State.OperatorStack.clear();
  app.State.ValueStack.clear();
  CloseMainWindow();
  app.Running = false;
}

void OnSize(Application& app, const WindowEvent& event) {
  app.WindowWidth = event.Width;
  app.WindowHeight = event.Height;
  Refit(app);
}

void OnRotate(Application& app, const WindowEvent&) {
  if (app.View->Resources.Screen.Orientation == OrientationSquare) return;
  app.Orientation = app.Orientation == OrientationPortrait ? OrientationLandscape : OrientationPortrait;
  ResizeWindowFor(app, app.Placement.Scale);
  RememberWindow(app);
}

void OnCloseButton(Application& app, const WindowEvent&) { CloseApplication(app); }

void OnRedraw(Application& app, const WindowEvent&) {
  // The worker's job has ended: its values are posted here, on this thread.
  app.Session.Collect();
  ShowDisplay(app);
}

void OnRaise(Application&, const WindowEvent&) { RaiseMainWindow(); }

// A typed key is a tap of its keypad key. While the mouse holds a key down the keyboard
// waits: the coming lift belongs to the key the mouse touched.
void OnKeyTyped(Application& app, const WindowEvent& event) {
  if (app.StylusDown) return;
  HideTooltip(app);
  // Focus mode moves and presses with Tab, the arrows, Space and Enter, except while the
  // panel asks for a file name, which takes every key.
  if (!app.Panel.Prompting && FocusTakesKey(app, event)) return;
  if (PanelTakesKey(app, event)) return;
  app.Panel.Status.clear();
  std::optional<KeyChord> chord;
  if (std::optional<NamedKey> named = CalculatorKeyOf(event.Key)) {
    chord = ChordForNamedKey(*named);
  } else {
    chord = ChordForCharacter(event.Character);
  }
  if (!chord) return;
  app.Session.Type(*chord);
  ++app.KeyPresses;
  ShowChanges(app);
}

void OnZoom(Application& app, const WindowEvent& event) {
  StopWindowTimer(kKeyMapTimerId);
  const int device = app.View->DeviceScale;
  int scale = app.Placement.Scale;
  if (event.Kind == WindowEventKind::ZoomReset) {
    scale = device;
  } else {
    scale += event.Kind == WindowEventKind::ZoomIn ? 1 : -1;
  }
  scale = std::clamp(scale, 1, kMaxRenderScale);
  // A zoom step asks for a size of its own: a maximized window gives its size back first.
  RestoreMainWindow();
  ResizeWindowFor(app, scale);
  RememberWindow(app);
}

void OnCopy(Application& app, const WindowEvent&) {
  StopWindowTimer(kKeyMapTimerId);
  WriteClipboard(ClipboardText(app.State));
}

void OnPaste(Application& app, const WindowEvent&) {
  StopWindowTimer(kKeyMapTimerId);
  if (app.StylusDown || PasteIntoPrompt(app)) return;
  const ClipboardContent clipboard = ReadClipboard(kPasteLimit);
  switch (clipboard.What) {
    case ClipboardRead::TooLong:
      app.Session.ShowMessage(kPasteTooLong, KeySession::Message::Error);
      break;
    case ClipboardRead::NotText:
      app.Session.ShowMessage(kPasteNotText, KeySession::Message::Error);
      break;
    default:
      app.Session.Paste(clipboard.Bytes);
      break;
  }
  ShowChanges(app);
}

void OnUndo(Application& app, const WindowEvent&) {
  StopWindowTimer(kKeyMapTimerId);
  if (app.StylusDown) return;
  switch (app.Session.Undo()) {
    case UndoOutcome::Nothing:
      return;
    case UndoOutcome::TapeBack:
      SayInPanel(app, "the tape is back");
      PresentWindow(app);
      return;
    case UndoOutcome::Step:
      ShowDisplay(app);
      return;
  }
}

void OnRedo(Application& app, const WindowEvent&) {
  StopWindowTimer(kKeyMapTimerId);
  if (app.StylusDown || !app.Session.Redo()) return;
  ShowDisplay(app);
}

void OnKeyMap(Application& app, const WindowEvent& event) {
  switch (event.Kind) {
    case WindowEventKind::KeyMapHold:
      // A moment's wait, so that Ctrl+C and the like do not flash the map.
      app.KeyMapHeld = true;
      StartWindowTimer(kKeyMapTimerId, kKeyMapDelay);
      return;
    case WindowEventKind::KeyMapRelease:
      app.KeyMapHeld = false;
      StopWindowTimer(kKeyMapTimerId);
      break;
    default:
      StopWindowTimer(kKeyMapTimerId);
      app.KeyMapSticky = !app.KeyMapSticky;
      break;
  }
  const bool shown = app.KeyMapSticky;
  if (shown == app.KeyMapShown) return;
  app.KeyMapShown = shown;
  PresentWindow(app);
}

void OnHover(Application& app, const WindowEvent& event) {
  int key = -1;
  if (event.X >= 0) {
    const KeyHit hit = HitTest(*app.View, event.X - app.Placement.Left, event.Y - app.Placement.Top);
    if (hit.Hit && KeyOnFace(hit.Row * kKeyColumns + hit.Column, hit.Orientation)) key = hit.Row * kKeyColumns + hit.Column;
  }
  if (key == app.HoverKey) return;
  app.HoverKey = key;
  if (app.TooltipPicture) {
    HideTooltip(app);
    PresentWindow(app);
  }
  if (key >= 0) StartWindowTimer(kTooltipTimerId, kTooltipDelay);
}

void CloseApplication(Application&) {
  // Every timer stops with the window: one firing once it is gone (the key map's, started
  // by the Ctrl of Ctrl+Q) would wake an event loop whose window X no longer knows.
  for (int timer : {kSecondTimerId, kKeyMapTimerId, kTooltipTimerId}) StopWindowTimer(timer);
  CloseWindowSoon();
}
