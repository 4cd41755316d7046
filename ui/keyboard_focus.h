// Keyboard focus for those who cannot see the keys' letters: a ring that Tab and the arrow
// keys move over the keypad's keys, the panel's opener and, when the panel is open, its
// tabs, its table's rows and its buttons; Space or Enter presses what it is on.
//
// It serves only while focus mode is on (on by itself when assistive technology is, F6
// otherwise); then Tab, Space and Enter move and press instead of typing INPUT, SHIFT and
// "=", which keep their other keys (";" for INPUT, Insert for SHIFT, "=" for "="). Off, the
// keyboard is exactly as it was.
#pragma once

#include <vector>

#include "layout/screen_layout.h"
#include "platform/drawing.h"
#include "ui/panel.h"

enum class FocusArea { Key, PanelToggle, Tab, Row, Button };

struct FocusTarget {
  FocusArea Area = FocusArea::Key;
  int Index = 0;  // the key, the tab's page, the table's row, the button's place along the band
  bool operator==(const FocusTarget&) const = default;
};

struct KeyboardFocus {
  bool On = false;      // focus mode
  FocusTarget At;
};

// Every target in Tab order for the window as it is: the keys on the face in keypad order,
// the panel's opener, then, with the panel open, its tabs, the table's focused row (one
// stop: the arrows move within it) and its buttons.
std::vector<FocusTarget> FocusOrder(int orientation, const PanelState& panel, int rowCount);

// Tab (step 1) or Shift+Tab (step −1) from `at`, round the order. A target no longer there
// (the panel closed) starts again from the first key.
FocusTarget StepFocus(const FocusTarget& at, int step, int orientation, const PanelState& panel, int rowCount);

// An arrow: the nearest key in that direction on the face; along the tabs and buttons;
// up and down the table's rows (within rowCount). Unchanged where nothing lies that way.
enum class FocusDirection { Up, Down, Left, Right };
FocusTarget MoveFocus(const FocusTarget& at, FocusDirection direction, const ScreenInfo& screen,
                      const PanelState& panel, int rowCount);

// Where the target is drawn, in window pixels: the picture placed at (pictureLeft,
// pictureTop) at the view's scale, the panel at (panelX, panelY). Empty when it is not in
// sight (a row scrolled away).
LayoutRect FocusRect(const FocusTarget& at, const ScreenInfo& screen, int pictureLeft, int pictureTop,
                     const PanelState& panel, int panelX, int panelY);

// The ring for a target of that rectangle: a keyed layer (pure red left out) a little larger
// than it, placed at the returned rectangle's corner. A dark ring inside a light one, so it
// shows on the light keys, the dark case and the panel alike; whole pixels of `scale`, crisp
// at every zoom.
SurfaceHandle DrawFocusRing(const LayoutRect& around, int scale, LayoutRect& placed);
