// The view object: creates the picture for a device screen, answers the core's Host
// calls about fonts and layout, and keeps its target surface the size of the window.
#include "ui/calculator_view.h"

#include <algorithm>
#include <filesystem>

#include "calculator/resets.h"
#include "calculator/text.h"
#include "keypad/key_table.h"

namespace {

CalculatorView& ViewOf(void* context) { return *static_cast<CalculatorView*>(context); }

int ViewTextWidth(void* context, const std::u16string& text) {
  const CalculatorView& view = ViewOf(context);
  return view.MeasureFont ? TextWidth(*view.MeasureFont, text) : DisplayTextWidth(view.Resources, text);
}

int ViewDisplayWidth(void* context) { return ViewOf(context).MeasureDisplayWidth; }

// The display font and width at the device screen's own scale, for measuring.
void PrepareMeasuring(CalculatorView& view) {
  ScreenInfo device = view.Resources.Screen;
  device.ScaleFactor = view.DeviceScale;
  const LayoutGeometry layout = ComputeLayout(device);
  view.MeasureDisplayWidth = layout.DisplayRect.Right - layout.DisplayRect.Left;
  if (!view.MeasureFont) {
    DrawingResources measuring;
    measuring.Screen = device;
    CreateFonts(measuring);
    view.MeasureFont = std::move(measuring.DisplayFont);
  }
}

// The library folder for the scale, or the largest scale below it that has one.
std::string LibraryFolder(const CalculatorView& view, int& scale) {
  for (int k = scale; k >= 1; --k) {
    const std::filesystem::path folder =
        std::filesystem::path(view.SkinRoot) / SkinLibraryAt(view.Resources.Screen.ScreenType, k).Name;
    std::error_code ignored;
    if (std::filesystem::is_directory(folder, ignored)) {
      scale = k;
      return folder.string();
    }
  }
  return {};
}

void ViewLayoutReset(void* context) { RebuildLayout(ViewOf(context)); }

void ViewBrightnessChanged(void* context) {
  CalculatorView& view = ViewOf(context);
  if (view.State == nullptr) return;
  const SkinSetting skin = SkinOf(*view.State);
  LoadSkinImage(view.Resources, skin.Variant, view.Resources.Screen.Orientation, skin.Brightness);
}

// The target always has the size of the window's client area for the orientation. A
// target of that size already (the window's first size event after the view was made)
// is cleared to black and kept: a new one would be the same black picture, paid for in
// fresh memory.
bool ResizeTarget(CalculatorView& view) {
  view.ShownValid = false;
  const ScreenInfo& screen = view.Resources.Screen;
  const AreaSize& area = SkinArea[std::clamp<int>(screen.Orientation, 0, kOrientationCount - 1)];
  const int width = area.Width * screen.ScaleFactor;
  const int height = area.Height * screen.ScaleFactor;
  if (view.Target && SurfaceWidth(*view.Target) == width && SurfaceHeight(*view.Target) == height) {
    FillRect(*view.Target, 0, 0, width, height, 0x000000);
  } else {
    SurfaceHandle target = CreateSurface(width, height);
    if (!target) return false;
    view.Target = std::move(target);
  }
  view.Resources.Invalidated = true;
  return true;
}

}  // namespace

std::string BuiltSkinRoot() { return KALVEX_SKIN_ROOT; }

std::unique_ptr<CalculatorView> CreateCalculatorView(int screenWidth, int screenHeight, const std::string& skinRoot,
                                                     std::string& error) {
  // Without these the picture would be black and its text unmeasured: better said at once.
  std::string missing;
  if (!PngLibraryReady(&missing) || !FontLibraryReady(&missing)) {
    error = "cannot draw the calculator: " + missing;
    return nullptr;
  }
  auto view = std::make_unique<CalculatorView>();
  ScreenInfo& screen = view->Resources.Screen;
  if (!DetectScreenType(screen, screenWidth, screenHeight)) {
    error = "unsupported screen " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
            " (use 240x320, 320x240, 240x240, 480x640, 640x480 or 480x480)";
    return nullptr;
  }
  const std::filesystem::path library = std::filesystem::path(skinRoot) / SkinLibraryName(screen.ScreenType);
  std::error_code ignored;
  if (!std::filesystem::is_directory(library, ignored)) {
    error = "missing skin library " + library.string();
    return nullptr;
  }
  view->Resources.SkinFolder = library.string();
  view->SkinRoot = skinRoot;
  view->DeviceScale = screen.ScaleFactor;
  // The window opens as wide as the screen, as the handheld's did: a 640x480 screen is held
  // in landscape, a 480x640 one in portrait.
  UpdateOrientation(screen, screenWidth);
  view->Resources.Layout = ComputeLayout(screen);
  PrepareMeasuring(*view);
  if (!ResizeTarget(*view)) {
    error = "out of memory for the window picture";
    return nullptr;
  }
  return view;
}

void ConnectHost(CalculatorView& view, CalcState& s) {
  view.State = &s;
  s.host.View = {.Context = &view,
                 .DisplayTextWidth = ViewTextWidth,
                 .DisplayWidth = ViewDisplayWidth,
                 .LayoutReset = ViewLayoutReset,
                 .SkinBrightnessChanged = ViewBrightnessChanged};
}

void DisconnectHost(CalculatorView& view, CalcState& s) {
  if (view.State != &s) return;
  s.host.View = ViewCalls{};
  view.State = nullptr;
}

void RebuildLayout(CalculatorView& view) {
  if (view.State == nullptr) return;
  // As the calculator asks for it (the full reset): the display cleared, then all that
  // drawing needs.
  ClearDisplayForLayout(*view.State);
  PrepareDrawing(view.Resources, SkinOf(*view.State));
  view.ShownValid = false;
}

bool ShowAt(CalculatorView& view, int orientation, int scale) {
  const ScreenInfo before = view.Resources.Screen;
  const std::string beforeFolder = view.Resources.SkinFolder;
  ScreenInfo& screen = view.Resources.Screen;
  const bool square = screen.ScreenType == ScreenSmallSquare || screen.ScreenType == ScreenLargeSquare;
  int k = std::clamp(scale, 1, kMaxRenderScale);
  const std::string folder = LibraryFolder(view, k);
  if (folder.empty()) return false;
  screen.Orientation = square ? OrientationSquare : (orientation == OrientationLandscape ? OrientationLandscape
                                                                                          : OrientationPortrait);
  screen.ScaleFactor = k;
  view.Resources.SkinFolder = folder;
  if (!ResizeTarget(view)) {
    view.Resources.Screen = before;
    view.Resources.SkinFolder = beforeFolder;
    return false;
  }
  PrepareMeasuring(view);
  if (view.State != nullptr) PrepareDrawing(view.Resources, SkinOf(*view.State));
  view.ShownValid = false;
  return true;
}

void DrawBackground(CalculatorView& view) {
  DrawBackground(view.Resources, *view.Target);
  view.ShownValid = false;
}

void DrawDisplay(CalculatorView& view) {
  if (view.State == nullptr) return;
  // Most touches change nothing on the display; redrawing it would only repeat the pixels.
  DisplayContent now = Displayed(*view.State);
  if (view.ShownValid && now == view.Shown) return;
  DrawDisplay(view.Resources, now, *view.Target);
  view.Shown = std::move(now);
  view.ShownValid = true;
}

void PaintWindow(CalculatorView& view) {
  DrawBackground(view);
  DrawDisplay(view);
  view.Resources.Invalidated = false;
}

void ShowKeyPressed(CalculatorView& view, int keyIndex) {
  const int orientation = view.Resources.Screen.Orientation;
  if (keyIndex < 0 || keyIndex >= kKeyCount || !KeyOnFace(keyIndex, orientation)) return;
  DrawKeyPressed(view.Resources, *view.Target, keyIndex, orientation);
}

void ShowKeyReleased(CalculatorView& view, int keyIndex) {
  const int orientation = view.Resources.Screen.Orientation;
  if (keyIndex < 0 || keyIndex >= kKeyCount || !KeyOnFace(keyIndex, orientation)) return;
  DrawKeyReleased(view.Resources, *view.Target, keyIndex, orientation);
}

void DrawSessionOn(CalculatorView& view, KeySession& session) {
  session.SetFrontEnd({.Context = &view,
                       .Pressed = [](void* v, int key) { ShowKeyPressed(ViewOf(v), key); },
                       .Released = [](void* v, int key) { ShowKeyReleased(ViewOf(v), key); },
                       .Show = [](void* v) { DrawDisplay(ViewOf(v)); }});
}

KeyHit HitTest(const CalculatorView& view, int x, int y) { return HitTestKey(view.Resources.Screen, x, y); }

void DrawKeyPressed(CalculatorView& view, const KeyHit& key) {
  if (!key.Hit) return;
  DrawKeyPressed(view.Resources, *view.Target, key.Row * kKeyColumns + key.Column, key.Orientation);
}

void DrawKeyReleased(CalculatorView& view, const KeyHit& key) {
  if (!key.Hit) return;
  DrawKeyReleased(view.Resources, *view.Target, key.Row * kKeyColumns + key.Column, key.Orientation);
}

bool SavePicture(CalculatorView& view, const std::string& path) {
  if (view.Resources.Invalidated) PaintWindow(view);
  return SavePng(*view.Target, path);
}
