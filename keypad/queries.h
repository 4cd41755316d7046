// What the layers above the core ask of the calculator, so that the picture, the window
// and the key driver read no field of its state themselves: what the display shows, the
// skin it asks for, the payment settings a title names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calculator/calc_state.h"
#include "keypad/annunciators.h"

// Everything the display area shows; when it is unchanged, drawing it again would put the
// same pixels on the screen.
struct DisplayContent {
  std::u16string Line;               // the display line, exactly as shown
  bool Cursor = false;               // a number is being keyed: the entry cursor follows the line
  std::vector<LitAnnunciator> Lit;   // the annunciators lit, in drawing order
  uint32_t TextColour = 0;           // 0x00BBGGRR
  uint32_t AnnunciatorColour = 0;
  uint32_t CursorColour = 0;
  uint32_t Background = 0;           // the display area's paper
  bool operator==(const DisplayContent&) const = default;
};
DisplayContent Displayed(const CalcState& s);

// The face the calculator asks for: its variant and brightness step.
struct SkinSetting {
  int Variant = 0;
  int Brightness = 0;
};
SkinSetting SkinOf(const CalcState& s);

// The display shows an error message (the next key ends it).
bool ShowsError(const CalcState& s);

// The two settings that change every time-value answer, as a title names them:
// "12 P/YR, END" ("? P/YR" for a value no key could have stored); P/YR alone ("12 P/YR").
std::string PaymentSettingsText(const CalcState& s);
std::string PaymentsPerYearText(const CalcState& s);

// How many lines the tape holds now.
size_t TapeLineCount(const CalcState& s);
