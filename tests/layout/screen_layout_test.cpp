// Screen detection, orientation, and the layout tables held against the calculator's
// geometry.
#include "layout/screen_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// On a refused size, ScreenType and ScaleFactor repeat the values the test presets, so the row
// checks that nothing was written.
struct DetectCase {
  int Horizontal, Vertical;
  bool Supported;
  int ScreenType, ScaleFactor;
};

TEST(DetectScreenType, KnowsTheSixScreensAndRefusesOthersWithoutChange) {
  const DetectCase cases[] = {
      {240, 320, true, ScreenSmall, 1},       {320, 240, true, ScreenSmall, 1},
      {240, 240, true, ScreenSmallSquare, 1}, {480, 640, true, ScreenLarge, 2},
      {640, 480, true, ScreenLarge, 2},       {480, 480, true, ScreenLargeSquare, 2},
      {800, 480, false, ScreenSmallSquare, 7}, {320, 320, false, ScreenSmallSquare, 7},
  };
  for (const DetectCase& c : cases) {
    // No row expects a supported screen to have scale 7, so a 7 left behind shows the call did not
    // write. The 240x240 row expects the preset type, so there only the scale proves the write.
    ScreenInfo screen{.ScreenType = ScreenSmallSquare, .ScaleFactor = 7, .Orientation = 0};
    EXPECT_EQ(DetectScreenType(screen, c.Horizontal, c.Vertical), c.Supported) << c.Horizontal << "x" << c.Vertical;
    EXPECT_EQ(screen.ScreenType, c.ScreenType) << c.Horizontal << "x" << c.Vertical;
    EXPECT_EQ(screen.ScaleFactor, c.ScaleFactor) << c.Horizontal << "x" << c.Vertical;
  }
}

// Orientation is -1 where the width is refused: the starting value must survive.
struct OrientationCase {
  int ScreenType, ScaleFactor, ClientWidth;
  bool Accepted;
  int Orientation;
};

// A rectangular screen takes only 240 or 320 times its scale factor, so 320 is landscape at scale
// 1 but refused at scale 2. A square screen takes even 123.
TEST(UpdateOrientation, FollowsTheWidthOnRectangularScreensOnly) {
  const OrientationCase cases[] = {
      {ScreenSmall, 1, 240, true, OrientationPortrait},
      {ScreenSmall, 1, 320, true, OrientationLandscape},
      {ScreenLarge, 2, 480, true, OrientationPortrait},
      {ScreenLarge, 2, 640, true, OrientationLandscape},
      {ScreenLarge, 2, 320, false, -1},  // a 1× width on a 2× screen
      {ScreenSmall, 1, 300, false, -1},
      {ScreenSmallSquare, 1, 320, true, OrientationSquare},
      {ScreenLargeSquare, 2, 640, true, OrientationSquare},
      {ScreenLargeSquare, 2, 123, true, OrientationSquare},
  };
  for (const OrientationCase& c : cases) {
    ScreenInfo screen{.ScreenType = c.ScreenType, .ScaleFactor = c.ScaleFactor, .Orientation = -1};
    EXPECT_EQ(UpdateOrientation(screen, c.ClientWidth), c.Accepted) << c.ScreenType << " " << c.ClientWidth;
    EXPECT_EQ(screen.Orientation, c.Orientation) << c.ScreenType << " " << c.ClientWidth;
  }
}

TEST(ComputeLayout, ScalesThePortraitRowOnALargeScreen) {
  ScreenInfo screen;
  // The order matters: the orientation depends on the detected type and scale, and the layout on
  // all three. ASSERT stops the test before geometry is computed from a screen that was not
  // recognised.
  ASSERT_TRUE(DetectScreenType(screen, 480, 640));
  ASSERT_TRUE(UpdateOrientation(screen, 480));
  const LayoutGeometry g = ComputeLayout(screen);
  EXPECT_EQ(g.DisplayRect.Left, 40);
  EXPECT_EQ(g.DisplayRect.Top, 20);
  EXPECT_EQ(g.DisplayRect.Right, 452);
  EXPECT_EQ(g.DisplayRect.Bottom, 86);
  EXPECT_EQ(g.AnnunciatorY, 72);
  EXPECT_EQ(g.StatX, 380);

  // Key 41 is row 6, column 5, since 6 * 6 + 5 = 41. Its left edge is 2 * (4 + 5 * 39) = 398.
  const LayoutRect plus = KeyRect(screen, 41, screen.Orientation);
  EXPECT_EQ(plus.Left, 398);
  EXPECT_EQ(plus.Top, 524);
  EXPECT_EQ(plus.Right - plus.Left, 72);
  EXPECT_EQ(plus.Bottom - plus.Top, 52);
}

TEST(LandscapeKeyMap, HoldsEveryKeyButTheTwoZeroKeysExactlyOnce) {
  // A multiset keeps repeats, so a key listed twice counts 2 and fails; a set would hide it.
  std::multiset<int> keys;
  for (const KeyPosition& p : LandscapeKeyMap) {
    // The ranges are checked before the key number is formed: row 0, column 6 would otherwise pass
    // as key 6, which is row 1, column 0.
    ASSERT_GE(p.Row, 0);
    ASSERT_LT(p.Row, 7);
    ASSERT_GE(p.Column, 0);
    ASSERT_LT(p.Column, 6);
    keys.insert(p.Row * 6 + p.Column);
  }
  for (int key = 0; key < kLayoutKeyCount; ++key) {
    EXPECT_EQ(keys.count(key), key == 31 || key == 37 ? 0u : 1u) << "key " << key;
  }
}

// Each key's landscape rectangle is the cell where the map lists it, and the landscape
// pressed images are numbered 201..240 with no gap or repeat.
TEST(KeyLayout, LandscapeEntriesAgreeWithTheMap) {
  std::set<int> imageIds;
  for (int cell = 0; cell < kLandscapeRows * kLandscapeColumns; ++cell) {
    const KeyPosition& p = LandscapeKeyMap[cell];
    const KeyLayoutRecord& key = KeyLayout[p.Row * 6 + p.Column];
    // Cells run along a row first: cell 1 is at left 6 + 39 = 45, top 53.
    EXPECT_EQ(key.Left[OrientationLandscape], 6 + 39 * (cell % kLandscapeColumns)) << "cell " << cell;
    EXPECT_EQ(key.Top[OrientationLandscape], 53 + 33 * (cell / kLandscapeColumns)) << "cell " << cell;
    imageIds.insert(key.ImageId[OrientationLandscape]);
  }
  // Forty distinct numbers from 201 to 240 leave no room for a gap.
  ASSERT_EQ(imageIds.size(), 40u);
  EXPECT_EQ(*imageIds.begin(), 201);
  EXPECT_EQ(*imageIds.rbegin(), 240);
  // The map omits keys 31 and 37, so the loop never reaches them; their landscape entries keep
  // numbers outside 201..240.
  EXPECT_EQ(KeyLayout[31].ImageId[OrientationLandscape], 132);
  EXPECT_EQ(KeyLayout[37].ImageId[OrientationLandscape], 138);
}

// Variants too high or too low still give a table entry: 7 in landscape gives 511, as variant 0
// does.
TEST(SkinImageId, ClampsDamagedVariantsIntoTheTable) {
  EXPECT_EQ(SkinImageId(0, OrientationLandscape), 511);
  EXPECT_EQ(SkinImageId(1, OrientationSquare), 501);
  EXPECT_EQ(SkinImageId(7, OrientationLandscape), 511);
  EXPECT_EQ(SkinImageId(-5, OrientationPortrait), 501);
  EXPECT_STREQ(SkinLibraryName(9), "kalv192sq");
}

}  // namespace
