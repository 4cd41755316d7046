// The charts in kalvex-keys --panel pictures: present where the page's Chart is on and
// absent where it is off, and crisp at every whole scale (each line keeps a core of pixels
// in its full ink, which grows with the scale, rather than a smear of blends).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/drawing.h"
#include "tools/key_driver.h"
#include "ui/chart_view.h"
#include "ui/panel.h"

namespace {

struct Picture {
  SurfaceHandle Surface;
  int PanelLeft = 0;
};

// What `kalvex-keys --panel PAGE [--chart] --scale K --screenshot FILE KEYS` writes.
Picture Screenshot(DeskPage page, bool chart, int scale, const std::string& keys) {
  char path[] = "/tmp/kalvex-chart-XXXXXX.png";
  const int fd = mkstemps(path, 4);
  if (fd >= 0) close(fd);
  DriverOptions options;
  options.Panel = static_cast<int>(page);
  options.Chart = chart;
  options.Scale = scale;
  options.Screenshot = path;
  KeyDriver driver(options);
  std::string error;
  EXPECT_TRUE(driver.Start(error)) << error;
  std::vector<KeyToken> tokens;
  EXPECT_TRUE(ParseTokens(keys, tokens, error)) << error;
  for (const KeyToken& t : tokens) driver.Run(t);
  EXPECT_TRUE(driver.Finish(error)) << error;
  Picture p;
  p.Surface = LoadPng(path);
  unlink(path);
  if (p.Surface) p.PanelLeft = SurfaceWidth(*p.Surface) - kPanelBaseWidth * scale;
  return p;
}

// Pixels of the panel in exactly this colour.
int Count(const Picture& p, uint32_t colour) {
  int n = 0;
  for (int y = 0; y < SurfaceHeight(*p.Surface); ++y) {
    for (int x = p.PanelLeft; x < SurfaceWidth(*p.Surface); ++x) n += PixelAt(*p.Surface, x, y) == colour ? 1 : 0;
  }
  return n;
}

struct Page {
  DeskPage Which;
  const char* Keys;
  ChartInk Ink;  // the ink of its main series
};

TEST(ChartPictures, ArePresentAndCrispAtEveryScale) {
  const Page pages[] = {
      {DeskPage::Flows, "1 SHIFT PMT 1000 +/- CFJ 2300 CFJ 1320 +/- CFJ 5 I/YR", ChartInk::Main},
      {DeskPage::Schedule, "360 N 6 I/YR 100000 PV 0 FV PMT", ChartInk::Second},
      {DeskPage::Statistics, "1 INPUT 2 S+ 2 INPUT 3.9 S+ 3 INPUT 6.2 S+ 4 INPUT 8 S+", ChartInk::Fit},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(DeskPageName(page.Which));
    const uint32_t ink = ChartInkColour(page.Ink);
    const Picture off = Screenshot(page.Which, false, 1, page.Keys);
    ASSERT_TRUE(off.Surface);
    EXPECT_EQ(Count(off, ink), 0);
    int full[3] = {};
    for (int scale : {1, 2}) {
      const Picture on = Screenshot(page.Which, true, scale, page.Keys);
      ASSERT_TRUE(on.Surface);
      full[scale] = Count(on, ink);
    }
    // A line 1.5 pixels wide a scale step has a core in its full ink at 1x, about twice the
    // pixels at 2x (twice as long, and wider).
    EXPECT_GT(full[1], 60);
    EXPECT_GT(full[2], 2 * full[1]);
  }
}

// The strokes themselves: a horizontal line through the middle of a pixel row is solid in
// its ink there and leaves the rows beyond its width untouched; a slanted one blends only
// at its edges.
TEST(ChartPictures, StrokesAreSolidInTheMiddleAndSoftOnlyAtTheEdges) {
  for (int scale : {1, 2, 3}) {
    SurfaceHandle g = CreateSurface(60, 40);
    ASSERT_TRUE(g);
    FillRect(*g, 0, 0, 60, 40, 0xFFFFFF);
    const ClipBox all{0, 0, 60, 40};
    DrawLineAA(*g, 5, 19.5, 55, 19.5, 1.5 * scale, 0x000000, all);
    EXPECT_EQ(PixelAt(*g, 30, 19), 0x000000u) << scale;
    if (scale > 1) {
      EXPECT_EQ(PixelAt(*g, 30, 20), 0x000000u) << scale;
    }
    EXPECT_EQ(PixelAt(*g, 30, 20 + scale), 0xFFFFFFu) << scale;
    EXPECT_EQ(PixelAt(*g, 30, 18 - scale), 0xFFFFFFu) << scale;
    // Across a slanted line, from paper to ink and back: at most two blended pixels each side.
    FillRect(*g, 0, 0, 60, 40, 0xFFFFFF);
    DrawLineAA(*g, 5, 5, 55, 35, 1.5 * scale, 0x000000, all);
    int blended = 0, solid = 0;
    for (int y = 0; y < 40; ++y) {
      const uint32_t v = PixelAt(*g, 30, y);
      if (v == 0) ++solid;
      if (v != 0 && v != 0xFFFFFF) ++blended;
    }
    EXPECT_GE(solid, scale) << scale;
    EXPECT_LE(blended, 4) << scale;
  }
}

}  // namespace
