// Turns a tap position into a key of the keypad by grid arithmetic, without searching
// the key rectangles.
#pragma once

#include <cstdint>

#include "layout/screen_layout.h"

// One block of equally spaced key rows; positions in base units.
struct HitBlock {
  int32_t X0;              // origin of the block's first cell
  int32_t Y0;
  int32_t ColumnPitch;
  int32_t RowPitch;
  double RowFraction;      // part of a row pitch that belongs to the key, the rest is gap
  int32_t RowOffset;       // keypad row of the block's first row
};

struct HitGridRecord {
  int32_t Split;           // taps with y ≤ Split × ScaleFactor belong to the upper block
  HitBlock Upper;
  HitBlock Lower;
  double ColumnFraction;   // part of a column pitch that belongs to the key
  int32_t LastRow;         // of the grid: 6 and 5 on the 7×6 keypad, 4 and 7 on 5×8
  int32_t LastColumn;
};
// By Orientation. The fractions are fixed ten-decimal numbers, not exact ratios: they
// decide single edge pixels.
extern const HitGridRecord HitGrid[kOrientationCount];

struct KeyHit {
  bool Hit;                // false: the tap fell between or beside the keys
  int32_t Row;             // row 0..6 of the portrait keypad
  int32_t Column;          // column 0..5
  int32_t Orientation;     // whose KeyLayout entries describe the key
};
// The key under a tap at (x, y) in client-area pixels.
KeyHit HitTestKey(const ScreenInfo& screen, int x, int y);
