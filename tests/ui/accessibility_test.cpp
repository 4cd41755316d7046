// What a user who does not see the keys' letters relies on: the focus ring's order and
// moves, its picture, and the accessible tree a screen reader reads (names, texts, focus,
// the panel's table).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desk/tables.h"
#include "keypad/key_session.h"
#include "keypad/key_table.h"
#include "ui/accessible_tree.h"
#include "ui/calculator_view.h"
#include "ui/keyboard_focus.h"
#include "ui/panel.h"

namespace {

ScreenInfo Screen(int orientation) { return {.ScreenType = ScreenLarge, .ScaleFactor = 2, .Orientation = orientation}; }

// Tab goes round every key on the face once, in keypad order, then the panel's opener and,
// with the panel open, its tabs, table and buttons; Shift+Tab goes back the same way.
TEST(KeyboardFocus, TabVisitsEverythingOnceEachWay) {
  PanelState closed;
  PanelState open;
  open.Open = true;
  open.Layout.Buttons = {{{0, 0, 10, 10}, PanelButton::Copy}, {{20, 0, 30, 10}, PanelButton::Save}};
  const struct {
    int Orientation;
    const PanelState* Panel;
    int Rows;
    size_t Stops;
  } cases[] = {
      {OrientationPortrait, &closed, 0, 42 + 1},
      {OrientationLandscape, &closed, 0, 40 + 1},  // no 000 and 00 on the landscape face
      {OrientationPortrait, &open, 12, 42 + 1 + kDeskPageCount + 1 + 2},
      {OrientationPortrait, &open, 0, 42 + 1 + kDeskPageCount + 2},  // an empty table is no stop
  };
  for (const auto& c : cases) {
    const std::vector<FocusTarget> order = FocusOrder(c.Orientation, *c.Panel, c.Rows);
    ASSERT_EQ(order.size(), c.Stops);
    for (int step : {1, -1}) {
      FocusTarget at = order.front();
      std::set<std::pair<int, int>> seen;
      for (size_t i = 0; i < c.Stops; ++i) {
        EXPECT_TRUE(seen.insert({static_cast<int>(at.Area), at.Index}).second) << "visited twice: " << at.Index;
        at = StepFocus(at, step, c.Orientation, *c.Panel, c.Rows);
      }
      EXPECT_EQ(at, order.front()) << "round the order and back where it began";
    }
    EXPECT_EQ(StepFocus(order.front(), 1, c.Orientation, *c.Panel, c.Rows), (FocusTarget{FocusArea::Key, KeyIYr}));
  }
  // A target no longer there (the panel closed under it) starts again at the first key.
  EXPECT_EQ(StepFocus({FocusArea::Button, 1}, 1, OrientationPortrait, closed, 0), (FocusTarget{FocusArea::Key, KeyN}));
}

TEST(KeyboardFocus, ArrowsMoveToTheNeighbourThatWay) {
  PanelState panel;
  const struct {
    int Orientation;
    int From;
    FocusDirection Direction;
    int To;
  } cases[] = {
      {OrientationPortrait, KeyN, FocusDirection::Right, KeyIYr},
      {OrientationPortrait, KeyN, FocusDirection::Down, KeyInput},
      {OrientationPortrait, KeyN, FocusDirection::Up, KeyN},        // nothing above: it stays
      {OrientationPortrait, KeyN, FocusDirection::Left, KeyN},
      {OrientationPortrait, Key7, FocusDirection::Down, Key4},      // across the taller rows below
      {OrientationPortrait, KeyBackspace, FocusDirection::Down, KeyStats},
      {OrientationPortrait, Key0, FocusDirection::Up, Key1},
      {OrientationPortrait, KeyEquals, FocusDirection::Left, KeyPoint},
      {OrientationPortrait, KeyPlus, FocusDirection::Right, KeyPlus},
      {OrientationPortrait, KeyPlus, FocusDirection::Up, KeyMinus},
      {OrientationLandscape, KeyK, FocusDirection::Right, KeySigmaPlus},  // the landscape grid's own rows
      {OrientationLandscape, KeyOFF, FocusDirection::Right, KeyCLR},
  };
  for (const auto& c : cases) {
    const FocusTarget got = MoveFocus({FocusArea::Key, c.From}, c.Direction, Screen(c.Orientation), panel, 0);
    EXPECT_EQ(got, (FocusTarget{FocusArea::Key, c.To})) << c.From << " moving " << static_cast<int>(c.Direction);
  }
  // The table's rows go up and down within the table; the tabs along their row.
  EXPECT_EQ(MoveFocus({FocusArea::Row, 4}, FocusDirection::Down, Screen(0), panel, 5), (FocusTarget{FocusArea::Row, 4}));
  EXPECT_EQ(MoveFocus({FocusArea::Row, 4}, FocusDirection::Up, Screen(0), panel, 5), (FocusTarget{FocusArea::Row, 3}));
  const int last = kDeskPageCount - 1;
  EXPECT_EQ(MoveFocus({FocusArea::Tab, last}, FocusDirection::Right, Screen(0), panel, 0), (FocusTarget{FocusArea::Tab, last}));
  EXPECT_EQ(MoveFocus({FocusArea::Tab, last}, FocusDirection::Left, Screen(0), panel, 0),
            (FocusTarget{FocusArea::Tab, last - 1}));
}

// The ring lies around the target, a whole number of pixels of the scale wide: yellow
// outside, black inside, and the target itself left out of the keyed layer.
TEST(KeyboardFocus, RingIsCrispAtEveryScale) {
  for (int scale = 1; scale <= kMaxRenderScale; ++scale) {
    const LayoutRect target{100, 50, 100 + 36 * scale, 50 + 22 * scale};
    LayoutRect placed{};
    const SurfaceHandle ring = DrawFocusRing(target, scale, placed);
    ASSERT_TRUE(ring);
    EXPECT_EQ(placed.Left, target.Left - 2 * scale);
    EXPECT_EQ(placed.Bottom, target.Bottom + 2 * scale);
    EXPECT_EQ(SurfaceWidth(*ring), placed.Right - placed.Left);
    const int middle = SurfaceHeight(*ring) / 2;
    for (int x = 0; x < 2 * scale; ++x) {
      EXPECT_EQ(PixelAt(*ring, x, middle), x < scale ? 0x00FFFFu : 0x000000u) << "scale " << scale << " x " << x;
    }
    EXPECT_EQ(PixelAt(*ring, 2 * scale, middle), 0x0000FFu) << "the target shows through, scale " << scale;
  }
}

TEST(AccessibleTree, KeysAreNamedByWhatTheyDo) {
  EXPECT_EQ(AccessibleKeyName(KeyPV), "PV, shift EFF%, key v");
  EXPECT_EQ(AccessibleKeyName(KeyInput), "INPUT, key Tab or ;");
  EXPECT_EQ(AccessibleKeyName(KeyMinus), "minus, shift square root, key -");
  EXPECT_EQ(AccessibleKeyName(KeyOFF), "OFF");  // Ctrl+Q closes the window; no key types OFF
  std::set<std::string> names;
  for (int key = 0; key < kKeyCount; ++key) {
    const std::string name = AccessibleKeyName(key);
    EXPECT_TRUE(names.insert(name.substr(0, name.find(','))).second) << "two keys called " << name;
    // A reader's speech engine skips or misreads the caps' signs: words stand for them.
    for (const char* sign : {"\u2190", "\u2192", "\u03A3", "\u00F7", "\u00D7", "\u2212"}) {
      EXPECT_EQ(name.find(sign), std::string::npos) << name;
    }
  }
}

class AccessibleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    view_ = CreateCalculatorView(480, 640, BuiltSkinRoot(), error);
    ASSERT_TRUE(view_) << error;
    ConnectHost(*view_, session_.State());
    RebuildLayout(*view_);
    session_.ClearLine();
  }
  void Keys(const std::string& keys) {
    std::vector<KeyToken> tokens;
    std::string error;
    ASSERT_TRUE(ParseTokens(keys, tokens, error)) << error;
    for (const KeyToken& token : tokens) session_.Run(token);
  }
  void TearDown() override {
    if (view_) DisconnectHost(*view_, session_.State());
  }
  AccessibleNode Tree(const KeyboardFocus& focus = {}) {
    if (panel_.Open) DrawPanel(panel_, session_.State(), 512, 588, 2);
    return BuildAccessibleTree({.View = view_.get(), .State = &session_.State(), .Panel = &panel_,
                                .Title = "Kalvex SE \u2014 12 P/YR, END", .PictureLeft = 0, .PictureTop = 0,
                                .PanelX = 480, .PanelY = 0, .WindowWidth = 992, .WindowHeight = 588, .Focus = focus});
  }
  const AccessibleNode* Find(const AccessibleNode& node, const std::string& id) {
    if (node.Id == id) return &node;
    for (const AccessibleNode& child : node.Children) {
      if (const AccessibleNode* found = Find(child, id)) return found;
    }
    return nullptr;
  }
  KeySession session_;
  std::unique_ptr<CalculatorView> view_;
  PanelState panel_;
};

// The display's text is the line and the lit annunciators; it holds the focus while no
// ring is on anything, and gives it to the key the ring is on.
TEST_F(AccessibleWindow, DisplayKeysAndFocus) {
  Keys("360 N 6 I/YR 100000 PV 0 FV PMT SHIFT");
  const AccessibleNode window = Tree();
  EXPECT_EQ(window.Role, AccessibleRole::Frame);
  EXPECT_EQ(window.Name, "Kalvex SE \u2014 12 P/YR, END");
  const AccessibleNode* display = Find(window, "display");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->Role, AccessibleRole::StatusBar);
  EXPECT_EQ(display->Text, "pmt=\u2212599.55, SHIFT");
  EXPECT_TRUE(display->Live);
  EXPECT_TRUE(display->Focused);
  const AccessibleNode* keypad = Find(window, "keypad");
  ASSERT_NE(keypad, nullptr);
  ASSERT_EQ(keypad->Children.size(), 42u);
  for (int key = 0; key < kKeyCount; ++key) {
    const AccessibleNode& button = keypad->Children[key];
    EXPECT_EQ(button.Role, AccessibleRole::PushButton);
    EXPECT_EQ(button.Action, key);
    // Where the key is drawn: a reader's pointer and magnifier go there.
    const LayoutRect cap = KeyRect(view_->Resources.Screen, key, OrientationPortrait);
    EXPECT_EQ(button.X, cap.Left);
    EXPECT_EQ(button.Width, cap.Right - cap.Left);
  }
  const AccessibleNode ringed = Tree({.On = true, .At = {FocusArea::Key, KeyPMT}});
  EXPECT_TRUE(Find(ringed, "key/3")->Focused);
  EXPECT_FALSE(Find(ringed, "display")->Focused);
}

// The open panel: its tabs with the page shown selected, and its table whole (every
// row, not only those in sight), with the texts and headers the panel shows.
TEST_F(AccessibleWindow, PanelTableWhole) {
  Keys("360 N 6 I/YR 100000 PV 0 FV PMT");
  panel_.Open = true;
  panel_.Page = DeskPage::Schedule;
  const AccessibleNode window = Tree({.On = true, .At = {FocusArea::Row, 2}});
  const AccessibleNode* tabs = Find(window, "panel/tabs");
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->Children.size(), static_cast<size_t>(kDeskPageCount));
  EXPECT_EQ(tabs->Children[1].Name, "Schedule");
  EXPECT_TRUE(tabs->Children[1].Selected);
  EXPECT_FALSE(tabs->Children[0].Selected);
  const AccessibleNode* table = Find(window, "panel/table/schedule");
  ASSERT_NE(table, nullptr);
  const Table schedule = ScheduleTable(session_.State());
  ASSERT_EQ(table->Table.Rows.size(), schedule.Rows.size());
  EXPECT_GT(table->Table.Rows.size(), static_cast<size_t>(panel_.Layout.VisibleRows));
  EXPECT_EQ(table->Table.Columns.size(), schedule.Columns.size());
  EXPECT_EQ(table->Table.Rows[0][0], "1");
  EXPECT_EQ(table->Table.Rows[0][1], "\u2212599.55");
  EXPECT_TRUE(table->Focused);
  EXPECT_EQ(table->Description.rfind("row 3 of ", 0), 0u) << table->Description;
}

// A chart is there only while it is drawn, as a chart whose description says it in words,
// for the row the picture marks, and follows the keys.
TEST_F(AccessibleWindow, ChartInWords) {
  Keys("1 SHIFT PMT 1000 +/- CFJ 300 CFJ 400 CFJ 500 CFJ 10 I/YR");
  panel_.Open = true;
  panel_.Page = DeskPage::Flows;
  EXPECT_EQ(Find(Tree(), "panel/chart/flows"), nullptr);
  panel_.Charts[static_cast<int>(DeskPage::Flows)] = true;
  const AccessibleNode window = Tree();
  const AccessibleNode* chart = Find(window, "panel/chart/flows");
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Role, AccessibleRole::Chart);
  EXPECT_EQ(chart->Name, "Chart: NPV against I/YR");
  EXPECT_EQ(chart->Description, "NPV 200.00 at I/YR 0 %; NPV is 0 (IRR/YR) at I/YR 8.90 %; NPV \u221221.04 at I/YR 10.00 %");
  EXPECT_EQ(chart->Y, panel_.Layout.ChartRect.Top);
  Keys("8 I/YR");
  EXPECT_EQ(Find(Tree(), "panel/chart/flows")->Description,
            "NPV 200.00 at I/YR 0 %; NPV is 0 (IRR/YR) at I/YR 8.90 %; NPV 17.63 at I/YR 8.00 %");
}

}  // namespace
