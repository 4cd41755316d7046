// Null-safe calls of the Host record.
#pragma once

#include <string>

#include "engine/calc_state.h"

// Passes the core's requests to the callbacks of the Host record; without them, widths fall back
// to estimates, saving reports false and a layout rebuild still clears the display.
int HostTextWidth(const CalcState& s, const std::u16string& text);
int HostDisplayWidth(const CalcState& s);
void HostStartMessageTimer(CalcState& s);
void HostStopMessageTimer(CalcState& s);
void HostHoldMantissa(CalcState& s);
void HostCloseApplication(CalcState& s);
bool HostSaveState(CalcState& s);
void HostRebuildLayout(CalcState& s);
void HostReloadSkin(CalcState& s);
void HostRequestRedraw(CalcState& s);
