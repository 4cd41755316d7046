// A window of any size shows the picture whole at the largest whole scale that fits,
// centred; a tap anywhere on a key's cap in the window lands on that key.
#include <gtest/gtest.h>

#include "keypad/key_table.h"
#include "layout/hit_test.h"
#include "layout/screen_layout.h"

namespace {

TEST(Zoom, EveryWindowSizeShowsThePictureWholeAndTapsLandOnTheirKeys) {
  struct WindowCase {
    int Width;
    int Height;
    int Orientation;
    int Scale;  // the largest whole scale that fits
  } cases[] = {
      {480, 588, OrientationPortrait, 2},   {500, 588, OrientationPortrait, 2},  // the old width that closed it
      {300, 588, OrientationPortrait, 1},   {1920, 1080, OrientationPortrait, 3}, {720, 882, OrientationPortrait, 3},
      {719, 882, OrientationPortrait, 2},   {640, 428, OrientationLandscape, 2},  {3000, 3000, OrientationPortrait, 8},
      {100, 100, OrientationPortrait, 1},   {1366, 768, OrientationLandscape, 3},
  };
  for (const WindowCase& w : cases) {
    const PicturePlacement p = FitPicture(w.Width, w.Height, w.Orientation);
    EXPECT_EQ(p.Scale, w.Scale) << w.Width << "x" << w.Height;
    const AreaSize& area = SkinArea[w.Orientation];
    if (area.Width * p.Scale <= w.Width) {
      EXPECT_EQ(p.Left, (w.Width - area.Width * p.Scale) / 2);
    }
    ScreenInfo screen{.ScreenType = ScreenLarge, .ScaleFactor = p.Scale, .Orientation = w.Orientation};
    for (int key = 0; key < kKeyCount; ++key) {
      if (!KeyOnFace(key, w.Orientation)) continue;
      const LayoutRect cap = KeyRect(screen, key, w.Orientation);
      // The hit grid leaves a key's first row and column to the gap, so the tappable part
      // runs from left + 1 to right − 1: its corners and centre, as window pixels.
      const int points[3][2] = {{cap.Left + 1, cap.Top + 1},
                                {cap.Right - 1, cap.Bottom - 1},
                                {(cap.Left + cap.Right) / 2, (cap.Top + cap.Bottom) / 2}};
      for (const auto& point : points) {
        const int windowX = p.Left + point[0];
        const int windowY = p.Top + point[1];
        const KeyHit hit = HitTestKey(screen, windowX - p.Left, windowY - p.Top);
        ASSERT_TRUE(hit.Hit) << "key " << key << " in " << w.Width << "x" << w.Height;
        EXPECT_EQ(hit.Row * kKeyColumns + hit.Column, key) << w.Width << "x" << w.Height;
      }
    }
  }
}

TEST(Zoom, ZoomsAndScales) {
  EXPECT_TRUE(ValidZoom(1));
  EXPECT_TRUE(ValidZoom(2.5));
  EXPECT_TRUE(ValidZoom(4));
  EXPECT_FALSE(ValidZoom(0.5));
  EXPECT_FALSE(ValidZoom(1.25));
  EXPECT_FALSE(ValidZoom(4.5));
  EXPECT_EQ(ScaleForZoom(1.5, 2), 3);
  EXPECT_EQ(ScaleForZoom(4, 2), 8);
  EXPECT_EQ(ScaleForZoom(1.5, 1), 2);  // the small screens step by whole scales
  EXPECT_EQ(ZoomForScale(3, 2), 1.5);
}

}  // namespace
