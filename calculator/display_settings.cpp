// Skin brightness steps and the user's display colours, set from the keypad with RCL SHIFT.
#include "calculator/display_settings.h"

#include <cmath>

#include "calculator/evaluation.h"
#include "calculator/host.h"
#include "calculator/number_format.h"
#include "calculator/result.h"

namespace {

// Turns keypad values into display settings: a skin brightness moved in steps of ten, and three
// colours looked up by code in a fixed table. Both key actions first complete the pending
// calculation and stop if that fails, then write to s.Mode and refresh the display line. Storage
// registers 0, 1 and 2 supply the text, annunciator and cursor codes.
struct ColourRow {
  int Code;
  uint32_t Colour;  // 0x00BBGGRR
};

constexpr ColourRow kColourCodes[] = {
    {.Code = 1, .Colour = 0x0000C8},  // red (200, 0, 0)
    {.Code = 2, .Colour = 0x009600},  // green (0, 150, 0)
    {.Code = 3, .Colour = 0xC80000},  // blue (0, 0, 200)
    {.Code = 4, .Colour = 0x0274FD},  // orange (253, 116, 2)
    {.Code = 5, .Colour = 0xC800C8},  // magenta (200, 0, 200)
    {.Code = 6, .Colour = 0x000000},  // black
    {.Code = 7, .Colour = 0x808080},  // grey (128, 128, 128)
};

}  // namespace

bool ColourFromCode(double x, uint32_t& colour) {
  // NaN fails this test too, and the bounds keep the cast to int in range. Fractions are cut, so
  // 1.9 selects code 1, while 0.5 and 8 pass here but match no row.
  if (!(x > 0 && x < 9)) return false;
  int n = static_cast<int>(std::trunc(x));
  for (const ColourRow& row : kColourCodes) {
    if (row.Code == n) {
      colour = row.Colour;
      return true;
    }
  }
  return false;
}

void AdjustSkinBrightness(CalcState& s, bool brighter) {
  if (!CompleteOrShowError(s)) return;
  if (s.XValue == 10.0) {
    int32_t& b = s.Mode.SkinBrightness;
    if (brighter) {
      // Stepping past either end returns to 0, not to the opposite end: 10, 20, 30, 0.
      b = b >= 30 ? 0 : b + 10;
    } else {
      b = b > -30 ? b - 10 : 0;
    }
    HostSkinBrightnessChanged(s);
  }
  RefreshDisplayLine(s);
}

void ApplyDisplayColours(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  const double* r = s.Registers.StorageRegisters;
  uint32_t colour;
  // A register holding no valid code selects the default, so storing 0 there undoes a colour.
  s.Mode.DisplayTextColour = ColourFromCode(r[0], colour) ? colour : kDefaultTextColour;
  s.Mode.AnnunciatorColour = ColourFromCode(r[1], colour) ? colour : kDefaultAnnunciatorColour;
  s.Mode.CursorColour = ColourFromCode(r[2], colour) ? colour : kDefaultCursorColour;
  RefreshDisplayLine(s);
}
