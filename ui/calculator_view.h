// The calculator's picture as one object: screen, layout, fonts, skin and the surface it
// is drawn on. The headless key driver and the desktop application both drive this.
//
// Typical use (kalvex-keys):
//   std::string error;
//   auto view = CreateCalculatorView(480, 640, BuiltSkinRoot(), error);   // null: print error
//   state.host = ...your timer, close, save and redraw calls...
//   ConnectHost(*view, state);          // adds text width, display width, layout, skin reload
//   RebuildLayout(*view);               // as the window's first size event does
//   ... TouchKey/LiftKey, then DrawDisplay(*view) after each ...
//   SavePicture(*view, "shot.png");     // repaints what is pending, then writes the PNG
// A window shows the target after each drawing step.
//
// Everything here runs on the UI thread, the only one that touches the calculator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calculator/calc_state.h"
#include "keypad/annunciators.h"
#include "layout/hit_test.h"
#include "platform/drawing.h"
#include "ui/display_render.h"

// Everything the display area shows; when it is unchanged, drawing it again would put the
// same pixels on the target.
struct DisplayShown {
  std::u16string Line;               // MessageText
  bool Cursor = false;               // a number is being keyed
  std::vector<LitAnnunciator> Lit;   // the annunciators lit
  uint32_t Colours[3] = {};          // text, annunciators, cursor
  bool operator==(const DisplayShown&) const = default;
};

struct CalculatorView {
  DrawingResources Resources;     // layout, fonts and skin image: the orientation at the scale shown
  SurfaceHandle Target;           // the picture: SkinArea of the orientation × the scale shown
  std::string SkinRoot;           // the folder holding the skin libraries
  // What the calculator measures text with: the display font and layout of the device
  // screen, whatever scale the picture is shown at, so that what the display says never
  // depends on the window's size.
  int DeviceScale = 1;
  FontHandle MeasureFont;
  int MeasureDisplayWidth = 0;
  CalcState* State = nullptr;     // the calculator drawn, once connected
  KeyHit Touched{};               // the last touch: the key a lift acts on, if it hit one
  DisplayShown Shown;             // what the display area on the target shows now
  bool ShownValid = false;        // false once anything may have drawn over the display area
};

// The folder holding the skin libraries this build drew (build/skins).
std::string BuiltSkinRoot();

// A view for a device screen of width × height pixels whose skin libraries are folders
// under skinRoot (kalv096, kalv096sq, kalv192, kalv192sq). The window starts as wide as
// the screen: portrait on 240x320 and 480x640, landscape on 320x240 and 640x480. Null with a one-line reason in `error` for an unsupported
// screen or a missing skin library.
std::unique_ptr<CalculatorView> CreateCalculatorView(int screenWidth, int screenHeight, const std::string& skinRoot,
                                                     std::string& error);

// Fills s.host.View with this view (text widths, layout, skin reload) and remembers s as
// the calculator to draw. The view must outlive the connection; DisconnectHost empties
// s.host.View again.
void ConnectHost(CalculatorView& view, CalcState& s);
void DisconnectHost(CalculatorView& view, CalcState& s);

// Layout, cleared display, fonts and face for the current orientation (needs a connected
// calculator), as the calculator's full reset asks; the window is repainted by the next
// PaintWindow or SavePicture.
void RebuildLayout(CalculatorView& view);
// Shows the picture in an orientation at a scale (device pixels per base unit, 1 to
// kMaxRenderScale): target, layout, fonts and skins drawn for it; the calculator is left
// as it is. A square screen keeps its one orientation. The scale falls back to the largest
// one there are skins for; false, nothing changed, when there are none at all.
bool ShowAt(CalculatorView& view, int orientation, int scale);

// The face copied to the target.
void DrawBackground(CalculatorView& view);
// The display area and annunciators drawn on the target from the connected calculator.
void DrawDisplay(CalculatorView& view);
// Face and display together, as a repaint of the whole window; clears the repaint request.
void PaintWindow(CalculatorView& view);

// A stylus touch at (x, y): on a key, shows it pressed, runs its touch action and redraws
// the display; elsewhere nothing happens.
void HandleTouch(CalculatorView& view, int x, int y);
// The lift after a touch: shows the touched key released, runs its function (or ends a
// timed message) and redraws the display. Does nothing after a touch that missed.
void HandleLift(CalculatorView& view);

// A touch of a key named by its KeyIndex, as if tapped: shows it pressed where the layout
// has it, runs its touch action and redraws the display. Lifted with HandleLift.
void TouchKeyIndex(CalculatorView& view, int keyIndex);

// The key under a tap, and its pressed and released pictures on the target.
KeyHit HitTest(const CalculatorView& view, int x, int y);
void DrawKeyPressed(CalculatorView& view, const KeyHit& key);
void DrawKeyReleased(CalculatorView& view, const KeyHit& key);

// Writes the whole window picture (face and display) as a PNG file, first repainting the
// window if a layout change or brightness step asked for it. False if it was not written.
bool SavePicture(CalculatorView& view, const std::string& path);
