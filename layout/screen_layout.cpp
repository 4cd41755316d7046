// The layout tables of the four screen families and the arithmetic that picks a row.
#include "layout/screen_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// One supported device resolution and what it stands for. Width and height are compared as an
// exact pair, so a rectangular screen needs a row for each way it can be turned.
struct ScreenMode {
  int Horizontal;
  int Vertical;
  int32_t ScreenType;
  int32_t ScaleFactor;
};

const ScreenMode ScreenModes[] = {
    {.Horizontal = 240, .Vertical = 320, .ScreenType = ScreenSmall, .ScaleFactor = 1},
    {.Horizontal = 320, .Vertical = 240, .ScreenType = ScreenSmall, .ScaleFactor = 1},
    {.Horizontal = 240, .Vertical = 240, .ScreenType = ScreenSmallSquare, .ScaleFactor = 1},
    {.Horizontal = 480, .Vertical = 640, .ScreenType = ScreenLarge, .ScaleFactor = 2},
    {.Horizontal = 640, .Vertical = 480, .ScreenType = ScreenLarge, .ScaleFactor = 2},
    {.Horizontal = 480, .Vertical = 480, .ScreenType = ScreenLargeSquare, .ScaleFactor = 2},
};

// Turns any value into a valid index for a table of count entries: negative values become 0,
// values past the end become the last index. The count must be at least 1.
int ClampIndex(int value, int count) { return std::clamp(value, 0, count - 1); }

}  // namespace

// Orientation is left as it was. UpdateOrientation reads the type and scale set here, so it has to
// run after this. For example, 640 × 480 gives ScreenLarge with scale 2, whichever way the window
// is then laid out.
bool DetectScreenType(ScreenInfo& screen, int horizontal, int vertical) {
  for (const ScreenMode& mode : ScreenModes) {
    if (mode.Horizontal == horizontal && mode.Vertical == vertical) {
      screen.ScreenType = mode.ScreenType;
      screen.ScaleFactor = mode.ScaleFactor;
      return true;
    }
  }
  return false;
}

bool UpdateOrientation(ScreenInfo& screen, int clientWidth) {
  // Square screens have a single layout, so the width is not looked at and the call cannot fail
  // for them.
  if (screen.ScreenType == ScreenSmallSquare || screen.ScreenType == ScreenLargeSquare) {
    screen.Orientation = OrientationSquare;
    return true;
  }
  // Widths must match exactly, in device pixels. At scale 2, 480 is portrait and 640 is landscape;
  // 320, the landscape width at scale 1, matches neither and leaves the old orientation standing.
  if (clientWidth == 240 * screen.ScaleFactor) {
    screen.Orientation = OrientationPortrait;
    return true;
  }
  if (clientWidth == 320 * screen.ScaleFactor) {
    screen.Orientation = OrientationLandscape;
    return true;
  }
  return false;
}

// Indexed by ScreenTypeValue, so the rows must stay in the order of that enum. SkinLibraryAt takes
// only the Square flag from here and works out name and scale itself.
const SkinLibrary SkinLibraries[kScreenTypeCount] = {
    {.Name = "kalv096", .ScaleFactor = 1, .Square = false},    // ScreenSmall
    {.Name = "kalv096sq", .ScaleFactor = 1, .Square = true},   // ScreenSmallSquare
    {.Name = "kalv192", .ScaleFactor = 2, .Square = false},    // ScreenLarge
    {.Name = "kalv192sq", .ScaleFactor = 2, .Square = true},   // ScreenLargeSquare
};

const char* SkinLibraryName(int screenType) {
  return SkinLibraries[ClampIndex(screenType, kScreenTypeCount)].Name;
}

// Both variants show the same faces; the second row exists because old state files may
// select it.
const int32_t SkinImageIds[kSkinVariantCount][kOrientationCount] = {
    {501, 511, 501},
    {501, 511, 501},
};

// Each index is clamped on its own: variant 7 with orientation 1 reads the last row's landscape
// entry, 511.
int32_t SkinImageId(int variant, int orientation) {
  return SkinImageIds[ClampIndex(variant, kSkinVariantCount)][ClampIndex(orientation, kOrientationCount)];
}

const AreaSize SkinArea[kOrientationCount] = {
    {.Width = 240, .Height = 294},  // portrait
    {.Width = 320, .Height = 214},  // landscape
    {.Width = 240, .Height = 240},  // square
};

// Rows follow OrientationValue: portrait, landscape, square. Everything is in base units;
// ComputeLayout does the scaling, so a position entered here in device pixels would be scaled
// twice.
const LayoutGeometry LayoutTable[kOrientationCount] = {
    {.DisplayTextX = 20, .DisplayTextY = 10, .DisplayRect = {20, 10, 226, 43}, .AnnunciatorY = 36,
     .ShiftTextX = 20, .PendingTextX = 60, .BeginX = 105, .InputX = 143, .ConstantX = 178, .StatX = 190},
    {.DisplayTextX = 30, .DisplayTextY = 8, .DisplayRect = {30, 8, 296, 42}, .AnnunciatorY = 33,
     .ShiftTextX = 30, .PendingTextX = 80, .BeginX = 150, .InputX = 200, .ConstantX = 240, .StatX = 250},
    {.DisplayTextX = 20, .DisplayTextY = 7, .DisplayRect = {20, 7, 226, 41}, .AnnunciatorY = 32,
     .ShiftTextX = 20, .PendingTextX = 60, .BeginX = 105, .InputX = 143, .ConstantX = 178, .StatX = 190},
};

// Only the orientation is clamped; the scale is used as it stands in screen. In portrait at scale
// 2 the display rectangle {20, 10, 226, 43} becomes {40, 20, 452, 86}.
LayoutGeometry ComputeLayout(const ScreenInfo& screen) {
  const LayoutGeometry& base = LayoutTable[ClampIndex(screen.Orientation, kOrientationCount)];
  const int32_t s = screen.ScaleFactor;
  return LayoutGeometry{
      .DisplayTextX = base.DisplayTextX * s,
      .DisplayTextY = base.DisplayTextY * s,
      .DisplayRect = {base.DisplayRect.Left * s, base.DisplayRect.Top * s, base.DisplayRect.Right * s,
                      base.DisplayRect.Bottom * s},
      .AnnunciatorY = base.AnnunciatorY * s,
      .ShiftTextX = base.ShiftTextX * s,
      .PendingTextX = base.PendingTextX * s,
      .BeginX = base.BeginX * s,
      .InputX = base.InputX * s,
      .ConstantX = base.ConstantX * s,
      .StatX = base.StatX * s,
  };
}

// Portrait: left 4 + 39·column; top 61 + 29·row above the number block, 154 + 36·(row − 3)
// in it. Square: left 5 + 39·column; top 52 + 24·row, then 129 + 29·(row − 3). Landscape:
// left 6 + 39·column, top 53 + 33·row of the key's LandscapeKeyMap cell. "000" and "00"
// have no landscape cell: their landscape entries are placeholders nothing reaches.
const KeyLayoutRecord KeyLayout[kLayoutKeyCount] = {
    {.ImageId = {101, 201, 101}, .Left = {  4,   6,   5}, .Top = { 61,  53,  52}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  //  0 N
    {.ImageId = {102, 202, 102}, .Left = { 43,  45,  44}, .Top = { 61,  53,  52}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  //  1 I/YR
    {.ImageId = {103, 203, 103}, .Left = { 82,  84,  83}, .Top = { 61,  53,  52}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  //  2 PV
    {.ImageId = {104, 204, 104}, .Left = {121, 123, 122}, .Top = { 61,  53,  52}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  //  3 PMT
    {.ImageId = {105, 205, 105}, .Left = {160, 162, 161}, .Top = { 61,  53,  52}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  //  4 FV
    {.ImageId = {106, 206, 106}, .Left = {199, 201, 200}, .Top = { 61,  53,  52}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  //  5 K
    {.ImageId = {107, 207, 107}, .Left = {  4,   6,   5}, .Top = { 90, 119,  76}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  //  6 INPUT
    {.ImageId = {108, 208, 108}, .Left = { 43,   6,  44}, .Top = { 90,  86,  76}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  //  7 MU
    {.ImageId = {109, 209, 109}, .Left = { 82,  45,  83}, .Top = { 90,  86,  76}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  //  8 CST
    {.ImageId = {110, 210, 110}, .Left = {121,  84, 122}, .Top = { 90,  86,  76}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  //  9 PRC
    {.ImageId = {111, 211, 111}, .Left = {160, 123, 161}, .Top = { 90,  86,  76}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  // 10 MAR
    {.ImageId = {112, 212, 112}, .Left = {199, 240, 200}, .Top = { 90,  53,  76}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  // 11 Σ+
    {.ImageId = {113, 213, 113}, .Left = {  4,  45,   5}, .Top = {119, 119, 100}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  // 12 %
    {.ImageId = {114, 214, 114}, .Left = { 43, 279,  44}, .Top = {119,  53, 100}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  // 13 RCL
    {.ImageId = {115, 215, 115}, .Left = { 82,   6,  83}, .Top = {119, 152, 100}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  // 14 CFj
    {.ImageId = {116, 216, 116}, .Left = {121,  45, 122}, .Top = {119, 152, 100}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  // 15 →M
    {.ImageId = {117, 217, 117}, .Left = {160,  84, 161}, .Top = {119, 152, 100}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  // 16 RM
    {.ImageId = {118, 218, 118}, .Left = {199, 123, 200}, .Top = {119, 152, 100}, .Width = {36, 36, 36}, .Height = {22, 25, 22}},  // 17 M+
    {.ImageId = {119, 219, 119}, .Left = {  4,  84,   5}, .Top = {154, 119, 129}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 18 +/−
    {.ImageId = {120, 220, 120}, .Left = { 43, 123,  44}, .Top = {154, 119, 129}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 19 ←
    {.ImageId = {121, 221, 121}, .Left = { 82, 162,  83}, .Top = {154,  86, 129}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 20 7
    {.ImageId = {122, 222, 122}, .Left = {121, 201, 122}, .Top = {154,  86, 129}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 21 8
    {.ImageId = {123, 223, 123}, .Left = {160, 240, 161}, .Top = {154,  86, 129}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 22 9
    {.ImageId = {124, 224, 124}, .Left = {199, 279, 200}, .Top = {154,  86, 129}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 23 ÷
    {.ImageId = {125, 225, 125}, .Left = {  4,  84,   5}, .Top = {190, 185, 158}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 24 SHIFT
    {.ImageId = {126, 226, 126}, .Left = { 43, 123,  44}, .Top = {190, 185, 158}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 25 STATS
    {.ImageId = {127, 227, 127}, .Left = { 82, 162,  83}, .Top = {190, 119, 158}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 26 4
    {.ImageId = {128, 228, 128}, .Left = {121, 201, 122}, .Top = {190, 119, 158}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 27 5
    {.ImageId = {129, 229, 129}, .Left = {160, 240, 161}, .Top = {190, 119, 158}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 28 6
    {.ImageId = {130, 230, 130}, .Left = {199, 279, 200}, .Top = {190, 119, 158}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 29 ×
    {.ImageId = {131, 231, 131}, .Left = {  4,  45,   5}, .Top = {226, 185, 187}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 30 CLR
    {.ImageId = {132, 132, 132}, .Left = { 43,   0,  44}, .Top = {226,   0, 187}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 31 000
    {.ImageId = {133, 232, 133}, .Left = { 82, 162,  83}, .Top = {226, 152, 187}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 32 1
    {.ImageId = {134, 233, 134}, .Left = {121, 201, 122}, .Top = {226, 152, 187}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 33 2
    {.ImageId = {135, 234, 135}, .Left = {160, 240, 161}, .Top = {226, 152, 187}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 34 3
    {.ImageId = {136, 235, 136}, .Left = {199, 279, 200}, .Top = {226, 152, 187}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 35 −
    {.ImageId = {137, 236, 137}, .Left = {  4,   6,   5}, .Top = {262, 185, 216}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 36 OFF
    {.ImageId = {138, 138, 138}, .Left = { 43,   0,  44}, .Top = {262,   0, 216}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 37 00
    {.ImageId = {139, 237, 139}, .Left = { 82, 162,  83}, .Top = {262, 185, 216}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 38 0
    {.ImageId = {140, 238, 140}, .Left = {121, 201, 122}, .Top = {262, 185, 216}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 39 .
    {.ImageId = {141, 239, 141}, .Left = {160, 240, 161}, .Top = {262, 185, 216}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 40 =
    {.ImageId = {142, 240, 142}, .Left = {199, 279, 200}, .Top = {262, 185, 216}, .Width = {36, 36, 36}, .Height = {26, 25, 22}},  // 41 +
};

// The orientation comes from the argument, not from screen, so a KeyHit's own Orientation can be
// passed in; screen supplies only the scale. Key 18 in portrait at scale 2 gives {8, 308, 80,
// 360}. For "000" and "00" in landscape the result is the placeholder rectangle at the origin, so
// ask KeyOnFace first where that matters.
LayoutRect KeyRect(const ScreenInfo& screen, int keyIndex, int orientation) {
  const KeyLayoutRecord& key = KeyLayout[ClampIndex(keyIndex, kLayoutKeyCount)];
  const int o = ClampIndex(orientation, kOrientationCount);
  const int32_t s = screen.ScaleFactor;
  return LayoutRect{key.Left[o] * s, key.Top[o] * s, (key.Left[o] + key.Width[o]) * s,
                    (key.Top[o] + key.Height[o]) * s};
}

// HitTestKey reads this map from cell to key, and KeyOnFace searches it from key to cell. The
// values are portrait positions, so a key index is Row × 6 + Column, while a cell index is row × 8
// + column. The 40 cells name the 42 keys less "000" and "00", each once.
const KeyPosition LandscapeKeyMap[kLandscapeRows * kLandscapeColumns] = {
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 5}, {2, 1},  // N I/YR PV PMT FV K Σ+ RCL
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {3, 2}, {3, 3}, {3, 4}, {3, 5},  // MU CST PRC MAR 7 8 9 ÷
    {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5},  // INPUT % +/− ← 4 5 6 ×
    {2, 2}, {2, 3}, {2, 4}, {2, 5}, {5, 2}, {5, 3}, {5, 4}, {5, 5},  // CFj →M RM M+ 1 2 3 −
    {6, 0}, {5, 0}, {4, 0}, {4, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5},  // OFF CLR SHIFT STATS 0 . = +
};

// width and height are written only after both numbers have passed every test, so a refused text
// leaves the caller's values alone.
bool ParseScreenSize(std::string_view text, int& width, int& height) {
  constexpr unsigned long kLargest = 100000;
  auto number = [](std::string_view digits, unsigned long& out) {
    // Six digits reach at most 999999, which fits any unsigned long, so the conversion below
    // cannot overflow. Leading zeros count as digits: "000240" is read as 240, "0000240" is
    // refused.
    if (digits.empty() || digits.size() > 6) return false;  // 100000 has six digits; more never fits
    // from_chars stops at the first character that is no digit and still reports success, so "240
    // " would pass as 240 without this loop.
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
    }
    return std::from_chars(digits.data(), digits.data() + digits.size(), out).ec == std::errc();
  };
  // The split is at the first x. A second one, as in "240x320x2", lands in the height part and is
  // refused there as no digit.
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  unsigned long w = 0;
  unsigned long h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// The names live in a static array, so the returned Name pointer stays valid after the call and is
// the same for the same shape and scale. The array starts zero-filled, which is how an entry not
// yet written is recognised. Scale 1 to 8 is the index directly, leaving slot 0 unused. The
// longest name, "kalv768sq", fits the 16 characters with its terminator.
SkinLibrary SkinLibraryAt(int screenType, int scale) {
  static char names[2][kMaxRenderScale + 1][16];  // built once; the table hands out pointers
  const bool square = SkinLibraries[ClampIndex(screenType, kScreenTypeCount)].Square;
  // The scale returned is the clamped one, so name and ScaleFactor agree: a request for 12 on a
  // square screen gives "kalv768sq" with 8.
  const int k = std::clamp(scale, 1, kMaxRenderScale);
  char* name = names[square ? 1 : 0][k];
  if (name[0] == '\0') std::snprintf(name, sizeof names[0][0], "kalv%03d%s", 96 * k, square ? "sq" : "");
  return {.Name = name, .ScaleFactor = k, .Square = square};
}

PicturePlacement FitPicture(int windowWidth, int windowHeight, int orientation) {
  const AreaSize& area = SkinArea[ClampIndex(orientation, kOrientationCount)];
  // Whole-number division rounds down, and the smaller quotient is the one at which both sides
  // fit. A window of 800 × 600 in portrait gives 3 and 2, so scale 2: a picture of 480 × 588,
  // placed at left 160 and top 6.
  int scale = std::min(windowWidth / area.Width, windowHeight / area.Height);
  // A window smaller than the picture gives 0 here, which is raised to 1. The centring below would
  // then go negative, so the offsets stop at 0 and the picture's right or lower part is what falls
  // outside.
  scale = std::clamp(scale, 1, kMaxRenderScale);
  const int left = std::max(0, (windowWidth - area.Width * scale) / 2);
  const int top = std::max(0, (windowHeight - area.Height * scale) / 2);
  return {.Scale = scale, .Left = left, .Top = top};
}

bool ValidZoom(double zoom) { return zoom >= kMinimumZoom && zoom <= kMaximumZoom && std::fmod(zoom, 0.5) == 0; }

// lround takes halves away from zero. On a device of scale 1 a zoom of 1.5 therefore becomes scale
// 2, while on one of scale 2 it is exactly 3.
int ScaleForZoom(double zoom, int deviceScale) {
  return std::clamp(static_cast<int>(std::lround(zoom * deviceScale)), 1, kMaxRenderScale);
}

// The cast keeps the fraction: scale 3 on a device of scale 2 is 1.5, not 1. deviceScale must not
// be 0. After rounding, this gives the zoom really shown, so 1.5 on a device of scale 1 comes back
// as 2.
double ZoomForScale(int scale, int deviceScale) { return static_cast<double>(scale) / deviceScale; }

// Portrait and square show the whole keypad, so a range test is enough. In landscape the map is
// searched, and a key index out of range matches no cell and gives false.
bool KeyOnFace(int key, int orientation) {
  if (orientation != OrientationLandscape) return key >= 0 && key < kLayoutKeyCount;
  for (const KeyPosition& p : LandscapeKeyMap) {
    // The factor is the 6 columns of the portrait keypad, not the 8 of the landscape grid. Keys 31
    // ("000") and 37 ("00") are the two valid indices that no cell yields.
    if (p.Row * 6 + p.Column == key) return true;
  }
  return false;
}
