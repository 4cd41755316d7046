// The tap-to-key arithmetic at the edges of keys, blocks and the grid.
#include "layout/hit_test.h"

#include <gtest/gtest.h>

namespace {

struct TapCase {
  int Orientation, ScaleFactor, X, Y;
  int Key;  // -1 for a miss
};

TEST(HitTestKey, EdgesOfKeysBlocksAndGrid) {
  const TapCase cases[] = {
      // Portrait, 1×: the column gap and the left edge.
      {OrientationPortrait, 1, 5, 62, 0},
      {OrientationPortrait, 1, 4, 62, -1},    // dx = 0
      {OrientationPortrait, 1, 41, 62, -1},   // 37/39 is in the gap
      {OrientationPortrait, 1, 43, 62, 1},
      // The row gap: one pixel below the drawn key still counts.
      {OrientationPortrait, 1, 40, 83, 0},
      {OrientationPortrait, 1, 40, 84, -1},
      // The split line and the strip above the lower block.
      {OrientationPortrait, 1, 20, 141, 12},
      {OrientationPortrait, 1, 20, 142, -1},
      {OrientationPortrait, 1, 20, 154, -1},
      // 26/36 is a hair above the ten-decimal fraction.
      {OrientationPortrait, 1, 20, 179, 18},
      {OrientationPortrait, 1, 20, 180, -1},
      {OrientationPortrait, 1, 20, 190, 24},
      // Beyond the last column and row.
      {OrientationPortrait, 1, 239, 62, -1},
      {OrientationPortrait, 1, 20, 300, -1},
      // The same key on a 2× screen.
      {OrientationPortrait, 2, 10, 124, 0},
      {OrientationPortrait, 2, 430, 560, 41},
      // Landscape: through the map, and nothing below the split.
      {OrientationLandscape, 1, 10, 60, 0},
      {OrientationLandscape, 1, 280, 200, 41},
      {OrientationLandscape, 1, 250, 60, 11},
      {OrientationLandscape, 1, 10, 211, -1},
      {OrientationLandscape, 2, 20, 421, -1},
      // Square: 70/24 − 2 is still below the row fraction.
      {OrientationSquare, 1, 20, 122, 12},
      {OrientationSquare, 1, 20, 130, 18},
  };
  for (const TapCase& c : cases) {
    const ScreenInfo screen{.ScreenType = 0, .ScaleFactor = c.ScaleFactor, .Orientation = c.Orientation};
    const KeyHit hit = HitTestKey(screen, c.X, c.Y);
    const std::string where = "orientation " + std::to_string(c.Orientation) + " s" + std::to_string(c.ScaleFactor) +
                              " (" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ")";
    ASSERT_EQ(hit.Hit, c.Key >= 0) << where;
    if (hit.Hit) {
      EXPECT_EQ(hit.Row * 6 + hit.Column, c.Key) << where;
      EXPECT_EQ(hit.Orientation, c.Orientation) << where;
    }
  }
}

// Every tap inside a drawn key finds that key, in every orientation.
TEST(HitTestKey, TheInsideOfEveryKeyHitsIt) {
  for (int orientation = 0; orientation < kOrientationCount; ++orientation) {
    const ScreenInfo screen{.ScreenType = 0, .ScaleFactor = 1, .Orientation = orientation};
    for (int key = 0; key < kLayoutKeyCount; ++key) {
      if (orientation == OrientationLandscape && (key == 31 || key == 37)) continue;
      const LayoutRect r = KeyRect(screen, key, orientation);
      for (int y = r.Top + 1; y < r.Bottom; ++y) {
        for (int x = r.Left + 1; x < r.Right; ++x) {
          const KeyHit hit = HitTestKey(screen, x, y);
          ASSERT_TRUE(hit.Hit && hit.Row * 6 + hit.Column == key)
              << "orientation " << orientation << " key " << key << " at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

}  // namespace
