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

void HostCloseRequested(CalcState& s) {
  const AppCalls& a = s.host.App;
  if (a.CloseRequested) a.CloseRequested(a.Context);
}

bool HostSaveRequested(CalcState& s) {
  const AppCalls& a = s.host.App;
  return a.SaveRequested ? a.SaveRequested(a.Context) : false;
}

void HostLayoutReset(CalcState& s) {
  // Without a picture to rebuild, the display is still cleared as a rebuild would.
  const ViewCalls& v = s.host.View;
  if (v.LayoutReset) {
    v.LayoutReset(v.Context);
  } else {
    ClearDisplayForLayout(s);
  }
}

void HostSkinBrightnessChanged(CalcState& s) {
  const ViewCalls& v = s.host.View;
  if (v.SkinBrightnessChanged) v.SkinBrightnessChanged(v.Context);
}

void HostResultReady(CalcState& s) {
  const AppCalls& a = s.host.App;
  if (a.ResultReady) a.ResultReady(a.Context);
}
