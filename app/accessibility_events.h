// The window for those who do not see it, or see it poorly: its tree on the accessibility
// bus (a screen reader hears the display after every key and presses keys through their
// actions), the keyboard focus ring of focus mode, and the high-contrast picture.
#pragma once

#include "app/application.h"

// Start-up, before the window's first picture: what the desktop asks for (the check began
// in InitInstance) and the high-contrast picture if it is wanted (or was chosen last time).
void ChooseAssistance(Application& app);
// Once the window is shown: the tree published when assistive technology is on, and focus
// mode on with it. A missing library is said on standard error; the window works on.
void StartAssistance(Application& app);
// After every event: the tree brought up to date and the display's new text reported.
void ReportToAssistance(Application& app, const WindowEvent& event);

// The accessibility bus's watcher woke us: its calls are answered, then the presses and
// focus moves a reader asked for are made, as clicks and keys would make them.
void OnAccessibility(Application& app, const WindowEvent& event);
// F6: focus mode on or off. Ctrl+H: the high-contrast picture on or off (remembered).
void OnFocusMode(Application& app, const WindowEvent& event);
void OnHighContrast(Application& app, const WindowEvent& event);
// In focus mode: Tab and Shift+Tab, the arrows, Space and Enter move the ring and press
// what it is on. True when the key was taken; false leaves it to the panel and the keypad.
bool FocusTakesKey(Application& app, const WindowEvent& event);
// The ring's picture and where it goes in the window, while focus mode is on.
SurfaceHandle FocusRingPicture(const Application& app, int& x, int& y);
