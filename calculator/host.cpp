// Null-safe calls of the Host record, so the core runs with any subset of the outside world.
#include "calculator/host.h"

#include "calculator/calc_state.h"
#include "calculator/display_metrics.h"
#include "calculator/resets.h"

int HostTextWidth(const CalcState& s, const std::u16string& text) {
  const ViewCalls& v = s.host.View;
  return v.DisplayTextWidth ? v.DisplayTextWidth(v.Context, text) : DefaultDisplayTextWidth(text);
}

int HostDisplayWidth(const CalcState& s) {
  const ViewCalls& v = s.host.View;
  return v.DisplayWidth ? v.DisplayWidth(v.Context) : kDefaultDisplayWidth;
}

bool HostStartSecondTimer(CalcState& s) {
  const AppCalls& a = s.host.App;
  if (!a.StartSecondTimer) return false;
  a.StartSecondTimer(a.Context);
  return true;
}

void HostStopSecondTimer(CalcState& s) {
  const AppCalls& a = s.host.App;
  if (a.StopSecondTimer) a.StopSecondTimer(a.Context);
}

void HostCloseApplication(CalcState& s) {
  const AppCalls& a = s.host.App;
  if (a.CloseApplication) a.CloseApplication(a.Context);
}

bool HostSaveState(CalcState& s) {
  const AppCalls& a = s.host.App;
  return a.SaveState ? a.SaveState(a.Context) : false;
}

void HostRebuildLayout(CalcState& s) {
  // Without a picture to rebuild, the display is still cleared as a rebuild would.
  const ViewCalls& v = s.host.View;
  if (v.RebuildLayout) {
    v.RebuildLayout(v.Context);
  } else {
    ClearDisplayForLayout(s);
  }
}

void HostReloadSkin(CalcState& s) {
  const ViewCalls& v = s.host.View;
  if (v.ReloadSkin) v.ReloadSkin(v.Context);
}

void HostRequestRedraw(CalcState& s) {
  const AppCalls& a = s.host.App;
  if (a.RequestRedraw) a.RequestRedraw(a.Context);
}
