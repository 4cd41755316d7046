// Assistive technology, focus mode and high contrast in the window.
#include "app/accessibility_events.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/window_events.h"
#include "platform/accessibility.h"
#include "platform/key_store.h"
#include "ui/accessible_tree.h"

namespace {

// Runs on the watcher's thread: only posts.
void Wake() { PostWindowEvent(WindowEventKind::Accessibility); }

int RowCount(const Application& app) { return app.Panel.Open ? app.Panel.Layout.TotalRows : 0; }

void Say(Application& app, const std::string& text) {
  if (app.Assisted) AnnounceAccessibly(text);
}

LayoutRect TargetRect(const Application& app, const FocusTarget& target) {
  return FocusRect(target, app.View->Resources.Screen, app.Placement.Left, app.Placement.Top, app.Panel, app.PanelX,
                   app.PanelY);
}

// A press is a click at the target's middle, down and up, through the very handlers a mouse
// reaches; a key the face does not show (000 and 00 in landscape) is pressed as typed.
void Press(Application& app, const FocusTarget& target) {
  const LayoutRect r = TargetRect(app, target);
  if (r.Right <= r.Left || r.Bottom <= r.Top) {
    if (target.Area != FocusArea::Key) return;
    app.Session.Type({.Key = target.Index, .Shifted = false});
    ++app.KeyPresses;
    if (app.View->Resources.Invalidated) PaintWindow(*app.View);
    PresentWindow(app);
    return;
  }
  OnStylusDown(app, WindowEvent{.Kind = WindowEventKind::StylusDown, .X = (r.Left + r.Right) / 2,
                                .Y = (r.Top + r.Bottom) / 2});
  OnStylusUp(app, WindowEvent{.Kind = WindowEventKind::StylusUp});
}

// The focused row in sight, as the panel's own arrows keep the chosen flow.
void KeepRowInSight(Application& app) {
  if (app.Focus.At.Area != FocusArea::Row || !app.Panel.Open) return;
  const PanelLayout& l = app.Panel.Layout;
  const int row = app.Focus.At.Index;
  if (row < l.FirstRow) ScrollPanel(app.Panel, row - l.FirstRow);
  if (row >= l.FirstRow + l.VisibleRows) ScrollPanel(app.Panel, row - l.FirstRow - l.VisibleRows + 1);
}

// The focus stays on something that is there: a closed panel or a turned face takes it back
// to the keys.
void KeepFocusValid(Application& app) {
  const std::vector<FocusTarget> order =
      FocusOrder(app.View->Resources.Screen.Orientation, app.Panel, RowCount(app));
  for (const FocusTarget& t : order) {
    if (t == app.Focus.At || (t.Area == FocusArea::Row && app.Focus.At.Area == FocusArea::Row)) {
      if (app.Focus.At.Area == FocusArea::Row && app.Focus.At.Index >= RowCount(app)) {
        app.Focus.At.Index = std::max(0, RowCount(app) - 1);
      }
      return;
    }
  }
  app.Focus.At = order.front();
}

bool ShowSkins(Application& app, bool highContrast) {
  const std::string root =
      highContrast ? (std::filesystem::path(app.PlainSkinRoot) / kHighContrastFolder).string() : app.PlainSkinRoot;
  std::error_code ignored;
  if (!std::filesystem::is_directory(root, ignored)) return false;
  const std::string before = app.View->SkinRoot;
  app.View->SkinRoot = root;
  if (!ShowAt(*app.View, app.View->Resources.Screen.Orientation, app.View->Resources.Screen.ScaleFactor)) {
    app.View->SkinRoot = before;
    return false;
  }
  app.HighContrast = highContrast;
  return true;
}

}  // namespace

void ChooseAssistance(Application& app) {
  app.PlainSkinRoot = app.View->SkinRoot;
  const DesktopSettings desktop = DesktopCheckResult();
  app.AssistedWhy = desktop.Why;
  app.Assisted = desktop.AssistiveTechnology;  // until StartAssistance finds out otherwise
  const std::optional<std::string> chosen = ReadKeyValue(kWindowKey, "HighContrast");
  const bool highContrast = chosen ? *chosen == "on" : desktop.HighContrast;
  if (highContrast && !ShowSkins(app, true)) {
    std::fprintf(stderr, "kalvex: no high-contrast skins in %s; the usual picture shows\n", app.PlainSkinRoot.c_str());
  }
}

void StartAssistance(Application& app) {
  if (!app.Assisted) return;
  std::string error;
  if (!StartAccessibility(kWindowTitle, Wake, &error)) {
    std::fprintf(stderr, "kalvex: assistive technology cannot read the window: %s\n", error.c_str());
    app.Assisted = false;
    return;
  }
  // Those who use a screen reader move with the keyboard: the ring is on from the start.
  app.Focus.On = true;
  app.Focus.At = {FocusArea::Key, 0};
  ReportToAssistance(app, WindowEvent{});
  PresentWindow(app);
}

void ReportToAssistance(Application& app, const WindowEvent& event) {
  if (!app.Assisted || !app.Running || !app.View) return;
  // The pointer's moves change nothing a reader reads.
  if (event.Kind == WindowEventKind::Hover) return;
  KeepFocusValid(app);
  AccessibleScene scene{.View = app.View.get(),
                        .State = &app.State,
                        .Panel = &app.Panel,
                        .Title = app.Title,
                        .PictureLeft = app.Placement.Left,
                        .PictureTop = app.Placement.Top,
                        .PanelX = app.PanelX,
                        .PanelY = app.PanelY,
                        .WindowWidth = app.WindowWidth,
                        .WindowHeight = app.WindowHeight,
                        .Focus = app.Focus};
  int x = 0;
  int y = 0;
  MainWindowOrigin(x, y);
  UpdateAccessibleTree(BuildAccessibleTree(scene), x, y, MainWindowActive());
  // What the display says now, wherever the reader's focus is: "pmt=−1,896.20", after
  // every key even where it stayed the same (the key did act), and after any other change.
  const std::string spoken = SpokenDisplay(app.State);
  if (spoken != app.Spoken || app.KeyPresses != app.KeyPressesSpoken) {
    app.Spoken = spoken;
    app.KeyPressesSpoken = app.KeyPresses;
    AnnounceAccessibly(spoken);
  }
  // The panel's confirmations and failures ("copied the schedule ...", "not saved: ...").
  if (app.Panel.Status != app.SpokenStatus) {
    app.SpokenStatus = app.Panel.Status;
    if (!app.Panel.Status.empty()) AnnounceAccessibly(app.Panel.Status);
  }
  RunAccessibilityWork();
}

void OnAccessibility(Application& app, const WindowEvent&) {
  RunAccessibilityWork();
  for (const AccessibleRequest& request : TakeAccessibleRequests()) {
    if (!app.Running) return;
    switch (request.What) {
      case AccessibleRequest::Kind::Press:
        Press(app, TargetOfAction(request.Action));
        break;
      case AccessibleRequest::Kind::Focus: {
        FocusTarget target;
        if (!TargetOfId(request.Id, target)) break;
        if (target.Area == FocusArea::Row) target.Index = std::max(0, app.Panel.Layout.FirstRow);
        app.Focus.On = true;
        app.Focus.At = target;
        PresentWindow(app);
        break;
      }
    }
  }
}

void OnFocusMode(Application& app, const WindowEvent&) {
  app.Focus.On = !app.Focus.On;
  if (app.Focus.On) KeepFocusValid(app);
  Say(app, app.Focus.On ? "focus keys on: Tab and the arrows move, Space or Enter presses"
                        : "focus keys off: Tab types INPUT, Space SHIFT, Enter equals");
  PresentWindow(app);
}

void OnHighContrast(Application& app, const WindowEvent&) {
  const bool on = !app.HighContrast;
  if (!ShowSkins(app, on)) {
    SayInPanel(app, "no high-contrast skins in " + app.PlainSkinRoot, true);
    Say(app, "no high-contrast picture");
    PresentWindow(app);
    return;
  }
  WriteKeyValue(kWindowKey, "HighContrast", on ? "on" : "off");
  Say(app, on ? "high contrast on" : "high contrast off");
  ResizeWindowFor(app, app.Placement.Scale);
}

bool FocusTakesKey(Application& app, const WindowEvent& event) {
  if (!app.Focus.On) return false;
  const ScreenInfo& screen = app.View->Resources.Screen;
  KeepFocusValid(app);
  switch (event.Key) {
    case WindowKey::Tab:
      app.Focus.At = StepFocus(app.Focus.At, event.Shift ? -1 : 1, screen.Orientation, app.Panel, RowCount(app));
      if (app.Focus.At.Area == FocusArea::Row) app.Focus.At.Index = std::max(0, app.Panel.Layout.FirstRow);
      break;
    case WindowKey::Up:
    case WindowKey::Down:
    case WindowKey::Left:
    case WindowKey::Right: {
      // Sideways in the table the columns scroll, as without focus mode.
      const bool across = event.Key == WindowKey::Left || event.Key == WindowKey::Right;
      if (across && app.Focus.At.Area == FocusArea::Row) return false;
      const FocusDirection direction = event.Key == WindowKey::Up     ? FocusDirection::Up
                                       : event.Key == WindowKey::Down ? FocusDirection::Down
                                       : event.Key == WindowKey::Left ? FocusDirection::Left
                                                                      : FocusDirection::Right;
      app.Focus.At = MoveFocus(app.Focus.At, direction, screen, app.Panel, RowCount(app));
      break;
    }
    case WindowKey::Space:
    case WindowKey::Enter:
      KeepRowInSight(app);
      if (app.Focus.At.Area == FocusArea::Row) PresentWindow(app);  // lays the row out where it is clicked
      Press(app, app.Focus.At);
      return true;
    default:
      return false;
  }
  KeepRowInSight(app);
  PresentWindow(app);
  return true;
}

SurfaceHandle FocusRingPicture(const Application& app, int& x, int& y) {
  if (!app.Focus.On || !app.View) return nullptr;
  LayoutRect placed{0, 0, 0, 0};
  SurfaceHandle ring = DrawFocusRing(TargetRect(app, app.Focus.At), app.Placement.Scale, placed);
  x = placed.Left;
  y = placed.Top;
  return ring;
}
