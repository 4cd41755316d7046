// Skin brightness steps and the user's display colours, set from the keypad.
#pragma once

#include <cstdint>

#include "calculator/calc_state.h"

constexpr uint32_t kDefaultTextColour = 0x000000;
constexpr uint32_t kDefaultAnnunciatorColour = 0x808080;
constexpr uint32_t kDefaultCursorColour = 0x808080;
constexpr uint32_t kDisplayBackground = 0xE7FBFF;  // 0x00BBGGRR of RGB (255, 251, 231)

void AdjustSkinBrightness(CalcState& s, bool brighter);
void ApplyDisplayColours(CalcState& s);
// A colour code 1..7 as 0x00BBGGRR; false for values that are no code.
bool ColourFromCode(double x, uint32_t& colour);
