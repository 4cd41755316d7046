// The accessible objects on ATK, GLib's type system and the AT-SPI bridge, all opened with
// dlopen when assistive technology is on. We are the toolkit here: ATK's utility class is
// told our root, and the bridge's listeners are hooked to our objects' signals, as a GUI
// toolkit does for its widgets.
#include "platform/accessibility.h"

#define ATK_DISABLE_DEPRECATION_WARNINGS
#define GLIB_DISABLE_DEPRECATION_WARNINGS
#include <atk/atk.h>
#include <glib-object.h>
#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/loaded_library.h"

// The bridge has two functions; its development package brings D-Bus's and AT-SPI's with
// it, so they are declared here.
extern "C" {
// Both are declared only so that the function list below can take their types. The calls go
// through the Bridge table, as nothing links against the bridge.
int atk_bridge_adaptor_init(int* argc, char** argv[]);
void atk_bridge_adaptor_cleanup(void);
}

namespace {

// Each list names the functions taken from one library. The same list declares the pointers in
// that library's table and is passed to the binding in StartAccessibility, so a function called
// through a table must be added here first.
#define KALVEX_GLIB_FUNCTIONS(F)                                                                             \
  F(g_main_context_default) F(g_main_context_iteration) F(g_main_context_acquire) F(g_main_context_release) \
  F(g_main_context_prepare) F(g_main_context_query) F(g_strdup) F(g_strndup) F(g_malloc0) F(g_free)           \
  F(g_slist_append)
#define KALVEX_GOBJECT_FUNCTIONS(F)                                                                     \
  F(g_type_register_static) F(g_type_add_interface_static) F(g_type_class_ref) F(g_type_class_peek_parent) \
  F(g_object_new) F(g_object_ref) F(g_object_unref) F(g_signal_emit_by_name) F(g_signal_new)              \
  F(g_signal_lookup) F(g_signal_add_emission_hook) F(g_signal_remove_emission_hook) F(g_type_from_name)
#define KALVEX_ATK_FUNCTIONS(F)                                                                               \
  F(atk_object_get_type) F(atk_util_get_type) F(atk_component_get_type) F(atk_action_get_type)                 \
  F(atk_text_get_type) F(atk_table_get_type) F(atk_object_set_name) F(atk_object_set_description)              \
  F(atk_object_set_role) F(atk_object_set_parent) F(atk_object_notify_state_change) F(atk_state_set_new)       \
  F(atk_state_set_add_state) F(atk_focus_tracker_notify)
#define KALVEX_BRIDGE_FUNCTIONS(F) F(atk_bridge_adaptor_init) F(atk_bridge_adaptor_cleanup)

struct GlibTable {
  KALVEX_GLIB_FUNCTIONS(KALVEX_FUNCTION_POINTER)
  bool Ready = false;
  // Empty when the library was bound. StartAccessibility takes any text here as a failure and
  // hands it to its caller.
  std::string Problem;
} Glib;
struct GobjectTable {
  KALVEX_GOBJECT_FUNCTIONS(KALVEX_FUNCTION_POINTER)
  bool Ready = false;
  std::string Problem;
} Gobject;
// The trailing underscore keeps the name apart from ATK's own AtkTable, the type the table
// functions below receive.
struct AtkTable_ {
  KALVEX_ATK_FUNCTIONS(KALVEX_FUNCTION_POINTER)
  bool Ready = false;
  std::string Problem;
} Atk;
struct BridgeTable {
  KALVEX_BRIDGE_FUNCTIONS(KALVEX_FUNCTION_POINTER)
  bool Ready = false;
  std::string Problem;
} Bridge;

// ---- The objects ----

enum InterfaceBits : unsigned { kAction = 1, kText = 2, kTable = 4, kWindow = 8, kTypeCount = 16 };

struct Element;

// Our GObject: ATK's object and the element it stands for.
struct KxObject {
  // Must stay the first member: GObject's instance layout needs the parent at offset 0, and the
  // casts between AtkObject and KxObject in ElementOf, NewObject and Retire depend on it.
  AtkObject Parent;
  // Not owned. Set by NewObject and turned to Departed by Retire, because a reader's reference can
  // keep the object alive after its element is gone.
  Element* Owner;
};
struct KxObjectClass {
  AtkObjectClass Parent;
};

// Node comes from the reported tree, while Cell and Header are made by their table on demand and
// are not among its Children. Application is the one root above the window.
enum class ElementKind { Node, Cell, Header, Application };

struct Element {
  ElementKind Kind = ElementKind::Node;
  AccessibleNode Node;        // as last reported (Children left empty)
  // One reference, taken in NewObject and given up in Retire. Null means retired, which
  // RefStateSet reports as defunct and DoAction refuses.
  AtkObject* Object = nullptr;
  // Not owned. Null for the application and for Departed; cells and headers point to their table's
  // element and read its data through this.
  Element* Parent = nullptr;
  // In the order reported, and not owned: World::Elements holds the nodes.
  std::vector<Element*> Children;
  // The mark of UpdateAccessibleTree's sweep: cleared on each element before Sync, set for those
  // it meets, and those left unmarked are retired.
  bool Seen = false;
  // A table's cells and headers, made when first asked for.
  std::map<std::pair<int, int>, std::unique_ptr<Element>> Cells;
  // The index is the column. TableColumnHeader fills this from the left without gaps.
  std::vector<std::unique_ptr<Element>> Headers;
  int Row = -1;
  int Column = -1;
};

// What GLib needs to remove an emission hook: the hook's id means something only together with its
// signal.
struct Hook {
  guint Signal;
  gulong Id;
};

struct World {
  bool Started = false;
  // Indexed by InterfaceBits. The four flags add up to at most 15, which fits below kTypeCount,
  // and 0 marks a type not registered yet.
  GType Types[kTypeCount] = {};
  Element Application;
  // Owns the nodes of the whole tree, keyed by their Id, so an Id has to be unique across the tree
  // and not merely among its siblings.
  std::unordered_map<std::string, std::unique_ptr<Element>> Elements;
  Element* Window = nullptr;
  // The window's origin on the screen. Boxes are kept relative to the window, and this is added
  // only when screen coordinates are wanted.
  int ScreenX = 0;
  int ScreenY = 0;
  bool Active = false;
  // The focused node's Id, with "/" and the row added for a table with a focused row, so that a
  // move between two rows counts as a change of focus.
  std::string FocusedId;
  AtkObject* FocusedObject = nullptr;  // a reference held while it has the focus
  // Filled by GrabFocus and DoAction while GLib's sources run, and emptied by
  // TakeAccessibleRequests.
  std::vector<AccessibleRequest> Requests;
  std::map<guint, Hook> Hooks;
  // Starts at 1 because AddGlobalListener returns 0 when it could not hook a signal.
  guint NextHook = 1;
  // May be null. The watcher calls it on its own thread with its mutex held, so it must only
  // signal the event loop: calling RunAccessibilityWork from inside it would wait for that same
  // mutex.
  void (*Wake)() = nullptr;
  std::string Name;
};
// Null until StartAccessibility has bound the four libraries. It then stays for the rest of the
// run, even after StopAccessibility, since AtkUtil's functions and objects held by readers still
// look here.
World* TheWorld = nullptr;

// What an object taken out of the tree answers for, while a reader still holds it: nothing,
// and defunct.
Element Departed;

// Works for AtkObject, AtkComponent, AtkAction, AtkText and AtkTable pointers alike, since a
// GObject interface pointer is the address of the instance itself.
Element* ElementOf(gpointer object) { return reinterpret_cast<KxObject*>(object)->Owner; }

// The view points into the element, so it must not be kept across an Update. Nodes answer with
// their Text, the other kinds with their Name.
std::string_view TextOf(const Element& e) {
  switch (e.Kind) {
    case ElementKind::Node:
      return e.Node.Text;
    default:
      return e.Node.Name;
  }
}

// Characters (not bytes) of a UTF-8 text, and the byte where character `index` starts.
int CharacterCount(std::string_view text) {
  int count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the others counts characters: "é"
  // is C3 A9, and only C3 is counted.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}
// For "aéb" (61 C3 A9 62) and index 2, 61 and C3 raise seen to 2, A9 is skipped, and the answer is
// byte 3. An index at or past the end gives the text's size, which makes an empty range there.
size_t ByteOfCharacter(std::string_view text, int index) {
  if (index <= 0) return 0;
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == index) return i;
      ++seen;
    }
  }
  return text.size();
}
gchar* CopyRange(std::string_view text, int start, int end) {
  const int count = CharacterCount(text);
  // ATK passes -1 for "to the end". The clamps bring the rest into range in this order: with 5
  // characters, 7 to 9 becomes 7 to 5 and then 5 to 5, an empty string.
  if (end < 0 || end > count) end = count;
  if (start < 0) start = 0;
  if (start > end) start = end;
  const size_t from = ByteOfCharacter(text, start);
  const size_t to = ByteOfCharacter(text, end);
  // Allocated by GLib, as ATK's callers expect: whoever receives it frees it with g_free.
  return Glib.g_strndup(text.data() + from, to - from);
}

AtkRole RoleOf(const Element& e) {
  switch (e.Kind) {
    case ElementKind::Application:
      return ATK_ROLE_APPLICATION;
    case ElementKind::Cell:
      return ATK_ROLE_TABLE_CELL;
    case ElementKind::Header:
      return ATK_ROLE_COLUMN_HEADER;
    case ElementKind::Node:
      break;
  }
  switch (e.Node.Role) {
    case AccessibleRole::Frame: return ATK_ROLE_FRAME;
    case AccessibleRole::StatusBar: return ATK_ROLE_STATUSBAR;
    case AccessibleRole::Panel: return ATK_ROLE_PANEL;
    case AccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::PageTabList: return ATK_ROLE_PAGE_TAB_LIST;
    case AccessibleRole::PageTab: return ATK_ROLE_PAGE_TAB;
    case AccessibleRole::Table: return ATK_ROLE_TABLE;
    case AccessibleRole::Label: return ATK_ROLE_LABEL;
    case AccessibleRole::Entry: return ATK_ROLE_ENTRY;
    case AccessibleRole::Chart: return ATK_ROLE_CHART;
  }
  return ATK_ROLE_UNKNOWN;
}

// The result is both the set of ATK interfaces and the index of the GObject type: a label without
// an action gives 2, a button with one gives 1. As a GObject's type is fixed when it is made, Sync
// replaces an element whose bits change.
unsigned InterfacesOf(const AccessibleNode& node) {
  unsigned bits = 0;
  if (node.Action >= 0) bits |= kAction;
  if (node.Role == AccessibleRole::StatusBar || node.Role == AccessibleRole::Label || node.Role == AccessibleRole::Entry) {
    bits |= kText;
  }
  if (node.Role == AccessibleRole::Table) bits |= kTable;
  if (node.Role == AccessibleRole::Frame) bits |= kWindow;
  return bits;
}

// ---- AtkObject ----

gint GetNChildren(AtkObject* object) {
  const Element* e = ElementOf(object);
  // A table answers from its data alone: 3 rows of 4 columns are 12 children, and no cell object
  // is made just to count them.
  if (e->Kind == ElementKind::Node && e->Node.Role == AccessibleRole::Table) {
    return static_cast<gint>(e->Node.Table.Rows.size() * e->Node.Table.Columns.size());
  }
  return static_cast<gint>(e->Children.size());
}

AtkObject* NewObject(Element* e, unsigned bits);
AtkObject* CellAt(Element* table, int row, int column);

// The caller owns the reference returned, as ATK's ref_child requires, while CellAt only lends its
// pointer.
AtkObject* RefChild(AtkObject* object, gint index) {
  Element* e = ElementOf(object);
  if (e->Kind == ElementKind::Node && e->Node.Role == AccessibleRole::Table) {
    const int columns = static_cast<int>(e->Node.Table.Columns.size());
    // Without columns the division below would be by zero.
    if (columns == 0 || index < 0) return nullptr;
    // Cells are numbered row by row: with 4 columns, index 6 is row 1, column 2. CellAt refuses a
    // row past the end.
    AtkObject* cell = CellAt(e, index / columns, index % columns);
    // The parentheses keep g_object_ref from being expanded as the macro that newer GLib headers
    // define, which would not work on a table member. The other calls to it are written the same
    // way.
    return cell != nullptr ? static_cast<AtkObject*>((Gobject.g_object_ref)(cell)) : nullptr;
  }
  if (index < 0 || index >= static_cast<gint>(e->Children.size())) return nullptr;
  return static_cast<AtkObject*>((Gobject.g_object_ref)(e->Children[index]->Object));
}

gint IndexInParent(AtkObject* object) {
  const Element* e = ElementOf(object);
  if (e->Kind == ElementKind::Cell) {
    // The inverse of RefChild's division: row 1, column 2 of 4 columns gives 6. Cells are not in
    // Children, so searching there would not find them.
    return e->Row * static_cast<gint>(e->Parent->Node.Table.Columns.size()) + e->Column;
  }
  // Headers are not counted among a table's children and so have no index. The missing parent is
  // that of the application, or of Departed for a retired object.
  if (e->Parent == nullptr || e->Kind == ElementKind::Header) return -1;
  for (size_t i = 0; i < e->Parent->Children.size(); ++i) {
    if (e->Parent->Children[i] == e) return static_cast<gint>(i);
  }
  return -1;
}

bool CellShowing(const Element& cell) {
  const AccessibleTableData& t = cell.Parent->Node.Table;
  // With FirstRow 10 and VisibleRows 5, rows 10 to 14 show, and only while the table itself does.
  return cell.Parent->Node.Showing && cell.Row >= t.FirstRow && cell.Row < t.FirstRow + t.VisibleRows;
}

// Builds a new set on each call, which the caller then owns, so the states follow the element's
// present data and nothing has to be kept in step.
AtkStateSet* RefStateSet(AtkObject* object) {
  const Element* e = ElementOf(object);
  AtkStateSet* set = Atk.atk_state_set_new();
  if (e->Object == nullptr) {  // taken out of the tree
    Atk.atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  Atk.atk_state_set_add_state(set, ATK_STATE_ENABLED);
  Atk.atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  bool showing = true;
  switch (e->Kind) {
    case ElementKind::Application:
      break;
    case ElementKind::Cell:
      showing = CellShowing(*e);
      Atk.atk_state_set_add_state(set, ATK_STATE_TRANSIENT);
      Atk.atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
      // The focus of a table is shown on the first cell of its focused row, the same cell that
      // UpdateAccessibleTree names when the focus moves.
      if (e->Parent->Node.Focused && e->Parent->Node.Table.FocusedRow == e->Row && e->Column == 0) {
        Atk.atk_state_set_add_state(set, ATK_STATE_FOCUSED);
      }
      break;
    case ElementKind::Header:
      showing = e->Parent->Node.Showing;
      break;
    case ElementKind::Node:
      showing = e->Node.Showing;
      if (e->Node.Focusable) Atk.atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
      if (e->Node.Focused) Atk.atk_state_set_add_state(set, ATK_STATE_FOCUSED);
      if (e->Node.Role == AccessibleRole::PageTab) {
        Atk.atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        if (e->Node.Selected) Atk.atk_state_set_add_state(set, ATK_STATE_SELECTED);
      }
      if (e->Node.Role == AccessibleRole::Frame) {
        Atk.atk_state_set_add_state(set, ATK_STATE_RESIZABLE);
        // The window's active state is kept in the World, not in its node, so UpdateAccessibleTree
        // must store it before it reports the change.
        if (TheWorld->Active) Atk.atk_state_set_add_state(set, ATK_STATE_ACTIVE);
      }
      if (e->Node.Role == AccessibleRole::StatusBar || e->Node.Role == AccessibleRole::Label) {
        Atk.atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
      }
      if (e->Node.Role == AccessibleRole::Entry) {
        Atk.atk_state_set_add_state(set, ATK_STATE_EDITABLE);
        Atk.atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
      }
      break;
  }
  // Both states come from the one flag: an element scrolled out of view or on a hidden page has
  // neither.
  if (showing) {
    Atk.atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    Atk.atk_state_set_add_state(set, ATK_STATE_SHOWING);
  }
  return set;
}

// The entry and both strings come from GLib's allocator because the receiver frees the whole set
// with GLib. The list's head is returned, as appending to an empty list creates it, so callers
// must keep the result.
AtkAttributeSet* AddAttribute(AtkAttributeSet* set, const char* name, const char* value) {
  auto* attribute = static_cast<AtkAttribute*>(Glib.g_malloc0(sizeof(AtkAttribute)));
  attribute->name = Glib.g_strdup(name);
  attribute->value = Glib.g_strdup(value);
  return Glib.g_slist_append(set, attribute);
}

AtkAttributeSet* GetAttributes(AtkObject* object) {
  const Element* e = ElementOf(object);
  AtkAttributeSet* set = nullptr;
  set = AddAttribute(set, "toolkit", "Kalvex SE");
  if (e->Kind == ElementKind::Node && e->Node.Live) {
    // A live region, as web pages mark theirs: its changes are spoken where the reader is.
    set = AddAttribute(set, "live", "polite");
    // The container attributes repeat the region's own settings on the element itself, so a reader
    // that looks at either form finds them.
    set = AddAttribute(set, "container-live", "polite");
    set = AddAttribute(set, "atomic", "true");
    set = AddAttribute(set, "container-atomic", "true");
  }
  return set;
}

// ---- AtkComponent ----

struct Box {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// Boxes are relative to the window. A box of zeros means that the element has no place there: the
// application, a cell scrolled out of view, or a column with no position yet.
Box BoxOf(const Element& e) {
  switch (e.Kind) {
    case ElementKind::Application:
      return {};
    case ElementKind::Node:
      return {e.Node.X, e.Node.Y, e.Node.Width, e.Node.Height};
    case ElementKind::Header: {
      const AccessibleTableData& t = e.Parent->Node.Table;
      if (e.Column >= static_cast<int>(t.ColumnX.size())) return {};
      // The header line takes the one row height directly above the first row: with RowsTop 60 and
      // RowHeight 20 it starts at 40.
      return {t.ColumnX[e.Column], t.RowsTop - t.RowHeight, t.ColumnWidth[e.Column], t.RowHeight};
    }
    case ElementKind::Cell: {
      const AccessibleTableData& t = e.Parent->Node.Table;
      if (!CellShowing(e) || e.Column >= static_cast<int>(t.ColumnX.size())) return {};
      // Rows are placed from the first visible one: row 12 with FirstRow 10, RowsTop 60 and
      // RowHeight 20 lies at 60 + 2 * 20 = 100.
      return {t.ColumnX[e.Column], t.RowsTop + (e.Row - t.FirstRow) * t.RowHeight, t.ColumnWidth[e.Column], t.RowHeight};
    }
  }
  return {};
}

// ATK allows null for results the caller does not want. Coordinate types other than ATK_XY_SCREEN
// get the window-relative position: a box at 30 in a window at 200 answers 230 for the screen and
// 30 otherwise.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  const Box box = BoxOf(*ElementOf(component));
  const bool onScreen = coords == ATK_XY_SCREEN;
  if (x != nullptr) *x = box.X + (onScreen ? TheWorld->ScreenX : 0);
  if (y != nullptr) *y = box.Y + (onScreen ? TheWorld->ScreenY : 0);
  if (width != nullptr) *width = box.Width;
  if (height != nullptr) *height = box.Height;
}

gboolean GrabFocus(AtkComponent* component) {
  const Element* e = ElementOf(component);
  if (e->Kind != ElementKind::Node || !e->Node.Focusable) return FALSE;
  // The focus is not moved here. The request waits for the UI to take it, and readers learn of the
  // move from the next UpdateAccessibleTree, so TRUE means only that the request was accepted.
  TheWorld->Requests.push_back({.What = AccessibleRequest::Kind::Focus, .Action = -1, .Id = e->Node.Id});
  if (TheWorld->Wake != nullptr) TheWorld->Wake();
  return TRUE;
}

AtkLayer GetLayer(AtkComponent*) { return ATK_LAYER_WIDGET; }

// GObject calls this when it sets up the interface for a class. Functions not set here keep what
// ATK's interface has by default.
void ComponentInit(gpointer iface, gpointer) {
  auto* c = static_cast<AtkComponentIface*>(iface);
  c->get_extents = GetExtents;
  c->grab_focus = GrabFocus;
  c->get_layer = GetLayer;
}

// ---- AtkAction ----

gboolean DoAction(AtkAction* action, gint index) {
  const Element* e = ElementOf(action);
  // There is a single action, number 0. The test of Object turns away an object a reader still
  // holds after its element was retired.
  if (index != 0 || e->Object == nullptr || e->Node.Action < 0) return FALSE;
  // Run on the next turn of the event loop, as a click is: the reader's call returns first.
  TheWorld->Requests.push_back({.What = AccessibleRequest::Kind::Press, .Action = e->Node.Action, .Id = {}});
  if (TheWorld->Wake != nullptr) TheWorld->Wake();
  return TRUE;
}
// The same test as in InterfacesOf, made on the present node: an action below 0 means none.
gint GetNActions(AtkAction* action) { return ElementOf(action)->Node.Action >= 0 ? 1 : 0; }
const gchar* ActionName(AtkAction*, gint index) { return index == 0 ? "press" : nullptr; }
const gchar* ActionDescription(AtkAction* action, gint index) {
  if (index != 0) return nullptr;
  return ElementOf(action)->Node.Role == AccessibleRole::PageTab ? "Show this page" : "Press";
}

void ActionInit(gpointer iface, gpointer) {
  auto* a = static_cast<AtkActionIface*>(iface);
  a->do_action = DoAction;
  a->get_n_actions = GetNActions;
  a->get_name = ActionName;
  // Names are not translated, so the localized name is the plain one.
  a->get_localized_name = ActionName;
  a->get_description = ActionDescription;
}

// ---- AtkText ----

gchar* GetText(AtkText* text, gint start, gint end) { return CopyRange(TextOf(*ElementOf(text)), start, end); }
gint GetCharacterCount(AtkText* text) { return CharacterCount(TextOf(*ElementOf(text))); }
gint GetCaretOffset(AtkText* text) {
  const Element* e = ElementOf(text);
  // No caret position is kept: an entry's caret counts as standing after its last character, so
  // "12.5" gives 4. Other texts have none and answer 0.
  return e->Node.Role == AccessibleRole::Entry ? CharacterCount(e->Node.Text) : 0;
}
gunichar GetCharacterAtOffset(AtkText* text, gint offset) {
  // An offset at or past the end yields an empty copy, whose terminating zero is then decoded as
  // 0, ATK's answer for no character.
  gchar* one = CopyRange(TextOf(*ElementOf(text)), offset, offset + 1);
  // Decode the one character's UTF-8.
  const auto* b = reinterpret_cast<const unsigned char*>(one);
  gunichar c = 0;
  if (b[0] < 0x80) {
    c = b[0];
  } else if (b[0] >= 0xC0 && b[0] < 0xE0) {
    // The lead byte gives the high bits and each continuation byte six more: "é", C3 A9, is 3 << 6
    // | 0x29 = 0xE9, and the three bytes E2 82 AC of "€" give 0x20AC in the next branch.
    c = ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
  } else if (b[0] >= 0xE0 && b[0] < 0xF0) {
    c = ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
  } else if (b[0] >= 0xF0) {
    c = ((b[0] & 0x07u) << 18) | ((b[1] & 0x3Fu) << 12) | ((b[2] & 0x3Fu) << 6) | (b[3] & 0x3Fu);
  }
  // The copy was needed only for decoding and is ours to free; the caller gets a number.
  Glib.g_free(one);
  return c;
}
// The display is one line: a character at a time, or the whole line for anything larger.
gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
  const std::string_view whole = TextOf(*ElementOf(text));
  const int count = CharacterCount(whole);
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
    *start = std::min(std::max(offset, 0), count);
    *end = std::min(*start + 1, count);
  } else {
    *start = 0;
    *end = count;
  }
  // start and end are set before the copy and tell the reader the range it got. For single
  // characters the offset is clamped: offset 9 in a text of 5 gives 5 to 5 and an empty string.
  return CopyRange(whole, *start, *end);
}
gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  // The older ATK call, with boundaries in place of granularities, is answered by the newer one.
  // Word, sentence and line boundaries all become the whole line.
  return GetStringAtOffset(text, offset,
                           boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR : ATK_TEXT_GRANULARITY_LINE,
                           start, end);
}

void TextInit(gpointer iface, gpointer) {
  auto* t = static_cast<AtkTextIface*>(iface);
  t->get_text = GetText;
  t->get_character_count = GetCharacterCount;
  t->get_caret_offset = GetCaretOffset;
  t->get_character_at_offset = GetCharacterAtOffset;
  t->get_string_at_offset = GetStringAtOffset;
  t->get_text_at_offset = GetTextAtOffset;
}

// ---- AtkTable ----

const AccessibleTableData& TableOf(AtkTable* table) { return ElementOf(table)->Node.Table; }
gint TableColumns(AtkTable* table) { return static_cast<gint>(TableOf(table).Columns.size()); }
gint TableRows(AtkTable* table) { return static_cast<gint>(TableOf(table).Rows.size()); }
AtkObject* TableRefAt(AtkTable* table, gint row, gint column) {
  AtkObject* cell = CellAt(ElementOf(table), row, column);
  return cell != nullptr ? static_cast<AtkObject*>((Gobject.g_object_ref)(cell)) : nullptr;
}
gint TableIndexAt(AtkTable* table, gint row, gint column) {
  // Unlike the two inverse functions below, this has both limits at hand, so a position outside
  // the table gets -1 and not the index of some other cell.
  if (row < 0 || column < 0 || row >= TableRows(table) || column >= TableColumns(table)) return -1;
  return row * TableColumns(table) + column;
}
gint TableColumnAt(AtkTable* table, gint index) {
  const gint columns = TableColumns(table);
  // Checking the column count first avoids a remainder by zero for a table with no columns.
  return columns > 0 && index >= 0 ? index % columns : -1;
}
gint TableRowAt(AtkTable* table, gint index) {
  const gint columns = TableColumns(table);
  return columns > 0 && index >= 0 ? index / columns : -1;
}
// No cell spans several rows or columns, and one function serves both extents.
gint TableExtent(AtkTable*, gint, gint) { return 1; }
const gchar* TableColumnDescription(AtkTable* table, gint column) {
  const AccessibleTableData& t = TableOf(table);
  // Points into the element's own copy of the table, so the string is good only until the table is
  // next updated or retired.
  return column >= 0 && column < static_cast<gint>(t.Columns.size()) ? t.Columns[column].c_str() : nullptr;
}
AtkObject* TableColumnHeader(AtkTable* table, gint column) {
  Element* e = ElementOf(table);
  if (column < 0 || column >= static_cast<gint>(e->Node.Table.Columns.size())) return nullptr;
  // Makes the headers up to the one asked for, so that a header's place in the vector is its
  // column: a first request for column 2 makes 0, 1 and 2.
  while (static_cast<gint>(e->Headers.size()) <= column) {
    auto header = std::make_unique<Element>();
    header->Kind = ElementKind::Header;
    header->Parent = e;
    header->Column = static_cast<int>(e->Headers.size());
    header->Node.Name = e->Node.Table.Columns[header->Column];
    NewObject(header.get(), 0);
    e->Headers.push_back(std::move(header));
  }
  return e->Headers[column]->Object;  // not a new reference, as ATK's own tables do
}

void TableInit(gpointer iface, gpointer) {
  auto* t = static_cast<AtkTableIface*>(iface);
  t->ref_at = TableRefAt;
  t->get_index_at = TableIndexAt;
  t->get_column_at_index = TableColumnAt;
  t->get_row_at_index = TableRowAt;
  t->get_n_columns = TableColumns;
  t->get_n_rows = TableRows;
  t->get_column_extent_at = TableExtent;
  t->get_row_extent_at = TableExtent;
  t->get_column_description = TableColumnDescription;
  t->get_column_header = TableColumnHeader;
}

// ---- Types ----

gpointer ParentClass = nullptr;

// Runs once for each registered type, when its class is first created, and data holds the
// interface bits given in TypeFor. The functions set here override AtkObject's own; names, roles
// and descriptions stay with ATK's implementation.
void ClassInit(gpointer klass, gpointer data) {
  auto* c = static_cast<AtkObjectClass*>(klass);
  if (ParentClass == nullptr) ParentClass = Gobject.g_type_class_peek_parent(klass);
  c->get_n_children = GetNChildren;
  c->ref_child = RefChild;
  c->get_index_in_parent = IndexInParent;
  c->ref_state_set = RefStateSet;
  c->get_attributes = GetAttributes;
  const unsigned bits = static_cast<unsigned>(reinterpret_cast<uintptr_t>(data));
  if ((bits & kWindow) != 0) {
    // What a toolkit's window reports; the bridge's window listeners hook these.
    const GType type = TheWorld->Types[bits];
    for (const char* signal : {"create", "destroy", "activate", "deactivate", "minimize", "maximize", "restore"}) {
      // The signals carry no arguments and return nothing. Creating them in the class initializer
      // registers them once per type, before an object of that type can emit them.
      Gobject.g_signal_new(signal, type, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
    }
  }
}

GType TypeFor(unsigned bits) {
  // A reference into the World's table, so the assignment below also caches the type. ClassInit
  // reads that entry, which works because GObject creates the class only later, at the first
  // object or class reference.
  GType& type = TheWorld->Types[bits];
  if (type != 0) return type;
  const GTypeInfo info = {sizeof(KxObjectClass), nullptr, nullptr, ClassInit, nullptr,
                          reinterpret_cast<gconstpointer>(static_cast<uintptr_t>(bits)), sizeof(KxObject), 0,
                          nullptr, nullptr};
  // GObject type names are unique in the process, so the bits are part of the name: action, text
  // and table together give KalvexAccessible7.
  const std::string name = "KalvexAccessible" + std::to_string(bits);
  // A static type cannot be unregistered again, hence the cache: a second registration under this
  // name would fail.
  type = Gobject.g_type_register_static(Atk.atk_object_get_type(), name.c_str(), &info, GTypeFlags(0));
  // Added to every type, whatever its bits, so cells and headers, made with 0, can still report
  // their place.
  const GInterfaceInfo component = {ComponentInit, nullptr, nullptr};
  Gobject.g_type_add_interface_static(type, Atk.atk_component_get_type(), &component);
  if ((bits & kAction) != 0) {
    const GInterfaceInfo action = {ActionInit, nullptr, nullptr};
    Gobject.g_type_add_interface_static(type, Atk.atk_action_get_type(), &action);
  }
  if ((bits & kText) != 0) {
    const GInterfaceInfo text = {TextInit, nullptr, nullptr};
    Gobject.g_type_add_interface_static(type, Atk.atk_text_get_type(), &text);
  }
  if ((bits & kTable) != 0) {
    const GInterfaceInfo table = {TableInit, nullptr, nullptr};
    Gobject.g_type_add_interface_static(type, Atk.atk_table_get_type(), &table);
  }
  return type;
}

// Makes the object for an element and stores the one reference the element owns. The parent's
// object must exist already, which is why Sync makes a node before it goes on to its children.
AtkObject* NewObject(Element* e, unsigned bits) {
  auto* object = static_cast<KxObject*>(Gobject.g_object_new(TypeFor(bits), nullptr));
  // Set before the ATK calls below: they can emit signals, and a listener that then asks the
  // object anything arrives at Owner through ElementOf.
  object->Owner = e;
  e->Object = &object->Parent;
  Atk.atk_object_set_role(e->Object, RoleOf(*e));
  if (!e->Node.Name.empty()) Atk.atk_object_set_name(e->Object, e->Node.Name.c_str());
  if (!e->Node.Description.empty()) Atk.atk_object_set_description(e->Object, e->Node.Description.c_str());
  if (e->Parent != nullptr) Atk.atk_object_set_parent(e->Object, e->Parent->Object);
  return e->Object;
}

// Makes a cell when it is first asked for, so a long table costs nothing until a reader walks it.
// The pointer is lent: RefChild and TableRefAt add the reference they hand out.
AtkObject* CellAt(Element* table, int row, int column) {
  const AccessibleTableData& t = table->Node.Table;
  if (row < 0 || column < 0 || row >= static_cast<int>(t.Rows.size()) || column >= static_cast<int>(t.Columns.size())) {
    return nullptr;
  }
  // The range check comes first because this lookup inserts an empty entry for a new position.
  std::unique_ptr<Element>& cell = table->Cells[{row, column}];
  if (!cell) {
    cell = std::make_unique<Element>();
    cell->Kind = ElementKind::Cell;
    cell->Parent = table;
    cell->Row = row;
    cell->Column = column;
    // Rows are indexed by column without a check, so each reported row must have at least as many
    // texts as there are columns.
    cell->Node.Name = t.Rows[row][column];
    NewObject(cell.get(), 0);
  }
  return cell->Object;
}

// An object leaves the tree: readers holding it see it defunct.
void Retire(Element& e) {
  AtkObject* object = e.Object;
  // Already retired, so a second call does nothing.
  if (object == nullptr) return;
  // The cells and headers go first, while the table's element they read through Parent is still
  // whole.
  for (auto& [at, cell] : e.Cells) Retire(*cell);
  for (auto& header : e.Headers) Retire(*header);
  // Cleared before the signal, so that a listener asking for the states while it runs gets the
  // defunct set from RefStateSet.
  e.Object = nullptr;
  Atk.atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  // The caller may free the element right after this, so a reader's surviving reference must not
  // lead to it. Departed outlives them all, and being a Node without a parent it keeps the cell
  // and header branches from being taken.
  reinterpret_cast<KxObject*>(object)->Owner = &Departed;
  // Drops only the element's own reference; the object itself goes when the last reader lets go of
  // it.
  Gobject.g_object_unref(object);
}

// ---- The AtkUtil of our toolkit ----

AtkObject* GetRoot() { return TheWorld != nullptr ? TheWorld->Application.Object : nullptr; }
const gchar* ToolkitName() { return "Kalvex SE"; }
const gchar* ToolkitVersion() { return "1"; }

// "Gtk:AtkObject:state-change" hooks the signal on ATK's type (and so on ours); "window:
// activate" the signal of our window's type.
guint AddGlobalListener(GSignalEmissionHook listener, const gchar* eventType) {
  const std::string event = eventType;
  std::vector<std::string> parts;
  // Splits at the colons: "window:activate" gives two parts and "Gtk:AtkObject:state-change"
  // three. Any other shape leaves type at 0 and is refused with 0.
  for (size_t from = 0;;) {
    const size_t colon = event.find(':', from);
    parts.push_back(event.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  GType type = 0;
  std::string signal;
  if (parts.size() == 2 && parts[0] == "window") {
    // The window signals belong to the type with the window bit alone, so a frame must have
    // exactly these bits for its signals to reach the hooks.
    type = TypeFor(kWindow);
    signal = parts[1];
  } else if (parts.size() == 3) {
    // Finds only types already registered, and the lookup below only signals whose class exists.
    // StartAccessibility therefore creates the classes before the bridge starts.
    type = Gobject.g_type_from_name(parts[1].c_str());
    signal = parts[2];
  }
  if (type == 0 || signal.empty()) return 0;
  guint id = Gobject.g_signal_lookup(signal.c_str(), type);
  if (id == 0) return 0;
  const gulong hook = Gobject.g_signal_add_emission_hook(id, 0, listener, nullptr, nullptr);
  // ATK's callers get one number of our own, behind which the World keeps the pair that GLib needs
  // for the removal.
  const guint ours = TheWorld->NextHook++;
  TheWorld->Hooks[ours] = {id, hook};
  return ours;
}

void RemoveGlobalListener(guint id) {
  auto it = TheWorld->Hooks.find(id);
  // Ids that were never given out, 0 among them, or that were removed before are ignored.
  if (it == TheWorld->Hooks.end()) return;
  Gobject.g_signal_remove_emission_hook(it->second.Signal, it->second.Id);
  TheWorld->Hooks.erase(it);
}

// ---- Changes reported ----

void ReplaceText(Element& e, const std::string& text) {
  if (e.Node.Text == text) return;
  // The new text is stored before either signal, so a listener that reads the text back gets the
  // new one, while the old one lives on here for the removal's argument.
  const std::string old = std::move(e.Node.Text);
  e.Node.Text = text;
  if ((InterfacesOf(e.Node) & kText) == 0) return;
  if (!old.empty()) {
    // The change is reported as a whole replacement, with lengths in characters: from "12" to
    // "123" is a removal of "12" at 0 with length 2 and an insertion of "123" at 0 with length 3.
    Gobject.g_signal_emit_by_name(e.Object, "text-remove", 0, CharacterCount(old), old.c_str());
  }
  if (!text.empty()) {
    Gobject.g_signal_emit_by_name(e.Object, "text-insert", 0, CharacterCount(text), text.c_str());
  }
}

void UpdateTable(Element& e, const AccessibleTableData& table) {
  // A reference to the stored table, not a copy: what depends on the old state, such as the row
  // counts and the scroll test, has to be computed before the assignment.
  AccessibleTableData& old = e.Node.Table;
  const bool columnsChanged = old.Columns != table.Columns;
  const int oldRows = static_cast<int>(old.Rows.size());
  const int newRows = static_cast<int>(table.Rows.size());
  // With other columns the old positions mean nothing, so cells and headers are dropped and made
  // anew on demand. They are retired before clear() frees them.
  if (columnsChanged) {
    for (auto& [at, cell] : e.Cells) Retire(*cell);
    e.Cells.clear();
    for (auto& header : e.Headers) Retire(*header);
    e.Headers.clear();
    // Stored before the signal, so that a listener counting rows and columns already sees the new
    // table.
    old = table;
    Gobject.g_signal_emit_by_name(e.Object, "model-changed");
    return;
  }
  // Cells a reader holds follow their text; rows past the end leave.
  for (auto it = e.Cells.begin(); it != e.Cells.end();) {
    Element& cell = *it->second;
    // Must come before the text is fetched below, which would otherwise index past the last row.
    if (cell.Row >= newRows) {
      Retire(cell);
      it = e.Cells.erase(it);
      continue;
    }
    const std::string& text = table.Rows[cell.Row][cell.Column];
    // Compared first, so that only cells whose text differs are renamed. Cells are matched by
    // position, so a row put in at the top shows up as new texts in the rows below it.
    if (cell.Node.Name != text) {
      cell.Node.Name = text;
      Atk.atk_object_set_name(cell.Object, text.c_str());
    }
    ++it;
  }
  const bool scrolled = old.FirstRow != table.FirstRow || old.VisibleRows != table.VisibleRows;
  old = table;
  // Only the count is compared, so growth is reported at the end: from 5 rows to 8 says 3 rows
  // inserted at 5, and from 8 back to 5 says 3 rows deleted at 5.
  if (newRows > oldRows) Gobject.g_signal_emit_by_name(e.Object, "row-inserted", oldRows, newRows - oldRows);
  if (newRows < oldRows) Gobject.g_signal_emit_by_name(e.Object, "row-deleted", newRows, oldRows - newRows);
  if (scrolled) Gobject.g_signal_emit_by_name(e.Object, "visible-data-changed");
}

// Brings a kept element up to date, storing each value before it is reported. Role and interfaces
// are the same on both sides, as Sync replaces the element otherwise.
void Update(Element& e, const AccessibleNode& node) {
  if (e.Node.Name != node.Name) {
    e.Node.Name = node.Name;
    Atk.atk_object_set_name(e.Object, node.Name.c_str());
  }
  if (e.Node.Description != node.Description) {
    e.Node.Description = node.Description;
    Atk.atk_object_set_description(e.Object, node.Description.c_str());
  }
  ReplaceText(e, node.Text);
  struct Flag {
    bool AccessibleNode::*Field;
    AtkStateType State;
  };
  // These two flags are reported one element at a time, since each stands for itself.
  for (const Flag& flag : {Flag{&AccessibleNode::Selected, ATK_STATE_SELECTED},
                           Flag{&AccessibleNode::Showing, ATK_STATE_SHOWING}}) {
    if (e.Node.*flag.Field != node.*flag.Field) {
      e.Node.*flag.Field = node.*flag.Field;
      Atk.atk_object_notify_state_change(e.Object, flag.State, node.*flag.Field);
    }
  }
  e.Node.Focusable = node.Focusable;
  // Stored without a signal: UpdateAccessibleTree reports the focus once for the whole tree, the
  // loss before the gain.
  e.Node.Focused = node.Focused;
  e.Node.Live = node.Live;
  e.Node.Action = node.Action;
  // Has to be worked out before the four values are overwritten.
  const bool moved = e.Node.X != node.X || e.Node.Y != node.Y || e.Node.Width != node.Width || e.Node.Height != node.Height;
  e.Node.X = node.X;
  e.Node.Y = node.Y;
  e.Node.Width = node.Width;
  e.Node.Height = node.Height;
  if (moved) {
    // The signal carries screen coordinates, unlike the node's own, so the window's origin is
    // added.
    AtkRectangle box{node.X + TheWorld->ScreenX, node.Y + TheWorld->ScreenY, node.Width, node.Height};
    Gobject.g_signal_emit_by_name(e.Object, "bounds-changed", &box);
  }
  if (node.Role == AccessibleRole::Table) UpdateTable(e, node.Table);
}

// Matches the reported nodes to the elements by Id, level by level, and returns the focused
// element found in this part of the tree, or null.
Element* Sync(Element& parent, const std::vector<AccessibleNode>& nodes) {
  std::vector<Element*> children;
  Element* focused = nullptr;
  for (const AccessibleNode& node : nodes) {
    // Stays valid through the recursion below, which may add elements: an unordered_map keeps
    // references to its values when it grows.
    std::unique_ptr<Element>& slot = TheWorld->Elements[node.Id];
    // A node whose kind changed is a new object: readers cache an object's role.
    if (slot && (slot->Node.Role != node.Role || InterfacesOf(slot->Node) != InterfacesOf(node))) {
      Retire(*slot);
      slot.reset();
    }
    const bool fresh = !slot;
    if (fresh) {
      slot = std::make_unique<Element>();
      slot->Node = node;
      // The nested nodes become elements of their own in the recursion, so a second copy here
      // would only go stale.
      slot->Node.Children.clear();
      slot->Parent = &parent;
      NewObject(slot.get(), InterfacesOf(node));
    } else {
      Update(*slot, node);
    }
    slot->Seen = true;
    children.push_back(slot.get());
    if (node.Focused) focused = slot.get();
    // A focused node further down wins over its parent, so the innermost one is returned.
    if (Element* inner = Sync(*slot, node.Children); inner != nullptr) focused = inner;
  }
  // Children that left, then those that came, as a toolkit reports them.
  const std::vector<Element*> before = parent.Children;
  // The new list is in place before the signals, so a listener asking for the children or their
  // count sees the tree as it now is.
  parent.Children = children;
  for (size_t i = 0; i < before.size(); ++i) {
    bool kept = false;
    for (Element* child : children) kept = kept || child == before[i];
    if (!kept && before[i]->Object != nullptr) {
      Gobject.g_signal_emit_by_name(parent.Object, "children-changed::remove", static_cast<guint>(i), before[i]->Object);
    }
  }
  for (size_t i = 0; i < children.size(); ++i) {
    bool had = false;
    for (Element* child : before) had = had || child == children[i];
    if (!had) {
      Gobject.g_signal_emit_by_name(parent.Object, "children-changed::add", static_cast<guint>(i), children[i]->Object);
    }
  }
  return focused;
}

// ---- The bus's sockets, watched on a thread of their own ----

class Watcher {
 public:
  // Joins the thread, as destroying a std::thread that is still joinable ends the program.
  ~Watcher() { Stop(); }
  bool Start() {
    // The pipe is how another thread ends a poll that may have no timeout; without it the thread
    // could not be stopped, so it is not started.
    if (pipe(interrupt_) != 0) return false;
    thread_ = std::thread([this] { Run(); });
    return true;
  }
  void Stop() {
    // Not started, or stopped before: the destructor after an explicit Stop ends here.
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    // The thread may be waiting on the condition or sitting in poll, and each needs its own
    // wake-up: this one for the condition, the pipe for the poll.
    changed_.notify_all();
    Interrupt();
    // The pipe is closed only after the join, since the thread polls and reads it until then.
    thread_.join();
    close(interrupt_[0]);
    close(interrupt_[1]);
  }
  // The UI thread takes the sockets back before it runs GLib's sources ...
  void Pause() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Not armed means that the thread is not polling, so there is nothing to wait for.
    if (!armed_) return;
    Interrupt();
    // Returns once the thread has left poll. Waiting releases the mutex, which the thread needs to
    // clear armed_.
    changed_.wait(lock, [this] { return !armed_; });
  }
  // ... and hands them over again, with the time until GLib's next timeout.
  void Watch(std::vector<pollfd> fds, int timeoutMs) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      fds_ = std::move(fds);
      timeout_ = timeoutMs;
      armed_ = true;
    }
    changed_.notify_all();
  }

 private:
  void Interrupt() {
    const char byte = 1;
    // The byte stays in the pipe until it is read, so a poll that starts just after this still
    // returns at once.
    [[maybe_unused]] const ssize_t written = write(interrupt_[1], &byte, 1);
  }
  // One round per Watch: wait until armed, poll without the lock, disarm, and wake the UI thread
  // if a socket or the timeout ended the poll.
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return armed_ || quit_; });
      if (quit_) return;
      // A copy, as the poll runs without the mutex. The pipe goes in last, which is how fds.back()
      // finds it afterwards.
      std::vector<pollfd> fds = fds_;
      fds.push_back({interrupt_[0], POLLIN, 0});
      const int timeout = timeout_;
      // Pause and Stop need the mutex to interrupt the poll, so it cannot be held here.
      lock.unlock();
      poll(fds.data(), fds.size(), timeout);
      const bool interrupted = (fds.back().revents & POLLIN) != 0;
      if (interrupted) {
        char drain[16];
        [[maybe_unused]] const ssize_t got = read(interrupt_[0], drain, sizeof drain);
      }
      lock.lock();
      // Disarmed after each poll until the UI thread calls Watch again. Otherwise a socket with
      // unread data would end poll after poll and wake the UI thread without pause.
      armed_ = false;
      changed_.notify_all();
      // Only a socket or a timeout wakes the UI thread; a pause asked for it itself.
      if (!interrupted && !quit_ && TheWorld != nullptr && TheWorld->Wake != nullptr) TheWorld->Wake();
    }
  }

  std::thread thread_;
  std::mutex mutex_;
  // Used in both directions, for arming the thread and for telling Pause that it is done, hence
  // notify_all.
  std::condition_variable changed_;
  std::vector<pollfd> fds_;
  int timeout_ = -1;
  // True from Watch until the thread has finished that poll. Like fds_, timeout_ and quit_, it is
  // guarded by mutex_.
  bool armed_ = false;
  bool quit_ = false;
  // The read end, which the thread polls, then the write end.
  int interrupt_[2] = {-1, -1};
};
Watcher* TheWatcher = nullptr;

// Does the first half of a GLib main-loop turn, finding out what to poll and for how long, and
// leaves the polling itself to the watcher. GLib lets only the context's owner do this, hence the
// acquire.
void WatchAgain() {
  GMainContext* context = Glib.g_main_context_default();
  if (!Glib.g_main_context_acquire(context)) return;
  gint priority = 0;
  Glib.g_main_context_prepare(context, &priority);
  std::vector<GPollFD> polled(8);
  gint timeout = -1;
  gint count = 0;
  // The query returns how many entries it needs, even when they do not fit: with 11 sources and
  // room for 8 the vector grows to 11 and the query is repeated.
  while ((count = Glib.g_main_context_query(context, priority, &timeout, polled.data(), static_cast<gint>(polled.size()))) >
         static_cast<gint>(polled.size())) {
    polled.resize(count);
  }
  Glib.g_main_context_release(context);
  std::vector<pollfd> fds;
  // GLib's event bits are those of poll on Unix, so they carry over unchanged.
  for (gint i = 0; i < count; ++i) fds.push_back({polled[i].fd, static_cast<short>(polled[i].events), 0});
  // When a source is ready already, GLib gives a timeout of 0, so the watcher's poll returns at
  // once and wakes the UI thread for the rest.
  TheWatcher->Watch(std::move(fds), timeout);
}

}  // namespace

bool StartAccessibility(const std::string& name, void (*wake)(), std::string* why) {
  // Once the World exists a further call does not try again: it returns whether accessibility is
  // running and leaves why alone.
  if (TheWorld != nullptr) return TheWorld->Started;
  KALVEX_BIND_LIBRARY(Glib, "libglib-2.0.so.0", "libglib2.0-0", KALVEX_GLIB_FUNCTIONS);
  KALVEX_BIND_LIBRARY(Gobject, "libgobject-2.0.so.0", "libglib2.0-0", KALVEX_GOBJECT_FUNCTIONS);
  KALVEX_BIND_LIBRARY(Atk, "libatk-1.0.so.0", "libatk1.0-0", KALVEX_ATK_FUNCTIONS);
  KALVEX_BIND_LIBRARY(Bridge, "libatk-bridge-2.0.so.0", "libatk-bridge2.0-0", KALVEX_BRIDGE_FUNCTIONS);
  for (const std::string* problem : {&Glib.Problem, &Gobject.Problem, &Atk.Problem, &Bridge.Problem}) {
    if (!problem->empty()) {
      if (why) *why = *problem;
      // Returns before the World is made, so a later call may try the libraries again.
      return false;
    }
  }
  // Needed before the first NewObject, since TypeFor and ClassInit work on the World's table of
  // types.
  TheWorld = new World;
  TheWorld->Wake = wake;
  TheWorld->Name = name;
  // The application object, the root the bridge publishes.
  TheWorld->Application.Kind = ElementKind::Application;
  TheWorld->Application.Node.Name = name;
  NewObject(&TheWorld->Application, 0);
  // The class reference is kept for good, so the functions set on it stay in force. They must be
  // in place before the bridge starts, which asks ATK for the root and adds its listeners through
  // them.
  auto* util = static_cast<AtkUtilClass*>(Gobject.g_type_class_ref(Atk.atk_util_get_type()));
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  util->add_global_event_listener = AddGlobalListener;
  util->remove_global_event_listener = RemoveGlobalListener;
  // Every class made before the bridge hooks its listeners, so that the signals it looks up
  // (ATK's own, its interfaces', our window's) exist.
  Gobject.g_type_class_ref(TypeFor(kWindow));
  // No element needs this mix; one class with all three interfaces is enough to bring their
  // signals into being.
  Gobject.g_type_class_ref(TypeFor(kAction | kText | kTable));
  if (Bridge.atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    if (why) *why = "the accessibility bus could not be reached";
    return false;
  }
  TheWatcher = new Watcher;
  if (!TheWatcher->Start()) {
    if (why) *why = "no pipe for the accessibility bus's watcher";
    return false;
  }
  TheWorld->Started = true;
  WatchAgain();
  return true;
}

bool AccessibilityStarted() { return TheWorld != nullptr && TheWorld->Started; }

// Called with the whole tree each time: clears the marks, lets Sync match the nodes and report
// what differs, sweeps the elements left out, and reports activation and focus last, when the tree
// is settled.
void UpdateAccessibleTree(const AccessibleNode& window, int screenX, int screenY, bool active) {
  if (!AccessibilityStarted()) return;
  World& w = *TheWorld;
  w.ScreenX = screenX;
  w.ScreenY = screenY;
  for (auto& [id, element] : w.Elements) element->Seen = false;
  // A copy, since FocusedId is overwritten before the two are compared.
  std::string previousFocus = w.FocusedId;
  Element* focused = Sync(w.Application, {window});
  // Taken afresh after each Sync, since a window whose role or interfaces changed is a new
  // element.
  w.Window = w.Application.Children.empty() ? nullptr : w.Application.Children.front();
  // Those not seen left the tree (their parents reported it).
  for (auto it = w.Elements.begin(); it != w.Elements.end();) {
    if (!it->second->Seen) {
      Retire(*it->second);
      it = w.Elements.erase(it);
    } else {
      ++it;
    }
  }
  if (w.Window != nullptr && active != w.Active) {
    // Stored first, so that RefStateSet already agrees when the change is reported.
    w.Active = active;
    Atk.atk_object_notify_state_change(w.Window->Object, ATK_STATE_ACTIVE, active);
    // A window's activation has its own signal beside the state change; this is the one that
    // "window:activate" listeners hook.
    Gobject.g_signal_emit_by_name(w.Window->Object, active ? "activate" : "deactivate");
  }
  // The focus, where it moved: the old object loses it, the new one gains it. In a table
  // with a focused row, that row's first cell has it, as in a toolkit's tree views.
  AtkObject* now = focused != nullptr ? focused->Object : nullptr;
  w.FocusedId = focused != nullptr ? focused->Node.Id : std::string();
  if (focused != nullptr && focused->Node.Role == AccessibleRole::Table && focused->Node.Table.FocusedRow >= 0) {
    now = CellAt(focused, focused->Node.Table.FocusedRow, 0);
    // A table with Id "t" and focused row 3 gives "t/3", so going to row 4 is a focus move
    // although the table keeps the focus.
    w.FocusedId += "/" + std::to_string(focused->Node.Table.FocusedRow);
  }
  if (w.FocusedId != previousFocus) {
    if (w.FocusedObject != nullptr) {
      Atk.atk_object_notify_state_change(w.FocusedObject, ATK_STATE_FOCUSED, FALSE);
      // Gives back the reference taken when this object gained the focus. Thanks to it the object
      // could still be told of the loss, even if its element was retired in this same update.
      Gobject.g_object_unref(w.FocusedObject);
      w.FocusedObject = nullptr;
    }
    if (now != nullptr) {
      if (focused->Node.Role == AccessibleRole::Table) {
        // Tells the readers which cell inside the table is now the current one, before that cell
        // reports its own focus.
        Gobject.g_signal_emit_by_name(focused->Object, "active-descendant-changed", now);
      }
      Atk.atk_object_notify_state_change(now, ATK_STATE_FOCUSED, TRUE);
      Atk.atk_focus_tracker_notify(now);
      w.FocusedObject = static_cast<AtkObject*>((Gobject.g_object_ref)(now));
    }
  }
}

void AnnounceAccessibly(const std::string& text) {
  if (!AccessibilityStarted() || TheWorld->Window == nullptr || text.empty()) return;
  // Older ATK libraries lack this signal, and emitting an unknown name would draw a GLib warning,
  // so the announcement is then dropped.
  if (Gobject.g_signal_lookup("announcement", Atk.atk_object_get_type()) == 0) return;
  Gobject.g_signal_emit_by_name(TheWorld->Window->Object, "announcement", text.c_str());
}

void RunAccessibilityWork() {
  if (!AccessibilityStarted()) return;
  // The sockets must be out of the other thread's poll before GLib polls and reads them here.
  TheWatcher->Pause();
  GMainContext* context = Glib.g_main_context_default();
  // What is ready now, but never without end: a flood of calls must not hold the window.
  for (int i = 0; i < 200 && Glib.g_main_context_iteration(context, FALSE); ++i) {
  }
  // Needed after each run: the watcher disarms itself, and the sources or their timeouts may have
  // changed. Work left over after 200 turns brings another wake-up.
  WatchAgain();
}

std::vector<AccessibleRequest> TakeAccessibleRequests() {
  if (TheWorld == nullptr) return {};
  // Hands over the queue and leaves an empty one, so each request is delivered once, in the order
  // it was made.
  return std::exchange(TheWorld->Requests, {});
}

void StopAccessibility() {
  if (!AccessibilityStarted()) return;
  if (TheWatcher != nullptr) {
    // The thread goes first, so that it no longer polls the bridge's sockets when the cleanup
    // below closes them.
    TheWatcher->Stop();
    delete TheWatcher;
    TheWatcher = nullptr;
  }
  Bridge.atk_bridge_adaptor_cleanup();
  // The World and its objects are kept, as readers and AtkUtil may still refer to them. With
  // Started false, later updates, announcements and work calls do nothing.
  TheWorld->Started = false;
}
