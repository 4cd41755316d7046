// The state file's image: the four stored records encoded field by field, little-endian,
// exactly as the 680-byte file lays them out, and the clean-up of damaged values.
#pragma once

#include <array>
#include <cstdint>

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
