// Null-safe calls of the Host record, so the core runs with any subset of the outside world.
#include "engine/host_calls.h"

#include "engine/resets.h"

int HostTextWidth(const CalcState& s, const std::u16string& text) {
  if (s.host.DisplayTextWidth) return s.host.DisplayTextWidth(s.host.Context, text);
  // Without a font: about the width of a display digit at the default screen.
  return static_cast<int>(text.size()) * 16;
}

int HostDisplayWidth(const CalcState& s) {
  if (s.host.DisplayWidth) return s.host.DisplayWidth(s.host.Context);
  return 412;  // the display area of the default 480x640 screen in portrait
}

void HostStartMessageTimer(CalcState& s) {
  if (s.host.StartMessageTimer) s.host.StartMessageTimer(s.host.Context);
}

void HostStopMessageTimer(CalcState& s) {
  if (s.host.StopMessageTimer) s.host.StopMessageTimer(s.host.Context);
}

void HostHoldMantissa(CalcState& s) {
  if (s.host.HoldMantissa) s.host.HoldMantissa(s.host.Context);
}

void HostCloseApplication(CalcState& s) {
  if (s.host.CloseApplication) s.host.CloseApplication(s.host.Context);
}

bool HostSaveState(CalcState& s) {
  return s.host.SaveState ? s.host.SaveState(s.host.Context) : false;
}

void HostRebuildLayout(CalcState& s) {
  // Without a picture to rebuild, the display is still cleared as a rebuild would.
  if (s.host.RebuildLayout) {
    s.host.RebuildLayout(s.host.Context);
  } else {
    ClearDisplayForLayout(s);
  }
}

void HostReloadSkin(CalcState& s) {
  if (s.host.ReloadSkin) s.host.ReloadSkin(s.host.Context);
}

void HostRequestRedraw(CalcState& s) {
  if (s.host.RequestRedraw) s.host.RequestRedraw(s.host.Context);
}
