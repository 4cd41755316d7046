// The generated skin libraries hold every image the layout tables name, faces at least
// as large as the window they fill.
#include <gtest/gtest.h>

#include <string>

#include "platform/drawing.h"
#include "layout/screen_layout.h"

namespace {

struct LibraryCase {
  const char* Name;
  int ScaleFactor;
  bool Square;
};

TEST(SkinLibraries, HoldEveryImageTheTablesName) {
  const LibraryCase libraries[] = {
      {"kalv096", 1, false}, {"kalv096sq", 1, true}, {"kalv192", 2, false}, {"kalv192sq", 2, true}};
  for (const LibraryCase& library : libraries) {
    const std::string folder = std::string(KALVEX_BINARY_DIR) + "/skins/" + library.Name + "/";
    const int orientations[] = {OrientationPortrait, OrientationLandscape, OrientationSquare};
    for (int orientation : orientations) {
      if ((orientation == OrientationSquare) != library.Square) continue;
      for (int variant = 0; variant < kSkinVariantCount; ++variant) {
        const int id = SkinImageIds[variant][orientation];
        SurfaceHandle face = LoadPng(folder + std::to_string(id) + ".png");
        ASSERT_TRUE(face) << library.Name << " " << id;
        EXPECT_GE(SurfaceWidth(*face), SkinArea[orientation].Width * library.ScaleFactor) << library.Name << " " << id;
        EXPECT_GE(SurfaceHeight(*face), SkinArea[orientation].Height * library.ScaleFactor) << library.Name << " " << id;
      }
    }
    for (int id = 101; id <= 142; ++id) EXPECT_TRUE(LoadPng(folder + std::to_string(id) + ".png")) << library.Name << " " << id;
    for (int id = 201; id <= 240; ++id) EXPECT_TRUE(LoadPng(folder + std::to_string(id) + ".png")) << library.Name << " " << id;
  }
}

// The face shows the display window in the display's own colour, exactly where the
// calculator fills it, so that the drawn display has no seam.
TEST(SkinLibraries, FacesCarryTheDisplayWindowWhereTheLayoutPutsIt) {
  const LibraryCase libraries[] = {{"kalv096", 1, false}, {"kalv192sq", 2, true}};
  for (const LibraryCase& library : libraries) {
    const int orientation = library.Square ? OrientationSquare : OrientationPortrait;
    SurfaceHandle face = LoadPng(std::string(KALVEX_BINARY_DIR) + "/skins/" + library.Name + "/501.png");
    ASSERT_TRUE(face);
    const ScreenInfo screen{.ScreenType = 0, .ScaleFactor = library.ScaleFactor, .Orientation = orientation};
    const LayoutRect area = ComputeLayout(screen).DisplayRect;
    EXPECT_EQ(PixelAt(*face, area.Left, area.Top), 0xE7FBFFu) << library.Name;
    EXPECT_EQ(PixelAt(*face, area.Right - 1, area.Bottom - 1), 0xE7FBFFu) << library.Name;
    EXPECT_NE(PixelAt(*face, area.Right, area.Bottom), 0xE7FBFFu) << library.Name;
  }
}

// A pressed image is transparent (exact red) only outside its cap: its middle is cap.
TEST(SkinLibraries, PressedImagesAreRedOnlyAtTheirCorners) {
  SurfaceHandle pressed = LoadPng(std::string(KALVEX_BINARY_DIR) + "/skins/kalv192/125.png");
  ASSERT_TRUE(pressed);
  const int w = SurfaceWidth(*pressed);
  const int h = SurfaceHeight(*pressed);
  EXPECT_EQ(PixelAt(*pressed, 0, 0), 0x0000FFu);
  EXPECT_EQ(PixelAt(*pressed, w - 1, h - 1), 0x0000FFu);
  EXPECT_NE(PixelAt(*pressed, w / 2, h / 2), 0x0000FFu);
  EXPECT_NE(PixelAt(*pressed, w / 2, 0), 0x0000FFu);
}

}  // namespace
