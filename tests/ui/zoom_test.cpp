// Taps on a zoomed window land on the same keys: window pixels map back to the picture.
#include <gtest/gtest.h>

#include "keypad/key_table.h"
#include "platform/zoom.h"
#include "layout/hit_test.h"
#include "layout/screen_layout.h"

namespace {

TEST(Zoom, TapsLandOnTheSameKeys) {
  for (int orientationWidth : {480, 640}) {
    ScreenInfo screen;
    ASSERT_TRUE(DetectScreenType(screen, 480, 640));
    ASSERT_TRUE(UpdateOrientation(screen, orientationWidth));
    for (double zoom : {1.0, 1.5, 2.0, 2.5}) {
      for (int key = 0; key < kKeyCount; ++key) {
        if (screen.Orientation == OrientationLandscape && (key == Key000 || key == Key00)) continue;
        const LayoutRect cap = KeyRect(screen, key, screen.Orientation);
        // The hit grid leaves a key's first row and column to the gap, so the tappable
        // part runs from left + 1 to right − 1; these are its outermost window pixels.
        const int left = WindowLength(cap.Left + 1, zoom);
        const int top = WindowLength(cap.Top + 1, zoom);
        const int right = WindowLength(cap.Right, zoom) - 1;
        const int bottom = WindowLength(cap.Bottom, zoom) - 1;
        for (auto [x, y] : {std::pair{left, top}, {right, bottom}, {(left + right) / 2, (top + bottom) / 2}}) {
          KeyHit hit = HitTestKey(screen, ClientCoordinate(x, zoom), ClientCoordinate(y, zoom));
          ASSERT_TRUE(hit.Hit) << "key " << key << " zoom " << zoom << " at " << x << "," << y;
          EXPECT_EQ(hit.Row * kKeyColumns + hit.Column, key) << "zoom " << zoom;
        }
      }
    }
  }
}

TEST(Zoom, StepsAreHalvesFromOneToFour) {
  EXPECT_TRUE(ValidZoom(1));
  EXPECT_TRUE(ValidZoom(2.5));
  EXPECT_TRUE(ValidZoom(4));
  EXPECT_FALSE(ValidZoom(0.5));
  EXPECT_FALSE(ValidZoom(1.25));
  EXPECT_FALSE(ValidZoom(4.5));
  EXPECT_EQ(StepZoom(1, -1), 1);
  EXPECT_EQ(StepZoom(1, 1), 1.5);
  EXPECT_EQ(StepZoom(4, 1), 4);
  EXPECT_EQ(ClientCoordinate(719, 1.5), 479);
  EXPECT_EQ(WindowLength(480, 1.5), 720);
}

}  // namespace
