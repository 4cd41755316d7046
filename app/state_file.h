// The 680-byte state file: the four stored records encoded field by field, little-endian,
// loaded with damaged values made safe, and saved atomically.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calculator/calc_state.h"

constexpr size_t kStateFileSize = 680;
using StateBytes = std::array<uint8_t, kStateFileSize>;

// The four records as the file lays them out (ModeBlock, RegisterBlock, BusinessBlock,
// FinanceBlock at offsets 0, 72, 208 and 240).
StateBytes EncodeState(const CalcState& s);
// Sets every stored field from the file image.
void DecodeState(CalcState& s, const StateBytes& bytes);
// Replaces values no operation could have stored (a DisplayDigits of 200, a FlowIndex of
// 5000, a NaN P/YR ...) by the field's default, so every table lookup stays in range.
void MakeStoredStateSafe(CalcState& s);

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
