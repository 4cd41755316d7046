// The hit grid of each orientation and the tap-to-key arithmetic.
#include "layout/hit_test.h"

#include <algorithm>

// Landscape has one block of five rows; its lower block lies below the last row, so a
// tap below the split line always misses.
const HitGridRecord HitGrid[kOrientationCount] = {
    {.Split = 141,
     .Upper = {.X0 = 4, .Y0 = 61, .ColumnPitch = 39, .RowPitch = 29, .RowFraction = 0.7586206897, .RowOffset = 0},
     .Lower = {.X0 = 4, .Y0 = 154, .ColumnPitch = 39, .RowPitch = 36, .RowFraction = 0.7222222222, .RowOffset = 3},
     .ColumnFraction = 0.9230769231, .LastRow = 6, .LastColumn = 5},
    {.Split = 210,
     .Upper = {.X0 = 6, .Y0 = 53, .ColumnPitch = 39, .RowPitch = 33, .RowFraction = 0.7575757576, .RowOffset = 0},
     .Lower = {.X0 = 6, .Y0 = 53, .ColumnPitch = 39, .RowPitch = 33, .RowFraction = 0.7575757576, .RowOffset = 3},
     .ColumnFraction = 0.9230769231, .LastRow = 4, .LastColumn = 7},
    {.Split = 122,
     .Upper = {.X0 = 5, .Y0 = 52, .ColumnPitch = 39, .RowPitch = 24, .RowFraction = 0.9166666667, .RowOffset = 0},
     .Lower = {.X0 = 5, .Y0 = 129, .ColumnPitch = 39, .RowPitch = 29, .RowFraction = 0.7586206897, .RowOffset = 3},
     .ColumnFraction = 0.9230769231, .LastRow = 6, .LastColumn = 5},
};

// Worked example, portrait at scale 1, tap (90, 200): y is past the split at 141, so the lower
// block applies. dx = 86 gives column 2, dy = 46 gives cell row 1, and RowOffset 3 makes it row 4:
// key 4 × 6 + 2 = 26.
KeyHit HitTestKey(const ScreenInfo& screen, int x, int y) {
  const KeyHit miss{.Hit = false, .Row = 0, .Column = 0, .Orientation = 0};
  const int orientation = std::clamp<int>(screen.Orientation, 0, kOrientationCount - 1);
  const HitGridRecord& grid = HitGrid[orientation];
  const int s = screen.ScaleFactor;
  const HitBlock& block = static_cast<double>(y) <= static_cast<double>(grid.Split) * s ? grid.Upper : grid.Lower;

  const int dx = x - block.X0 * s;
  const int dy = y - block.Y0 * s;
  const int columnPitch = block.ColumnPitch * s;
  const int rowPitch = block.RowPitch * s;
  // Division truncates toward zero, so without this test a tap just left of the block would count
  // as column 0. The origin pixel itself misses too.
  if (dx <= 0) return miss;
  const int column = dx / columnPitch;
  // At scale 1 a dx of 36 gives 36/39, just under the rounded fraction, and still hits; 37 falls
  // in the gap.
  if (static_cast<double>(dx) / columnPitch - column > grid.ColumnFraction) return miss;
  if (dy <= 0) return miss;
  const int cellRow = dy / rowPitch;
  if (static_cast<double>(dy) / rowPitch - cellRow > block.RowFraction) return miss;
  const int row = cellRow + block.RowOffset;
  // This also keeps the landscape index below within the map's 40 cells.
  if (row > grid.LastRow || column > grid.LastColumn) return miss;

  if (orientation == OrientationLandscape) {
    // The cell becomes a portrait position: row 1, column 4 is index 12, which holds {3, 2}, key
    // 20.
    const KeyPosition& key = LandscapeKeyMap[row * kLandscapeColumns + column];
    return KeyHit{.Hit = true, .Row = key.Row, .Column = key.Column, .Orientation = OrientationLandscape};
  }
  return KeyHit{.Hit = true, .Row = row, .Column = column, .Orientation = orientation};
}
