// Drawing the display on an off-screen window picture: the filled area, the entry cursor,
// the annunciators, the brightness steps, the display colours and pressed keys.
#include "ui/display_render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "calculator/display_settings.h"
#include "calculator/host.h"
#include "keypad/key_table.h"
#include "ui/calculator_view.h"

namespace {

// Colours are packed with blue in the high byte and red in the low one: 0xE7FBFF is red 255, green
// 251, blue 231. The literals below follow the same order, so 0xC80000 is blue and 0x0000C8 is
// red.
constexpr uint32_t kPaper = 0xE7FBFF;
const std::string kSkinRoot = BuiltSkinRoot();

// A calculator from defaults with its view on a device screen, painted once.
struct Calculator {
  CalcState State;
  std::unique_ptr<CalculatorView> View;

  // A constructor cannot use ASSERT_*, so a view that fails to load is recorded with ADD_FAILURE
  // and View stays null. Each test therefore checks View itself before touching Layout, Scale or
  // Pixel, which dereference it.
  Calculator(int width, int height) {
    InitCalculator(State);
    std::string error;
    View = CreateCalculatorView(width, height, kSkinRoot, error);
    if (!View) ADD_FAILURE() << error;
    if (!View) return;
    ConnectHost(*View, State);
    RebuildLayout(*View);
    PaintWindow(*View);
  }
  // The body runs before the members are destroyed, so the state lets go of the view while the
  // view still exists.
  ~Calculator() {
    if (View) DisconnectHost(*View, State);
  }
  const LayoutGeometry& Layout() const { return View->Resources.Layout; }
  int Scale() const { return View->Resources.Screen.ScaleFactor; }
  uint32_t Pixel(int x, int y) const { return PixelAt(*View->Target, x, y); }
  // A quiet display: nothing keyed, no prefix, no indicator lit.
  void Quiet() {
    // Changes only the state; the picture follows at the next DrawDisplay. EndMode is 1 here, not
    // 0 like the other fields, because 0 is the value that lights BEGIN.
    State.MessageText.clear();
    State.Mode.EntryStatus = EntryFinal;
    State.Mode.PrefixState = PrefixNone;
    State.Mode.EndMode = 1;
    State.Constant.Mode = 0;
    State.InputPending = 0;
    State.Pair.PairMode = 0;
  }
};

// Pixels in [left, right) × [top, bottom) that differ from the display paper.
int Ink(const Calculator& c, int left, int top, int right, int bottom) {
  // Each comparison adds 0 or 1, so a result of 0 means that every pixel in the box is exactly
  // paper. The right and bottom bounds are excluded, so neighbouring boxes share no pixels.
  int ink = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) ink += c.Pixel(x, y) != kPaper;
  }
  return ink;
}

// The view answers only the view's calls; the application's stay as the application set
// them, and letting go empties the view's again.
TEST(CalculatorView, ConnectingFillsOnlyTheViewsCalls) {
  struct Outside {
    int Closes = 0;
  } outside;
  CalcState s;
  s.host.App.Context = &outside;
  // The lambda captures nothing and finds the counter through the context it is handed. Had
  // connecting replaced App.Context with the view, the count checked below would not reach 1.
  s.host.App.CloseRequested = [](void* c) { ++static_cast<Outside*>(c)->Closes; };
  std::string error;
  auto view = CreateCalculatorView(240, 320, kSkinRoot, error);
  ASSERT_TRUE(view) << error;
  ConnectHost(*view, s);
  EXPECT_EQ(s.host.View.Context, view.get());
  EXPECT_TRUE(s.host.View.DisplayTextWidth);
  HostCloseRequested(s);
  EXPECT_EQ(outside.Closes, 1);
  // This call was never set by the test, so it must still be empty after connecting: the view does
  // not fill in application calls on its own.
  EXPECT_FALSE(s.host.App.SaveRequested);
  DisconnectHost(*view, s);
  EXPECT_EQ(s.host.App.Context, &outside);
  EXPECT_FALSE(s.host.View.DisplayTextWidth);
}

TEST(CalculatorView, RefusesUnknownScreensAndMissingSkins) {
  std::string error;
  EXPECT_FALSE(CreateCalculatorView(800, 480, kSkinRoot, error));
  EXPECT_NE(error.find("800x480"), std::string::npos) << error;
  // Cleared so that the search for the skin name below cannot be satisfied by text left over from
  // the first refusal.
  error.clear();
  // 480x640 is a supported screen, so here the missing folder is the only reason to refuse.
  EXPECT_FALSE(CreateCalculatorView(480, 640, "/nonexistent/skins", error));
  EXPECT_NE(error.find("kalv192"), std::string::npos) << error;
}

// The larger screens are exact doubles of the smaller ones: 240x320 gives a 240x294 window with a
// 206 wide display, and 480x640 gives 480x588 with 412. On the square screens the window is as
// high as the screen.
struct WindowCase {
  int ScreenWidth, ScreenHeight;
  int TargetWidth, TargetHeight;  // at start
  int DisplayWidth;
};

TEST(CalculatorView, StartsAsWideAsTheScreenWithTheWindowSizeOfTheSkin) {
  const WindowCase cases[] = {
      {480, 640, 480, 588, 412}, {640, 480, 640, 428, 532}, {240, 320, 240, 294, 206},
      {320, 240, 320, 214, 266},
      {240, 240, 240, 240, 206}, {480, 480, 480, 480, 412},
  };
  for (const WindowCase& w : cases) {
    Calculator c(w.ScreenWidth, w.ScreenHeight);
    ASSERT_TRUE(c.View);
    EXPECT_EQ(SurfaceWidth(*c.View->Target), w.TargetWidth) << w.ScreenWidth << "x" << w.ScreenHeight;
    EXPECT_EQ(SurfaceHeight(*c.View->Target), w.TargetHeight) << w.ScreenWidth << "x" << w.ScreenHeight;
    // Asked through the state, as the calculator does, so this also shows that the connected view
    // answers.
    EXPECT_EQ(HostDisplayWidth(c.State), w.DisplayWidth);
  }
}

// Turned and shown larger, the picture is drawn at its new size while the calculator keeps
// its calculation and measures text as the device screen does.
TEST(CalculatorView, ShownTurnedAndLargerWithTheCalculationKept) {
  Calculator c(480, 640);
  ASSERT_TRUE(c.View);
  c.State.MessageText = u"2.00+3";
  c.State.ExpressionText = u"2.00+";
  // Landscape at 2 has the same window as a 640x480 screen, and the display width reported to the
  // calculator changes with the orientation, from 412 to 532.
  ASSERT_TRUE(ShowAt(*c.View, OrientationLandscape, 2));
  EXPECT_EQ(c.View->Resources.Screen.Orientation, OrientationLandscape);
  EXPECT_EQ(SurfaceWidth(*c.View->Target), 640);
  EXPECT_EQ(SurfaceHeight(*c.View->Target), 428);
  EXPECT_EQ(HostDisplayWidth(c.State), 532);
  PaintWindow(*c.View);
  EXPECT_EQ(c.Pixel(c.Layout().DisplayRect.Left, c.Layout().DisplayRect.Top), kPaper);
  // At 3 the window is three times the 240x294 one, so 720x882. The display width still reads 412,
  // which is 206 at the device scale of 2, and not the 618 that the enlarged picture would give.
  // Labels therefore fit, or do not, regardless of the enlargement.
  ASSERT_TRUE(ShowAt(*c.View, OrientationPortrait, 3));
  EXPECT_EQ(SurfaceWidth(*c.View->Target), 720);
  EXPECT_EQ(SurfaceHeight(*c.View->Target), 882);
  EXPECT_EQ(HostDisplayWidth(c.State), 412);  // measured at the device screen's scale
  EXPECT_EQ(HostTextWidth(c.State, u"pmt=-1,896.20"), 182);
  EXPECT_EQ(c.State.MessageText, u"2.00+3");
  EXPECT_EQ(c.State.ExpressionText, u"2.00+");
  PaintWindow(*c.View);
  EXPECT_EQ(c.Pixel(c.Layout().DisplayRect.Left, c.Layout().DisplayRect.Top), kPaper);
}

TEST(DrawDisplay, FillsTheDisplayAreaWithoutItsRightAndBottomEdges) {
  Calculator c(480, 640);
  ASSERT_TRUE(c.View);
  c.Quiet();
  const LayoutRect area = c.Layout().DisplayRect;
  // Blacking out the whole picture first makes untouched pixels recognisable: one missed inside
  // the area would count as ink, and one painted beyond the edges would no longer be black.
  FillRect(*c.View->Target, 0, 0, SurfaceWidth(*c.View->Target), SurfaceHeight(*c.View->Target), 0x000000);
  DrawDisplay(*c.View);
  EXPECT_EQ(Ink(c, area.Left, area.Top, area.Right, area.Bottom), 0);
  EXPECT_EQ(c.Pixel(area.Right, area.Top), 0x000000u);
  EXPECT_EQ(c.Pixel(area.Left, area.Bottom), 0x000000u);
  EXPECT_EQ(c.Pixel(area.Left - 1, area.Top), 0x000000u);
}

TEST(DrawDisplay, DrawsTheLineInTheTextColour) {
  Calculator c(240, 320);
  ASSERT_TRUE(c.View);
  c.Quiet();
  c.State.MessageText.assign(1, u'8');
  c.State.Mode.DisplayTextColour = 0xC80000;  // blue
  DrawDisplay(*c.View);
  const LayoutGeometry& g = c.Layout();
  // One pixel of the exact colour is enough. Pixels that blend the text colour with the paper do
  // not match, so the search covers a box one line high instead of testing a fixed point in the
  // glyph.
  bool blue = false;
  for (int y = g.DisplayTextY; y < g.DisplayTextY + 24; ++y) {
    for (int x = g.DisplayTextX; x < g.DisplayTextX + 12; ++x) blue |= c.Pixel(x, y) == 0xC80000u;
  }
  EXPECT_TRUE(blue);
}

struct CursorCase {
  int ScreenWidth, ScreenHeight;
  std::u16string Keyed;
};

// While keying, a 10·s wide block stands 2·s after the text, 3·s inside the cell at top
// and bottom; with nothing keyed it stands at the left.
TEST(DrawEntryCursor, FollowsTheKeyedTextOrStandsAtTheLeft) {
  // Both cases, keyed and empty, are run at scale 1 and at scale 2, so a distance that was not
  // multiplied by the scale would show.
  const CursorCase cases[] = {{480, 640, u"1,234"}, {240, 320, u"1,234"}, {480, 640, u""}, {240, 240, u""}};
  for (const CursorCase& k : cases) {
    Calculator c(k.ScreenWidth, k.ScreenHeight);
    ASSERT_TRUE(c.View);
    c.Quiet();
    c.State.MessageText = k.Keyed;
    c.State.Mode.EntryStatus = EntryKeying;
    c.State.Mode.CursorColour = 0x0000C8;
    DrawDisplay(*c.View);
    const int s = c.Scale();
    const LayoutGeometry& g = c.Layout();
    const int left = k.Keyed.empty() ? g.DisplayTextX
                                     : g.DisplayTextX + HostTextWidth(c.State, k.Keyed) + 2 * s;
    const int top = g.DisplayTextY + 3 * s;
    // The text cell is 24·s high, and this bound is excluded. At scale 2 the block runs from 6 to
    // 42 below DisplayTextY, so it is 36 high and 20 wide, and the count below must be 720; at
    // scale 1 it is 18 by 10, so 180.
    const int bottom = g.DisplayTextY + 24 * s - 3 * s;
    const std::string where = std::to_string(k.ScreenWidth) + "x" + std::to_string(k.ScreenHeight) +
                              (k.Keyed.empty() ? " empty" : " keyed");
    int block = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < left + 10 * s; ++x) block += c.Pixel(x, y) == 0x0000C8u;
    }
    EXPECT_EQ(block, 10 * s * (bottom - top)) << where;
    // A full count alone would also accept a block that is too large, so the pixels just right of,
    // above and below it must have another colour.
    const int middle = (top + bottom) / 2;
    EXPECT_NE(c.Pixel(left + 10 * s, middle), 0x0000C8u) << where;
    EXPECT_NE(c.Pixel(left, top - 1), 0x0000C8u) << where;
    EXPECT_NE(c.Pixel(left, bottom), 0x0000C8u) << where;
    // With text keyed, the pixel left of the block lies in the 2·s gap and must be paper. With
    // nothing keyed it lies before DisplayTextX, and nothing is required of it here.
    if (!k.Keyed.empty()) {
      EXPECT_EQ(c.Pixel(left - 1, middle), kPaper) << where;
    }
  }
}

TEST(DrawEntryCursor, IsNotDrawnOnceTheNumberIsFinished) {
  Calculator c(480, 640);
  ASSERT_TRUE(c.View);
  c.Quiet();
  // Given a colour unlike the paper, so that a cursor drawn by mistake would count as ink.
  c.State.Mode.CursorColour = 0x0000C8;
  DrawDisplay(*c.View);
  const LayoutRect area = c.Layout().DisplayRect;
  EXPECT_EQ(Ink(c, area.Left, area.Top, area.Right, area.Bottom), 0);
}

struct Indicator {
  const char* Name;
  std::u16string_view Text;
  // A pointer to member names which x of the layout belongs to the indicator, so one table can
  // serve whatever layout the view has.
  int32_t LayoutGeometry::*X;
  void (*Light)(CalcState&);
};

// Each indicator is drawn at its own x, and only while it holds.
TEST(DrawAnnunciators, EachIndicatorAtItsOwnPosition) {
  const Indicator indicators[] = {
      {"K", u"K", &LayoutGeometry::ConstantX, [](CalcState& s) { s.Constant.Mode = 3; }},
      {"INPUT", u"INPUT", &LayoutGeometry::InputX, [](CalcState& s) { s.InputPending = 1; }},
      {"BEGIN", u"BEGIN", &LayoutGeometry::BeginX, [](CalcState& s) { s.Mode.EndMode = 0; }},
      {"STAT", u"STAT", &LayoutGeometry::StatX, [](CalcState& s) { s.Pair.PairMode = 2; }},
  };
  Calculator c(480, 640);
  ASSERT_TRUE(c.View);
  const LayoutGeometry& g = c.Layout();
  const Font& font = *c.View->Resources.AnnunciatorFont;
  // The box is as wide as the indicator's own text in the annunciator font and reaches down to the
  // display's bottom edge. Ink counts anything that is not paper, so the check does not depend on
  // the annunciator colour.
  auto box = [&](const Indicator& i) {
    return Ink(c, g.*i.X, g.AnnunciatorY, g.*i.X + TextWidth(font, i.Text), g.DisplayRect.Bottom);
  };
  for (const Indicator& lit : indicators) {
    // Starting each round from the quiet state puts out the indicator lit in the round before;
    // otherwise its box would still hold ink.
    c.Quiet();
    lit.Light(c.State);
    DrawDisplay(*c.View);
    for (const Indicator& other : indicators) {
      // Both loops refer to elements of the same array, so equal addresses mean the same
      // indicator.
      if (&other == &lit) {
        EXPECT_GT(box(other), 0) << lit.Name;
      } else {
        EXPECT_EQ(box(other), 0) << other.Name << " while only " << lit.Name << " holds";
      }
    }
  }
  // Lit together, none may suppress or paint over another.
  c.Quiet();
  for (const Indicator& lit : indicators) lit.Light(c.State);
  c.State.Mode.AnnunciatorColour = 0x009600;
  DrawDisplay(*c.View);
  for (const Indicator& lit : indicators) EXPECT_GT(box(lit), 0) << lit.Name << " with all lit";
}

TEST(DrawAnnunciators, PrefixTextsGoToShiftAndPendingPositions) {
  Calculator c(480, 640);
  ASSERT_TRUE(c.View);
  c.Quiet();
  const LayoutGeometry& g = c.Layout();
  const Font& font = *c.View->Resources.AnnunciatorFont;
  const int shiftInk = Ink(c, g.ShiftTextX, g.AnnunciatorY, g.PendingTextX, g.DisplayRect.Bottom);
  EXPECT_EQ(shiftInk, 0);
  // A single prefix state shows two texts, each at its own x. The last check wants paper from the
  // end of STO to the display's right edge.
  c.State.Mode.PrefixState = PrefixStoreShift;  // SHIFT with STO
  DrawDisplay(*c.View);
  EXPECT_GT(Ink(c, g.ShiftTextX, g.AnnunciatorY, g.ShiftTextX + TextWidth(font, u"SHIFT"), g.DisplayRect.Bottom), 0);
  EXPECT_GT(Ink(c, g.PendingTextX, g.AnnunciatorY, g.PendingTextX + TextWidth(font, u"STO"), g.DisplayRect.Bottom), 0);
  EXPECT_EQ(Ink(c, g.PendingTextX + TextWidth(font, u"STO"), g.AnnunciatorY, g.DisplayRect.Right, g.DisplayRect.Bottom),
            0);
}

struct BrightnessCase {
  uint8_t Channel;
  int Brightness;
  uint8_t Expected;
};

TEST(ApplyBrightness, SaturatesAtBothEnds) {
  // The pairs sit on either side of each limit: 224 + 30 is 254 and 225 + 30 is exactly 255, while
  // 31 − 30 is 1 and 30 − 30 is 0. The smallest int is written as −2147483647 − 1 because
  // 2147483648 does not fit in an int.
  const BrightnessCase cases[] = {
      {200, 30, 230}, {224, 30, 254}, {225, 30, 255}, {255, 10, 255}, {0, 10, 10},
      {31, -30, 1},   {30, -30, 0},   {0, -10, 0},    {255, -10, 245}, {77, 0, 77},
      {128, 100000, 255}, {128, -2147483647 - 1, 0},  // damaged values from a state file
  };
  for (const BrightnessCase& b : cases) {
    std::vector<uint8_t> pixels{b.Channel, b.Channel, b.Channel};
    ApplyBrightness(pixels, b.Brightness);
    EXPECT_EQ(pixels, std::vector<uint8_t>(3, b.Expected)) << int(b.Channel) << " + " << b.Brightness;
  }
}

// The skin's display window is RGB (255, 251, 231): its channels move by the step and
// stop at 255 and 0.
TEST(LoadSkinImage, BrightnessStepsFromTheKeypadChangeTheFace) {
  Calculator c(480, 640);
  ASSERT_TRUE(c.View);
  const LayoutRect area = c.Layout().DisplayRect;
  // Reads the loaded skin image, not the window, so no repaint is needed between steps. The image
  // is looked up afresh on each call because a step may replace it.
  auto face = [&] { return PixelAt(*c.View->Resources.SkinImage, area.Left, area.Top); };
  EXPECT_EQ(face(), kPaper);

  // At +10 blue goes from 231 to 241 (F1), while green would reach 261 and stops at 255. At +30
  // all three channels are 255, so the return to exact paper shows that each step works from the
  // original image and not from the previous result.
  const uint32_t brighter[] = {0xF1FFFF, 0xFBFFFF, 0xFFFFFF, kPaper};  // +10, +20, +30, back to 0
  for (uint32_t expected : brighter) {
    // X holds the step of 10 and is set again each round, so the test does not depend on what the
    // adjustment leaves in X.
    c.State.XValue = 10.0;
    c.State.Mode.EntryStatus = EntryFinal;
    AdjustSkinBrightness(c.State, true);
    EXPECT_EQ(face(), expected) << "brightness " << c.State.Mode.SkinBrightness;
  }
  const uint32_t darker[] = {0xDDF1F5, 0xD3E7EB, 0xC9DDE1, kPaper};  // −10, −20, −30, back to 0
  for (uint32_t expected : darker) {
    c.State.XValue = 10.0;
    c.State.Mode.EntryStatus = EntryFinal;
    AdjustSkinBrightness(c.State, false);
    EXPECT_EQ(face(), expected) << "brightness " << c.State.Mode.SkinBrightness;
  }
  // With 9 in X the same call changes neither the stored brightness nor the face.
  c.State.XValue = 9.0;
  AdjustSkinBrightness(c.State, true);
  EXPECT_EQ(c.State.Mode.SkinBrightness, 0);
  EXPECT_EQ(face(), kPaper);
}

TEST(LoadSkinImage, AFailedLoadKeepsTheFaceOnlyWhenBrightnessIsSet) {
  Calculator c(480, 640);
  ASSERT_TRUE(c.View);
  DrawingResources& r = c.View->Resources;
  r.SkinFolder = "/nonexistent";
  // Cleared first, so that the check after the load tells only what that load did.
  r.Invalidated = false;
  // A failed load with a brightness other than 0 keeps the image already there; the same failure
  // at brightness 0, below, drops it.
  LoadSkinImage(r, 0, OrientationPortrait, 10);
  EXPECT_TRUE(r.SkinImage);
  EXPECT_FALSE(r.Invalidated);
  LoadSkinImage(r, 0, OrientationPortrait, 0);
  EXPECT_FALSE(r.SkinImage);
  // Without a face the display is still drawn.
  c.Quiet();
  DrawBackground(*c.View);
  DrawDisplay(*c.View);
  EXPECT_EQ(c.Pixel(r.Layout.DisplayRect.Left, r.Layout.DisplayRect.Top), kPaper);
}

struct ColourCase {
  double Code;
  bool Valid;
  uint32_t Colour;
};

// The fraction is cut off, not rounded: 4.5 counts as 4 and 7.9 still as 7, while 0.5 becomes 0
// and is refused.
TEST(ColourFromCode, TruncatesCodesOneToSeven) {
  const ColourCase cases[] = {
      {1, true, 0x0000C8}, {4.5, true, 0x0274FD}, {7.9, true, 0x808080}, {6, true, 0x000000},
      {8, false, 0},       {0.5, false, 0},       {-3, false, 0},        {9, false, 0},
  };
  for (const ColourCase& k : cases) {
    // A start value that is in none of the cases, so an accepted code that wrote no colour would
    // be noticed. For refused codes the colour is not compared.
    uint32_t colour = 0xDEADBEEF;
    EXPECT_EQ(ColourFromCode(k.Code, colour), k.Valid) << k.Code;
    if (k.Valid) {
      EXPECT_EQ(colour, k.Colour) << k.Code;
    }
  }
}

// The pressed image covers the cap and lets the face show through its red corners; the
// release copies the face back exactly.
TEST(KeyFeedback, PressedImageOverTheCapAndFaceBackOnRelease) {
  Calculator c(480, 640);
  ASSERT_TRUE(c.View);
  const KeyHit key = HitTest(*c.View, 430, 560);  // "+"
  ASSERT_TRUE(key.Hit);
  const LayoutRect cap = KeyRect(c.View->Resources.Screen, 41, key.Orientation);
  // The whole window is kept, not just the cap, so the comparison after release also catches marks
  // left outside the key.
  const std::vector<uint8_t> released = ReadBgr24(*c.View->Target);
  const int cx = cap.Left + 6, cy = cap.Top + 12;  // on the cap, clear of its label
  const uint32_t middle = c.Pixel(cx, cy);
  const uint32_t corner = c.Pixel(cap.Left, cap.Top);
  DrawKeyPressed(*c.View, key);
  EXPECT_NE(c.Pixel(cx, cy), middle);
  // Pure red in the pressed image stands for transparent, so the corner must keep the face's pixel
  // and must not turn red itself.
  EXPECT_EQ(c.Pixel(cap.Left, cap.Top), corner);
  EXPECT_NE(c.Pixel(cap.Left, cap.Top), 0x0000FFu);
  DrawKeyReleased(*c.View, key);
  EXPECT_EQ(ReadBgr24(*c.View->Target), released);
}

// Touch and lift through the key session drawing on the view: the key shows pressed while
// held, acts on the lift, and a touch between keys hits none.
TEST(KeyFeedback, TouchAndLiftDriveTheCalculator) {
  // The session owns its own calculator state, so the view is connected to that one and the
  // Calculator helper is not used.
  KeySession session;
  std::string error;
  std::unique_ptr<CalculatorView> view = CreateCalculatorView(240, 320, kSkinRoot, error);
  ASSERT_TRUE(view) << error;
  ConnectHost(*view, session.State());
  RebuildLayout(*view);
  PaintWindow(*view);
  DrawSessionOn(*view, session);
  const LayoutRect seven = KeyRect(view->Resources.Screen, 20, OrientationPortrait);
  const int x = seven.Left + 5, y = seven.Top + 5;
  const uint32_t released = PixelAt(*view->Target, x, y);
  const KeyHit hit = HitTest(*view, x, y);
  ASSERT_TRUE(hit.Hit);
  // The session takes a single key number, counted row by row, so the row and column from the hit
  // test are combined.
  session.Touch(hit.Row * kKeyColumns + hit.Column);
  EXPECT_NE(PixelAt(*view->Target, x, y), released);
  session.Lift();
  EXPECT_EQ(PixelAt(*view->Target, x, y), released);
  EXPECT_EQ(session.State().MessageText, u"7");
  EXPECT_FALSE(HitTest(*view, seven.Right + 1, y).Hit);  // the gap right of the key
  DisconnectHost(*view, session.State());
}

TEST(SavePicture, WritesTheWholeWindow) {
  Calculator c(240, 320);
  ASSERT_TRUE(c.View);
  const std::string path = testing::TempDir() + "kalvex_picture_test.png";
  ASSERT_TRUE(SavePicture(*c.View, path));
  SurfaceHandle saved = LoadPng(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(ReadBgr24(*saved), ReadBgr24(*c.View->Target));
  // The picture has the window's size, 240x294, not the 240x320 of the screen.
  EXPECT_EQ(SurfaceWidth(*saved), 240);
  EXPECT_EQ(SurfaceHeight(*saved), 294);
  std::remove(path.c_str());
}

}  // namespace
