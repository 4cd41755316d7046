// What the calculator measures text with when kalvex-keys draws no picture: the display
// font's character widths and the display's width on every device screen, fixed in tables,
// so that labelled values fit exactly as the window fits them without a font being opened.
#pragma once

#include <span>
#include <string_view>

#include "calculator/calc_state.h"
#include "calculator/display_metrics.h"
#include "layout/screen_layout.h"

// The display of a device screen as the window first shows it (portrait on 240x320 and
// 480x640, landscape on 320x240 and 640x480): its scale and its width in pixels.
struct FixedDisplay {
  int Scale = 2;
  int Width = kDefaultDisplayWidth;
};
// False for a screen the calculator has no layout for.
bool FixedDisplayFor(int screenWidth, int screenHeight, FixedDisplay& out);

// Width of a text in the display font at a scale: the sum of its characters', as the
// display draws them glyph by glyph; characters outside the tables count as a digit.
int FixedTextWidth(int scale, std::u16string_view text);

// Fills s.host.View with the widths of `display` (which must outlive the connection); the
// rest of the view (layout, skin) stays empty, as there is nothing to draw.
void ConnectFixedDisplay(const FixedDisplay& display, CalcState& s);

// The table of the small screens (scale 1), sorted by character, for the check against the
// real font; the large screens use the core's own DefaultCharacterWidths.
std::span<const CharacterWidth> SmallScreenCharacterWidths();
