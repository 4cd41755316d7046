// The focus ring's order, its moves and its picture.
#include "ui/keyboard_focus.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Holds no state: each function works from the target, panel and screen it is handed. FocusOrder
// lists the stops, and StepFocus finds the current one in that list and steps round it. MoveFocus
// goes by geometry between keys and by index along tabs, buttons and rows. FocusRect then turns a
// target into window pixels, and DrawFocusRing makes the frame for that rectangle. Whatever
// concerns the panel is read from panel.Layout, which DrawPanel fills, so the answers fit the
// panel as last drawn.
constexpr uint32_t kClear = 0x0000FF;      // pure red: left out of a keyed layer
constexpr uint32_t kRingOuter = 0x00FFFF;  // yellow (0x00BBGGRR)
constexpr uint32_t kRingInner = 0x000000;  // black

// StepFocus compares with this rather than ==, because the order holds one Row entry, at FirstRow.
// With FirstRow 3 and the focus on row 7, == would find nothing and Tab would jump back to the
// first key.
bool SameTarget(const FocusTarget& a, const FocusTarget& b) {
  // The table is one stop whichever row is focused.
  if (a.Area == FocusArea::Row && b.Area == FocusArea::Row) return true;
  return a == b;
}

}  // namespace

std::vector<FocusTarget> FocusOrder(int orientation, const PanelState& panel, int rowCount) {
  std::vector<FocusTarget> order;
  for (int key = 0; key < kLayoutKeyCount; ++key) {
    if (KeyOnFace(key, orientation)) order.push_back({FocusArea::Key, key});
  }
  // Added whether the panel is open or not, so the order has at least one entry; StepFocus needs
  // that for front() and for its division by count.
  order.push_back({FocusArea::PanelToggle, 0});
  if (!panel.Open) return order;
  for (int page = 0; page < kDeskPageCount; ++page) order.push_back({FocusArea::Tab, page});
  // The stop is the first row in sight, so Tab enters the table at a row that has a rectangle.
  if (rowCount > 0) order.push_back({FocusArea::Row, std::max(0, panel.Layout.FirstRow)});
  // The prompt is painted in the buttons' place, so they are no stops meanwhile.
  if (!panel.Prompting) {
    for (size_t i = 0; i < panel.Layout.Buttons.size(); ++i) order.push_back({FocusArea::Button, static_cast<int>(i)});
  }
  return order;
}

FocusTarget StepFocus(const FocusTarget& at, int step, int orientation, const PanelState& panel, int rowCount) {
  const std::vector<FocusTarget> order = FocusOrder(orientation, panel, rowCount);
  const auto found = std::find_if(order.begin(), order.end(), [&at](const FocusTarget& t) { return SameTarget(t, at); });
  if (found == order.end()) return order.front();
  const int count = static_cast<int>(order.size());
  const int index = static_cast<int>(found - order.begin());
  // The added count turns a negative remainder positive: with 10 stops, index 0 and step −1, −1 %
  // 10 is −1, and (−1 + 10) % 10 is 9, the last stop.
  return order[((index + step) % count + count) % count];
}

FocusTarget MoveFocus(const FocusTarget& at, FocusDirection direction, const ScreenInfo& screen,
                      const PanelState& panel, int rowCount) {
  const bool forward = direction == FocusDirection::Down || direction == FocusDirection::Right;
  const bool across = direction == FocusDirection::Left || direction == FocusDirection::Right;
  switch (at.Area) {
    case FocusArea::Key: {
      // The nearest cap whose centre lies that way, nearer along the move first, then across
      // it: the keypad's rows of different heights and the landscape grid alike.
      const LayoutRect from = KeyRect(screen, at.Index, screen.Orientation);
      const int fx = (from.Left + from.Right) / 2;
      const int fy = (from.Top + from.Bottom) / 2;
      FocusTarget best = at;
      long bestScore = LONG_MAX;
      for (int key = 0; key < kLayoutKeyCount; ++key) {
        if (key == at.Index || !KeyOnFace(key, screen.Orientation)) continue;
        const LayoutRect r = KeyRect(screen, key, screen.Orientation);
        const int dx = (r.Left + r.Right) / 2 - fx;
        const int dy = (r.Top + r.Bottom) / 2 - fy;
        const int along = across ? dx : dy;
        const int aside = std::abs(across ? dy : dx);
        // Drops keys level with or behind the start. Going Left the sign is turned, so a key at dx
        // −40 is 40 ahead.
        if ((forward ? along : -along) <= 0) continue;
        // A key in the same row (or column) beats any beside it.
        const int band = across ? (from.Bottom - from.Top) / 2 : (from.Right - from.Left) / 2;
        // The lowest score wins. Going Down from a cap 40 wide, band is 20: a key 50 below and 10
        // aside scores 210, while one 30 below but 25 aside scores 1000145 and loses, though
        // nearer.
        const long score = (aside > band ? 1000000L : 0L) + static_cast<long>(std::abs(along)) * 4 + aside;
        // Strictly less, so of two equal scores the lower key number stays.
        if (score < bestScore) {
          bestScore = score;
          best = {FocusArea::Key, key};
        }
      }
      return best;
    }
    case FocusArea::Tab:
      if (!across) return at;
      // Stops at the ends instead of going round: Left on tab 0 stays there.
      return {FocusArea::Tab, std::clamp(at.Index + (forward ? 1 : -1), 0, kDeskPageCount - 1)};
    case FocusArea::Button: {
      if (!across) return at;
      const int last = static_cast<int>(panel.Layout.Buttons.size()) - 1;
      // Without buttons last is −1; std::clamp needs its upper bound no lower than its lower one,
      // hence the max.
      return {FocusArea::Button, std::clamp(at.Index + (forward ? 1 : -1), 0, std::max(0, last))};
    }
    case FocusArea::Row:
      if (across || rowCount <= 0) return at;
      // Runs over the whole table, not just the rows in sight, so the new row may have an empty
      // FocusRect until the panel is scrolled to it.
      return {FocusArea::Row, std::clamp(at.Index + (forward ? 1 : -1), 0, rowCount - 1)};
    case FocusArea::PanelToggle:
      return at;
  }
  return at;
}

LayoutRect FocusRect(const FocusTarget& at, const ScreenInfo& screen, int pictureLeft, int pictureTop,
                     const PanelState& panel, int panelX, int panelY) {
  const PanelLayout& l = panel.Layout;
  LayoutRect r{0, 0, 0, 0};
  switch (at.Area) {
    case FocusArea::Key:
      if (!KeyOnFace(at.Index, screen.Orientation)) return r;
      r = KeyRect(screen, at.Index, screen.Orientation);
      // Keys and the opener are measured in the picture and return here; the panel's own targets
      // break out to be shifted by panelX and panelY.
      return {r.Left + pictureLeft, r.Top + pictureTop, r.Right + pictureLeft, r.Bottom + pictureTop};
    case FocusArea::PanelToggle:
      r = PanelTabRect(screen.Orientation, screen.ScaleFactor);
      return {r.Left + pictureLeft, r.Top + pictureTop, r.Right + pictureLeft, r.Bottom + pictureTop};
    case FocusArea::Tab:
      if (!panel.Open || at.Index < 0 || at.Index >= kDeskPageCount) return r;
      r = l.Tabs[at.Index];
      break;
    case FocusArea::Row:
      if (!panel.Open || at.Index < l.FirstRow || at.Index >= l.FirstRow + l.VisibleRows) return r;
      // With RowsTop 100, RowHeight 12 and FirstRow 5, row 7 spans 124 to 136.
      r = {l.TableLeft, l.RowsTop + (at.Index - l.FirstRow) * l.RowHeight, l.TableRight,
           l.RowsTop + (at.Index - l.FirstRow + 1) * l.RowHeight};
      break;
    case FocusArea::Button:
      if (!panel.Open || at.Index < 0 || at.Index >= static_cast<int>(l.Buttons.size())) return r;
      r = l.Buttons[at.Index].Rect;
      break;
  }
  return {r.Left + panelX, r.Top + panelY, r.Right + panelX, r.Bottom + panelY};
}

SurfaceHandle DrawFocusRing(const LayoutRect& around, int scale, LayoutRect& placed) {
  const int s = std::max(1, scale);
  const int line = s;         // each ring one base unit wide
  const int margin = 2 * line;
  // Set before the checks below, so the caller has it even when no ring comes back.
  placed = {around.Left - margin, around.Top - margin, around.Right + margin, around.Bottom + margin};
  const int width = placed.Right - placed.Left;
  const int height = placed.Bottom - placed.Top;
  if (around.Right <= around.Left || around.Bottom <= around.Top) return nullptr;
  SurfaceHandle ring = CreateSurface(width, height);
  if (!ring) return nullptr;
  // Three nested fills, each covering the middle of the last: at scale 2 yellow keeps pixels 0 and
  // 1, black 2 and 3, and the clear part from 4 on is exactly the target.
  FillRect(*ring, 0, 0, width, height, kRingOuter);
  FillRect(*ring, line, line, width - line, height - line, kRingInner);
  FillRect(*ring, margin, margin, width - margin, height - margin, kClear);
  return ring;
}
