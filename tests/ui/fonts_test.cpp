// The display and annunciator fonts: sizes as requested, the stand-in face for missing
// characters, and measuring that agrees with drawing.
#include "platform/fonts.h"

#include <gtest/gtest.h>

namespace {

FontHandle DisplayFontAt(int scale) {
  return OpenFont({.Face = "Tahoma", .Height = 24 * scale, .HeightKind = FontHeightKind::Cell, .AverageWidth = 8 * scale});
}

// Ink pixels of a surface that is otherwise one colour.
int InkBetween(const Surface& surface, int left, int right, uint32_t background) {
  int ink = 0;
  for (int y = 0; y < SurfaceHeight(surface); ++y) {
    for (int x = left; x < right; ++x) ink += PixelAt(surface, x, y) != background;
  }
  return ink;
}

TEST(Fonts, FindTahomaAndHonourTheCellHeight) {
  for (int scale : {1, 2}) {
    FontHandle font = DisplayFontAt(scale);
    ASSERT_TRUE(font);
    EXPECT_EQ(FontFamily(*font), "Tahoma");
    EXPECT_EQ(FontCellHeight(*font), 24 * scale);
  }
}

// Height and average width are independent: doubling the width doubles every advance
// and leaves the cell alone; doubling the height leaves the advances alone.
TEST(Fonts, HeightAndAverageWidthScaleSeparately) {
  const std::u16string text = u"etaoinshrdlu 0123456789";
  auto open = [](int height, int width) {
    return OpenFont({.Face = "Tahoma", .Height = height, .HeightKind = FontHeightKind::Cell, .AverageWidth = width});
  };
  FontHandle base = open(24, 8), wide = open(24, 16), tall = open(48, 8);
  ASSERT_TRUE(base && wide && tall);
  const int width = TextWidth(*base, text);
  EXPECT_NEAR(TextWidth(*wide, text), 2 * width, text.size());
  EXPECT_NEAR(TextWidth(*tall, text), width, text.size() / 2);
  EXPECT_EQ(FontCellHeight(*wide), 24);
  EXPECT_EQ(FontCellHeight(*tall), 48);
}

// Drawing a text in one go puts exactly the pixels that drawing its pieces at their
// measured offsets puts, so the cursor placed by measurement meets the drawn text.
TEST(Fonts, MeasuringAgreesWithDrawing) {
  FontHandle font = DisplayFontAt(2);
  ASSERT_TRUE(font);
  const uint32_t paper = 0xE7FBFF;
  const std::u16string whole = u"−1,234.5σx";
  const std::u16string head = u"−1,234.5";
  const std::u16string tail = u"σx";
  SurfaceHandle once = CreateSurface(400, 60);
  SurfaceHandle pieces = CreateSurface(400, 60);
  FillRect(*once, 0, 0, 400, 60, paper);
  FillRect(*pieces, 0, 0, 400, 60, paper);
  DrawTextOpaque(*once, *font, 10, 5, whole, 0x000000, paper);
  DrawTextOpaque(*pieces, *font, 10, 5, head, 0x000000, paper);
  DrawTextOpaque(*pieces, *font, 10 + TextWidth(*font, head), 5, tail, 0x000000, paper);
  EXPECT_EQ(TextWidth(*font, whole), TextWidth(*font, head) + TextWidth(*font, tail));
  EXPECT_EQ(ReadBgr24(*once), ReadBgr24(*pieces));
  // The stand-in face drew the Greek letter: there is ink where σ was measured.
  const int sigmaLeft = 10 + TextWidth(*font, head);
  EXPECT_GT(InkBetween(*once, sigmaLeft, sigmaLeft + TextWidth(*font, u"σ"), paper), 10);
  EXPECT_GT(TextWidth(*font, u"σ"), 0);
}

// Characters that only steer layout (soft hyphen, direction isolates, joiners) show as
// nothing, even where a face has a visible glyph for them, and still advance the pen.
TEST(Fonts, LayoutControlsDrawNothing) {
  FontHandle font = DisplayFontAt(2);
  ASSERT_TRUE(font);
  const uint32_t paper = 0xFFFFFF;
  for (const char16_t* control : {u"\u00AD", u"\u2066", u"\u2069", u"\u200D", u"\uFEFF"}) {
    SurfaceHandle surface = CreateSurface(120, 60);
    FillRect(*surface, 0, 0, 120, 60, paper);
    DrawText(*surface, *font, 20, 5, control, 0x000000);
    EXPECT_EQ(InkBetween(*surface, 0, 120, paper), 0) << static_cast<int>(control[0]);
  }
  EXPECT_GT(TextWidth(*font, u"\u00AD"), 0);
}

TEST(Fonts, AnnunciatorFontIsSizedByItsEmHeight) {
  FontHandle font = OpenFont({.Face = "Tahoma", .Height = 14, .HeightKind = FontHeightKind::Em, .AverageWidth = 8});
  ASSERT_TRUE(font);
  // The cell adds the face's ascent and descent beyond the em square.
  EXPECT_GT(FontCellHeight(*font), 14);
  EXPECT_LT(FontCellHeight(*font), 20);
  SurfaceHandle surface = CreateSurface(100, 40);
  FillRect(*surface, 0, 0, 100, 40, 0xFFFFFF);
  DrawText(*surface, *font, 0, 0, u"SHIFT", 0x808080);
  // Capitals stand about 0.73 em tall in this face; nothing is drawn below the cell.
  int top = 40, bottom = -1;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (PixelAt(*surface, x, y) != 0xFFFFFF) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_NEAR(bottom - top + 1, 10, 1);
  EXPECT_LT(bottom, FontCellHeight(*font));
}

}  // namespace
