// The window as assistive technology reads it: the display as a status text, the keypad as
// 42 push buttons named by what they do, the panel's opener, and the open panel's tabs,
// table, status line, buttons and file-name prompt, each with its place in the window.
// Built anew after every event from what the window shows; platform/accessibility reports
// what changed.
#pragma once

#include <string>

#include "calculator/calc_state.h"
#include "platform/accessibility.h"
#include "ui/calculator_view.h"
#include "ui/keyboard_focus.h"
#include "ui/panel.h"

// What an accessible press or focus refers to: the keys are their KeyIndex; the panel's
// targets follow.
constexpr int kAccessiblePanelToggle = 100;
constexpr int kAccessibleTab = 200;      // + the page
constexpr int kAccessibleButton = 300;   // + the button's place along the band
// The target of an action number, and back.
FocusTarget TargetOfAction(int action);
int ActionOfTarget(const FocusTarget& target);
// The node id of a target (for focus asked by a reader), and the target of an id; false
// when the id names none.
std::string IdOfTarget(const FocusTarget& target);
bool TargetOfId(const std::string& id, FocusTarget& target);

// A key's accessible name: "PV, shift EFF%, key v".
std::string AccessibleKeyName(int key);
// What the display says, as a reader speaks it: the line, then the lit annunciators
// ("pmt=−1,896.20, BEGIN").
std::string SpokenDisplay(const CalcState& s);

struct AccessibleScene {
  const CalculatorView* View = nullptr;
  const CalcState* State = nullptr;
  const PanelState* Panel = nullptr;
  std::string Title;            // the window's title
  int PictureLeft = 0;          // where the picture is in the window
  int PictureTop = 0;
  int PanelX = 0;               // where the panel is, when open
  int PanelY = 0;
  int WindowWidth = 0;
  int WindowHeight = 0;
  KeyboardFocus Focus;
};
AccessibleNode BuildAccessibleTree(const AccessibleScene& scene);
