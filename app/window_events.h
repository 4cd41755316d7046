// The window's events and the handlers they are routed to, each on the UI thread.
#pragma once

#include "app/application.h"

using WindowEventHandler = void (*)(Application& app, const WindowEvent& event);
struct WindowEventRoute {
  WindowEventKind Kind;
  WindowEventHandler Handler;
};
// Searched in order; events of other kinds are dropped.
extern const WindowEventRoute WindowEvents[];
extern const size_t WindowEventCount;

void OnPaint(Application& app, const WindowEvent& event);
void OnStylusDown(Application& app, const WindowEvent& event);
void OnStylusUp(Application& app, const WindowEvent& event);
void OnTimer(Application& app, const WindowEvent& event);
void OnHelp(Application& app, const WindowEvent& event);
void OnDestroy(Application& app, const WindowEvent& event);
void OnSize(Application& app, const WindowEvent& event);
void OnRotate(Application& app, const WindowEvent& event);
void OnCloseButton(Application& app, const WindowEvent& event);
void OnRedraw(Application& app, const WindowEvent& event);
void OnRaise(Application& app, const WindowEvent& event);
void OnKeyTyped(Application& app, const WindowEvent& event);
void OnCopy(Application& app, const WindowEvent& event);
// Ctrl+plus, Ctrl+minus, Ctrl+0: the whole picture larger or smaller by half steps.
void OnZoom(Application& app, const WindowEvent& event);
void OnPaste(Application& app, const WindowEvent& event);

// The OFF key, the calculator reset with X ≠ 10, an unsupported width and the close
// button: stops the timers and has the window destroyed on the next turn.
void CloseApplication(Application& app);
