// The calculator's state as the layers above the core read it.
#include "keypad/queries.h"

#include <cmath>

#include "calculator/display_settings.h"

DisplayContent Displayed(const CalcState& s) {
  // The top byte of a stored colour is no channel.
  constexpr uint32_t kColourMask = 0x00FFFFFF;
  // The line is held as a string of its own, so a later key does not alter a content kept for
  // comparison. Masking the colours also serves that comparison: 0xFF123456 and 0x00123456 both
  // come out as 0x00123456 and count as unchanged.
  return {.Line = s.MessageText,
          .Cursor = s.Mode.EntryStatus == EntryKeying,
          .Lit = LitAnnunciators(s),
          .TextColour = static_cast<uint32_t>(s.Mode.DisplayTextColour) & kColourMask,
          .AnnunciatorColour = static_cast<uint32_t>(s.Mode.AnnunciatorColour) & kColourMask,
          .CursorColour = static_cast<uint32_t>(s.Mode.CursorColour) & kColourMask,
          .Background = kDisplayBackground};
}

SkinSetting SkinOf(const CalcState& s) { return {.Variant = s.Mode.SkinVariant, .Brightness = s.Mode.SkinBrightness}; }

bool ShowsError(const CalcState& s) { return s.Mode.EntryStatus == EntryError; }

std::string PaymentsPerYearText(const CalcState& s) {
  const double perYear = s.Mode.PaymentsPerYear;
  // The range is tested first, so a NaN or a huge value ends as "?" and the cast to int sees only
  // 1 to 999. 12 gives "12", 12.5 gives "?".
  const std::string shown = perYear >= 1 && perYear <= 999 && perYear == std::floor(perYear)
                                ? std::to_string(static_cast<int>(perYear))
                                : "?";
  return shown + " P/YR";
}

std::string PaymentSettingsText(const CalcState& s) {
  return PaymentsPerYearText(s) + ", " + (s.Mode.EndMode ? "END" : "BEGIN");
}

size_t TapeLineCount(const CalcState& s) { return s.Tape.Lines.size(); }
