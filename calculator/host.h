// What the portable core needs from outside, split by who answers it: the picture (text in
// the display font, a new layout, the skin after a brightness step) and the application
// (the one-second timer, closing, saving, waking the UI thread). The application, the key
// driver and the tests fill it; every pointer may be null, and the core then does the
// harmless thing: no timer, no file, the display font's widths at the default screen.
#pragma once

#include <string>

struct CalcState;

// Answered by the picture of the calculator (ui/), each call on the UI thread.
struct ViewCalls {
  void* Context = nullptr;
  // Width in pixels of a text in the display font, and the width W of the display area.
  int (*DisplayTextWidth)(void* context, const std::u16string& text) = nullptr;
  int (*DisplayWidth)(void* context) = nullptr;
  // The calculator's layout was reset (the full reset): the view recomputes its layout,
  // fonts and skin image, and the window is repainted afterwards.
  void (*LayoutReset)(void* context) = nullptr;
  // SkinBrightness changed: the view reloads the skin image.
  void (*SkinBrightnessChanged)(void* context) = nullptr;
};

// Answered by the program around the calculator (app/, the key driver, tests).
struct AppCalls {
  void* Context = nullptr;
  // Starts (or restarts) the one-shot one-second timer; its expiry calls SecondTimerExpired
  // on the UI thread. It ends the payment reminder and the held mantissa.
  void (*StartSecondTimer)(void* context) = nullptr;
  void (*StopSecondTimer)(void* context) = nullptr;
  // The calculator asks to close (OFF, the reset with X ≠ 10): the application closes,
  // saving the state on the way out.
  void (*CloseRequested)(void* context) = nullptr;
  // The calculator asks for its state to be written now (CLEAR ALL, the reset); true when
  // the whole file was written.
  bool (*SaveRequested)(void* context) = nullptr;
  // Called on the worker thread when its job has ended: the UI thread should collect the
  // result (CollectSolverResult) and redraw. Must only post.
  void (*ResultReady)(void* context) = nullptr;
};

struct Host {
  ViewCalls View;
  AppCalls App;
};

// Null-safe calls of the Host record, for the core.
int HostTextWidth(const CalcState& s, const std::u16string& text);
int HostDisplayWidth(const CalcState& s);
// False when there is no timer: what it would end must then end at once.
bool HostStartSecondTimer(CalcState& s);
void HostStopSecondTimer(CalcState& s);
void HostCloseRequested(CalcState& s);
bool HostSaveRequested(CalcState& s);
void HostLayoutReset(CalcState& s);
void HostSkinBrightnessChanged(CalcState& s);
void HostResultReady(CalcState& s);
