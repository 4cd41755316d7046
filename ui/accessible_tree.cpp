// The accessible tree of the window: names a listener understands, places from the layout.
#include "ui/accessible_tree.h"

#include <cstdlib>
#include <iterator>

#include "calculator/text.h"
#include "keypad/key_table.h"
#include "keypad/queries.h"
#include "ui/key_guide.h"

namespace {

// What each key is called aloud, and its SHIFT function: the printed labels where they are
// words or letters, words where the cap shows a sign a speech synthesizer would skip or
// misread.
struct SpokenKey {
  // The name spoken first for the key. AccessibleKeyName starts from it and appends the SHIFT
  // function and the typed keys.
  const char* Name;
  // Empty for a key without a SHIFT function; AccessibleKeyName tests the first character and then
  // leaves out the ", shift" part. It must be a string, not null, because it is read without a
  // check.
  const char* Shifted;
};
// Indexed directly by key index, so an entry's position is what ties it to its key: entry 2 is PV,
// entry 7 is MU.
constexpr SpokenKey kSpoken[] = {
    {"N", "times P/YR"}, {"I/YR", "NOM%"}, {"PV", "EFF%"}, {"PMT", "P/YR"}, {"FV", "AMORT"}, {"K", "SWAP"},
    {"INPUT", ""}, {"MU", ""}, {"CST", "IRR/YR"}, {"PRC", "NPV"}, {"MAR", "BEG/END"},
    {"sigma plus", "sigma minus"}, {"percent", "percent change"}, {"RCL", "STO"}, {"CFj", "Nj"},
    {"to M", "CLEAR sigma"}, {"RM", "open parenthesis"}, {"M plus", "close parenthesis"},
    {"change sign", "exponent"}, {"backspace", "RND"}, {"7", "means"}, {"8", "sample deviations"},
    {"9", "population deviations"}, {"divide", "1/x"}, {"SHIFT", ""}, {"STATS", ""},
    {"4", "estimate x and r"}, {"5", "estimate y and slope"}, {"6", "weighted mean"}, {"times", "y to the x"},
    {"CLR", "CLEAR ALL"}, {"triple zero", ""}, {"1", "e to the x"}, {"2", "LN"}, {"3", "n factorial"},
    {"minus", "square root"}, {"OFF", ""}, {"double zero", ""}, {"0", ""}, {"point", "RADIX"},
    {"equals", "DISP"}, {"plus", "x squared"},
};
// This compares counts only. Two entries swapped by mistake would still compile, and each key
// would be read out under the other's name.
static_assert(std::size(kSpoken) == kKeyCount, "one spoken name per key, in keypad order");

std::string Text(std::u16string_view text) { return ToUtf8(text); }

// Turns the layout's edges into a position and a size: left 10 and right 50 become X 10 and Width
// 40. Everything else keeps the node's defaults, so callers set action, focus and text themselves.
AccessibleNode Box(std::string id, AccessibleRole role, std::string name, const LayoutRect& r) {
  AccessibleNode node;
  node.Id = std::move(id);
  node.Role = role;
  node.Name = std::move(name);
  node.X = r.Left;
  node.Y = r.Top;
  node.Width = r.Right - r.Left;
  node.Height = r.Bottom - r.Top;
  return node;
}

// Depth-first search that stops at the first focused node. BuildAccessibleTree uses it to decide
// whether the display has to take the focus.
bool HasFocus(const AccessibleNode& node) {
  if (node.Focused) return true;
  for (const AccessibleNode& child : node.Children) {
    if (HasFocus(child)) return true;
  }
  return false;
}

// The layout measures from the corner of the picture or of the panel, while nodes are placed in
// the window; each such rectangle passes through here with the matching offset.
LayoutRect Moved(const LayoutRect& r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

// Makes a node for every key, on the face or not, so a key's place among the children equals its
// index in every orientation.
AccessibleNode Keypad(const AccessibleScene& scene) {
  const ScreenInfo& screen = scene.View->Resources.Screen;
  AccessibleNode keypad;
  keypad.Id = "keypad";
  keypad.Role = AccessibleRole::Panel;
  keypad.Name = "Keypad";
  for (int key = 0; key < kKeyCount; ++key) {
    const bool onFace = KeyOnFace(key, screen.Orientation);
    // KeyRect is asked only about keys the orientation shows. The others get an empty rectangle
    // that is not moved by the picture's offset.
    const LayoutRect cap = onFace ? Moved(KeyRect(screen, key, screen.Orientation), scene.PictureLeft, scene.PictureTop)
                                  : LayoutRect{0, 0, 0, 0};
    AccessibleNode button = Box(IdOfTarget({FocusArea::Key, key}), AccessibleRole::PushButton, AccessibleKeyName(key), cap);
    button.Description = Text(TooltipText(key));
    // The action number of a key is the key index itself, the same value ActionOfTarget gives for
    // the key area.
    button.Action = key;
    // The landscape face has no 000 and 00: they stay pressable (typed, they act too),
    // but are not shown.
    button.Showing = onFace;
    button.Focusable = onFace;
    button.Focused = scene.Focus.On && scene.Focus.At == FocusTarget{FocusArea::Key, key};
    keypad.Children.push_back(std::move(button));
  }
  return keypad;
}

// Builds the open panel's subtree in the order tabs, status, chart, table, then either the prompt
// or the buttons. anyFocused is only ever raised here, never cleared, so the caller must pass it
// in as false.
AccessibleNode PanelNode(const AccessibleScene& scene, bool& anyFocused) {
  const PanelState& p = *scene.Panel;
  const PanelLayout& l = p.Layout;
  const int dx = scene.PanelX;
  const int dy = scene.PanelY;
  AccessibleNode panel = Box("panel", AccessibleRole::Panel, "Panel", {dx, dy, dx + l.Width, dy + l.Height});
  // Answers whether the target has the focus and also records a hit in anyFocused, so use it once
  // a node's target is known rather than comparing by hand.
  auto focused = [&](const FocusTarget& t) {
    const bool on = scene.Focus.On && scene.Focus.At == t;
    anyFocused = anyFocused || on;
    return on;
  };

  // The list itself has an empty rectangle; the places are carried by the tabs inside it.
  AccessibleNode tabs = Box("panel/tabs", AccessibleRole::PageTabList, "Pages", {0, 0, 0, 0});
  for (int page = 0; page < kDeskPageCount; ++page) {
    const FocusTarget target{FocusArea::Tab, page};
    AccessibleNode tab = Box(IdOfTarget(target), AccessibleRole::PageTab,
                             Text(PageSpec(static_cast<DeskPage>(page)).Title), Moved(l.Tabs[page], dx, dy));
    tab.Action = ActionOfTarget(target);
    tab.Selected = p.Page == static_cast<DeskPage>(page);
    tab.Focusable = true;
    tab.Focused = focused(target);
    // Pages count from 0 and the shortcut digits from 1, so page 0 is described as "Ctrl+1".
    tab.Description = "Ctrl+" + std::to_string(page + 1);
    tabs.Children.push_back(std::move(tab));
  }
  panel.Children.push_back(std::move(tabs));

  AccessibleNode status = Box("panel/status", AccessibleRole::Label, "Status", {dx, dy + l.StatusTop, dx + l.Width, dy + l.HeaderTop});
  // The lines become one text separated by single spaces; no space is put in while the text is
  // still empty.
  for (const std::u16string& line : l.StatusLines) status.Text += (status.Text.empty() ? "" : " ") + Text(line);
  status.Live = true;
  panel.Children.push_back(std::move(status));

  // The chart, where it is shown, in words: what the panel drew and the figures it points out.
  if (l.ChartRect.Right > l.ChartRect.Left) {
    // The page name is part of the id, so the charts of two pages count as different nodes and not
    // as one that changed.
    AccessibleNode drawn = Box("panel/chart/" + std::string(DeskPageName(p.Page)), AccessibleRole::Chart,
                               "Chart: " + (p.ChartTitle.empty() ? std::string("nothing to draw") : p.ChartTitle),
                               Moved(l.ChartRect, dx, dy));
    drawn.Description = p.ChartSummary;
    panel.Children.push_back(std::move(drawn));
  }

  // The table: every row, not only those in sight, with the texts the panel shows.
  const Table t = PanelTable(p, *scene.State);
  // The id changes with the page, but its "panel/table/" start does not; TargetOfId relies on that
  // start to recognise the table of any page.
  AccessibleNode table = Box("panel/table/" + std::string(DeskPageName(p.Page)), AccessibleRole::Table,
                             Text(PageSpec(p.Page).Title),
                             {dx + l.TableLeft, dy + l.HeaderTop, dx + l.TableRight, dy + l.Height});
  for (const std::string& column : t.Columns) table.Table.Columns.push_back(Text(ColumnTitle(column)));
  for (const TableRow& row : t.Rows) {
    std::vector<std::string>& cells = table.Table.Rows.emplace_back();
    for (const TableCell& cell : row.Cells) cells.push_back(Text(ShownCell(*scene.State, cell)));
    // Pads or cuts the row to the number of columns. The loop that speaks the focused row uses one
    // index for both cells and column titles, and would run past the titles if a row were longer.
    cells.resize(table.Table.Columns.size());
  }
  // Stops at the shorter of the two lists, so ColumnX and ColumnWidth always end up equally long.
  for (size_t c = 0; c < l.ColumnLeft.size() && c < l.ColumnWidth.size(); ++c) {
    table.Table.ColumnX.push_back(dx + l.ColumnLeft[c]);
    table.Table.ColumnWidth.push_back(l.ColumnWidth[c]);
  }
  // The rows' top is moved into the window. Row height, first row and visible count are a size, an
  // index and a count, so they take no offset.
  table.Table.RowsTop = dy + l.RowsTop;
  table.Table.RowHeight = l.RowHeight;
  table.Table.FirstRow = l.FirstRow;
  table.Table.VisibleRows = l.VisibleRows;
  table.Focusable = !t.Rows.empty();
  // Rows have no nodes of their own, so focus on a row is reported as focus on the table plus a
  // FocusedRow. An index outside the table leaves the table focused with no row named.
  if (scene.Focus.On && scene.Focus.At.Area == FocusArea::Row) {
    table.Focused = true;
    anyFocused = true;
    const int row = scene.Focus.At.Index;
    if (row >= 0 && row < static_cast<int>(table.Table.Rows.size())) {
      table.Table.FocusedRow = row;
      // The focused row read out with the table's name, as a list reads its item.
      std::string said;
      for (size_t c = 0; c < table.Table.Rows[row].size(); ++c) {
        // Empty cells are left out together with their titles, so columns N, PV, FV with cells 1,
        // empty, 500 are spoken as "N 1, FV 500".
        if (table.Table.Rows[row][c].empty()) continue;
        said += (said.empty() ? "" : ", ") + table.Table.Columns[c] + " " + table.Table.Rows[row][c];
      }
      // The index counts from 0 and the spoken number from 1: index 0 in a table of 12 reads "row
      // 1 of 12".
      table.Description = "row " + std::to_string(row + 1) + " of " + std::to_string(table.Table.Rows.size()) + ": " + said;
    }
  }
  // Runs after the focused row was described, so the note follows the row after a semicolon, or
  // stands alone when no row is described.
  if (!t.Note.empty()) table.Description += (table.Description.empty() ? "" : "; ") + t.Note;
  panel.Children.push_back(std::move(table));

  // The prompt takes the place of the button band, from ButtonsTop to the panel's bottom. While it
  // is up no button nodes exist, and it is marked focused without consulting scene.Focus.
  if (p.Prompting) {
    AccessibleNode prompt = Box("panel/prompt", AccessibleRole::Entry,
                                p.ConfirmReplace ? "Replace the file? Enter replaces" : "Save as CSV, file name",
                                {dx, dy + l.ButtonsTop, dx + l.Width, dy + l.Height});
    prompt.Text = Text(p.Prompt);
    prompt.Focusable = true;
    prompt.Focused = true;
    anyFocused = true;
    panel.Children.push_back(std::move(prompt));
  } else {
    for (size_t i = 0; i < l.Buttons.size(); ++i) {
      // The index is the place along the band, not the identity of the button, so the same id and
      // action can stand for another button once the layout lists different ones.
      const FocusTarget target{FocusArea::Button, static_cast<int>(i)};
      AccessibleNode button = Box(IdOfTarget(target), AccessibleRole::PushButton, Text(ButtonText(l.Buttons[i].Button)),
                                  Moved(l.Buttons[i].Rect, dx, dy));
      button.Action = ActionOfTarget(target);
      button.Focusable = true;
      button.Focused = focused(target);
      panel.Children.push_back(std::move(button));
    }
  }
  return panel;
}

}  // namespace

// Tests the highest base first, because each test is open at the top: 302 is button 2, 203 is tab
// 3, 100 is the toggle, and 12 is key 12. With the tests reversed, 302 would be taken for the
// toggle.
FocusTarget TargetOfAction(int action) {
  if (action >= kAccessibleButton) return {FocusArea::Button, action - kAccessibleButton};
  if (action >= kAccessibleTab) return {FocusArea::Tab, action - kAccessibleTab};
  if (action >= kAccessiblePanelToggle) return {FocusArea::PanelToggle, 0};
  return {FocusArea::Key, action};
}

int ActionOfTarget(const FocusTarget& target) {
  switch (target.Area) {
    case FocusArea::Key: return target.Index;
    case FocusArea::PanelToggle: return kAccessiblePanelToggle;
    case FocusArea::Tab: return kAccessibleTab + target.Index;
    case FocusArea::Button: return kAccessibleButton + target.Index;
    // A row has no action number, so -1 is returned for it.
    case FocusArea::Row: return -1;
  }
  return -1;
}

std::string IdOfTarget(const FocusTarget& target) {
  switch (target.Area) {
    case FocusArea::Key: return "key/" + std::to_string(target.Index);
    case FocusArea::PanelToggle: return "panel-toggle";
    case FocusArea::Tab: return "panel/tab/" + std::to_string(target.Index);
    case FocusArea::Button: return "panel/button-at/" + std::to_string(target.Index);
    case FocusArea::Row: return "panel/row";
  }
  return {};
}

// Writes target only when it returns true; after false the caller's value is as it was.
bool TargetOfId(const std::string& id, FocusTarget& target) {
  struct Prefix {
    const char* Text;
    FocusArea Area;
  };
  for (const Prefix& prefix : {Prefix{"key/", FocusArea::Key}, Prefix{"panel/tab/", FocusArea::Tab},
                               Prefix{"panel/button-at/", FocusArea::Button}}) {
    const std::string start = prefix.Text;
    // rfind with position 0 can match only at the start, which makes this a prefix test. The size
    // check turns away a bare "key/" with no number after it; "key/12" gives index 12.
    if (id.rfind(start, 0) == 0 && id.size() > start.size()) {
      target = {prefix.Area, std::atoi(id.c_str() + start.size())};
      return true;
    }
  }
  if (id == "panel-toggle") {
    target = {FocusArea::PanelToggle, 0};
    return true;
  }
  if (id.rfind("panel/table/", 0) == 0) {
    // The table's id names no row, so the target is the first one.
    target = {FocusArea::Row, 0};
    return true;
  }
  return false;
}

// An index outside the keypad gives an empty name. Parts that are empty are dropped with their
// commas, so MU, which has no SHIFT function, goes straight from its name to its typed keys.
std::string AccessibleKeyName(int key) {
  if (key < 0 || key >= kKeyCount) return {};
  std::string name = kSpoken[key].Name;
  if (kSpoken[key].Shifted[0] != '\0') name += std::string(", shift ") + kSpoken[key].Shifted;
  const std::u16string keys = GuideFor(key).Keys;
  if (!keys.empty()) name += ", key " + Text(keys);
  return name;
}

std::string SpokenDisplay(const CalcState& s) {
  const DisplayContent shown = Displayed(s);
  std::string said = Text(shown.Line);
  for (const LitAnnunciator& lit : shown.Lit) {
    // An annunciator can be lit without having a text; it is skipped so that no stray comma is
    // spoken.
    if (!lit.Text.empty()) said += ", " + Text(lit.Text);
  }
  return said;
}

// View, State and Panel must all be set, even with the panel closed, since each is read without a
// check. The scene is only read, and the tree returned owns its nodes.
AccessibleNode BuildAccessibleTree(const AccessibleScene& scene) {
  const ScreenInfo& screen = scene.View->Resources.Screen;
  AccessibleNode window = Box("window", AccessibleRole::Frame, scene.Title, {0, 0, scene.WindowWidth, scene.WindowHeight});
  bool panelFocused = false;

  const LayoutRect display = Moved(scene.View->Resources.Layout.DisplayRect, scene.PictureLeft, scene.PictureTop);
  AccessibleNode shown = Box("display", AccessibleRole::StatusBar, "Display", display);
  shown.Text = SpokenDisplay(*scene.State);
  shown.Live = true;
  shown.Focusable = true;
  // The display has to stay the first child: the fallback at the end gives the focus to the front
  // of the list.
  window.Children.push_back(std::move(shown));
  window.Children.push_back(Keypad(scene));

  const FocusTarget toggle{FocusArea::PanelToggle, 0};
  // This node exists whether the panel is open or closed. Its name changes with the state while
  // its id stays the same.
  AccessibleNode opener = Box(IdOfTarget(toggle), AccessibleRole::PushButton,
                              scene.Panel->Open ? "Close the panel, key F2" : "Open the panel, key F2",
                              Moved(PanelTabRect(screen.Orientation, screen.ScaleFactor), scene.PictureLeft, scene.PictureTop));
  opener.Action = ActionOfTarget(toggle);
  opener.Focusable = true;
  opener.Focused = scene.Focus.On && scene.Focus.At == toggle;
  window.Children.push_back(std::move(opener));

  if (scene.Panel->Open) window.Children.push_back(PanelNode(scene, panelFocused));

  // With no ring on anything, the display holds the focus: what it says is what matters.
  if (!panelFocused && !HasFocus(window)) window.Children.front().Focused = true;
  return window;
}
