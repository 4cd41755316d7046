// Drawing the key map and the tooltips.
#include "ui/overlays.h"

#include <algorithm>

#include "keypad/key_table.h"
#include "platform/fonts.h"
#include "ui/key_guide.h"

namespace {

// Draws the layers that lie over the calculator's picture and works out where a tooltip goes.
// DrawKeyMap starts from a picture-sized surface of pure red, has Tag put letters on the caps,
// then lets DrawShortcuts fill the strip above the keys. Sizes follow the view's ScaleFactor and
// cap positions come from KeyRect, so the layers line up with the picture. Nothing is kept between
// calls: each drawing opens its font and returns a new surface, or null if that surface cannot be
// made.
constexpr uint32_t kClear = 0x0000FF;       // pure red: left out of a keyed layer
constexpr uint32_t kTagColour = 0x303030;   // the key's own letter
constexpr uint32_t kShiftTagColour = 0x2299EE;  // orange, as the SHIFT key and its labels
constexpr uint32_t kTagText = 0xFFFFFF;
constexpr uint32_t kLegendPaper = 0x202020;  // the window's keys, listed over the display
constexpr uint32_t kTipPaper = 0xE1FFFF;    // pale yellow
constexpr uint32_t kTipBorder = 0x404040;
constexpr uint32_t kTipText = 0x000000;

// em is in base units; the average width asked for is half the height plus one, so em 7 at scale 2
// gives 14 high and 8 wide.
FontHandle OverlayFont(const CalculatorView& view, int em) {
  const int s = view.Resources.Screen.ScaleFactor;
  return OpenFont(FontRequest{.Face = "Tahoma", .Height = em * s, .HeightKind = FontHeightKind::Em,
                              .AverageWidth = em * s / 2 + 1});
}

// Placed by its right edge: a wider letter grows the tag leftwards, and it still ends at the same
// distance from the cap's side.
void Tag(Surface& surface, const Font& font, int right, int y, std::u16string_view text, uint32_t paper, int pad) {
  const int width = TextWidth(font, text) + 2 * pad;
  const int left = right - width;
  FillRect(surface, left, y, right, y + FontCellHeight(font), paper);
  DrawTextOpaque(surface, font, left + pad, y, text, kTagText, paper);
}

// The window's own keys in two columns over the display and the band above the keys,
// which the key map covers anyway: what Ctrl and F do is looked up at the same moment as
// the letters.
void DrawShortcuts(Surface& map, const CalculatorView& view) {
  const ScreenInfo& screen = view.Resources.Screen;
  const int s = screen.ScaleFactor;
  // Starts at the map's full height and drops to the top of the highest cap on this face, which
  // bounds the list from below.
  int firstKeyTop = SurfaceHeight(map);
  for (int key = 0; key < kKeyCount; ++key) {
    if (KeyOnFace(key, screen.Orientation)) firstKeyTop = std::min(firstKeyTop, KeyRect(screen, key, screen.Orientation).Top);
  }
  const std::span<const WindowShortcut> shortcuts = WindowShortcuts();
  // Rounded up, so an odd count leaves the last row half filled: 7 shortcuts take 4 rows.
  const int rows = static_cast<int>((shortcuts.size() + 1) / 2);
  const int top = 2 * s;
  const int bottom = firstKeyTop - 2 * s;
  const int rowHeight = (bottom - top - 2 * s) / rows;
  // The em is the row's height in base units less one, held between 4 and 7: a row of 14 pixels at
  // scale 2 gives 6.
  FontHandle font = OverlayFont(view, std::clamp(rowHeight / s - 1, 4, 7));
  if (!font || rowHeight <= 0) return;
  const int left = 2 * s;
  const int right = SurfaceWidth(map) - 2 * s;
  FillRect(map, left, top, right, bottom, kLegendPaper);
  const int column = (right - left) / 2;
  for (size_t i = 0; i < shortcuts.size(); ++i) {
    // The list reads across, then down: entries 0 and 1 share the first row, 2 and 3 the second.
    const int x = left + 3 * s + static_cast<int>(i % 2) * column;
    const int y = top + s + static_cast<int>(i / 2) * rowHeight + (rowHeight - FontCellHeight(*font)) / 2;
    const std::u16string keys = shortcuts[i].Keys;
    DrawTextOpaque(map, *font, x, y, keys, kShiftTagColour, kLegendPaper);
    DrawTextOpaque(map, *font, x + TextWidth(*font, keys) + 3 * s, y, shortcuts[i].Action, kTagText, kLegendPaper);
  }
}

}  // namespace

SurfaceHandle DrawKeyMap(const CalculatorView& view) {
  const Surface& target = *view.Target;
  SurfaceHandle map = CreateSurface(SurfaceWidth(target), SurfaceHeight(target));
  if (!map) return nullptr;
  FillRect(*map, 0, 0, SurfaceWidth(target), SurfaceHeight(target), kClear);
  FontHandle font = OverlayFont(view, 7);
  // Without a font the layer is still returned, all red, so it shows nothing.
  if (!font) return map;
  const ScreenInfo& screen = view.Resources.Screen;
  const int s = screen.ScaleFactor;
  for (int key = 0; key < kKeyCount; ++key) {
    if (!KeyOnFace(key, screen.Orientation)) continue;
    const LayoutRect cap = KeyRect(screen, key, screen.Orientation);
    const std::u16string letter = KeyMapLetter(key);
    if (!letter.empty()) Tag(*map, *font, cap.Right - s, cap.Bottom - FontCellHeight(*font) - s, letter, kTagColour, s);
    const std::u16string shifted = KeyMapShiftedLetter(key);
    if (!shifted.empty()) Tag(*map, *font, cap.Right - s, cap.Top + s, shifted, kShiftTagColour, s);
  }
  DrawShortcuts(*map, view);
  return map;
}

// Characters are dropped from the end until the text and its padding fit, with no mark for the
// cut; the box is then sized to what is left.
SurfaceHandle DrawTooltip(const CalculatorView& view, std::u16string_view text, int maxWidth) {
  FontHandle font = OverlayFont(view, 8);
  if (!font) return nullptr;
  const int s = view.Resources.Screen.ScaleFactor;
  const int pad = 3 * s;
  std::u16string shown(text);
  while (!shown.empty() && TextWidth(*font, shown) + 2 * pad > maxWidth) shown.pop_back();
  const int width = TextWidth(*font, shown) + 2 * pad;
  const int height = FontCellHeight(*font) + 2 * pad;
  SurfaceHandle tip = CreateSurface(width, height);
  if (!tip) return nullptr;
  FillRect(*tip, 0, 0, width, height, kTipBorder);
  // The border is one pixel at every scale, unlike the padding.
  FillRect(*tip, 1, 1, width - 1, height - 1, kTipPaper);
  DrawTextOpaque(*tip, *font, pad, pad, shown, kTipText, kTipPaper);
  return tip;
}

OverlayPoint TooltipPoint(const CalculatorView& view, int key, int width, int height, int left, int top,
                          int windowWidth, int windowHeight) {
  const ScreenInfo& screen = view.Resources.Screen;
  const LayoutRect cap = KeyRect(screen, key, screen.Orientation);
  int x = left + (cap.Left + cap.Right) / 2 - width / 2;
  int y = top + cap.Bottom + 2 * screen.ScaleFactor;
  // For a cap from 100 to 130, top 0, scale 2 and height 20, y is first 134. In a window 150 high
  // that would end at 154, so it becomes 100 − 20 − 4 = 76.
  if (y + height > windowHeight) y = top + cap.Top - height - 2 * screen.ScaleFactor;
  // A tooltip larger than the window is put at 0 and runs off the far side; the max keeps clamp's
  // bounds in order for that case.
  x = std::clamp(x, 0, std::max(0, windowWidth - width));
  y = std::clamp(y, 0, std::max(0, windowHeight - height));
  return {x, y};
}
