// The 680-byte state file on disk: loaded with damaged values made safe, and saved atomically.
#pragma once

#include <string>

#include "app/state_codec.h"
#include "calculator/calc_state.h"

// True only when the first 680 bytes were read. A short file still lands its bytes in the
// records, as a raw read would, so the fields no reset covers keep what it held.
bool LoadState(CalcState& s, const std::string& path);
// True only when the whole file was written; the previous file survives a failure.
bool SaveState(const CalcState& s, const std::string& path);

// Start-up: load (or reset to the defaults), save at once, then start clean.
void RestoreStateAtStart(CalcState& s, const std::string& path);
// Close: save; a failed save is tried once more with the same state.
bool SaveStateAtClose(CalcState& s, const std::string& path);

// The state file of this user: kalv200se in the application's state folder; empty when
// the folder cannot be made.
std::string DefaultStatePath();
