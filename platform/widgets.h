// The widget service: top-level windows, native controls and timers behind integer handles, with
// one generic property access, one event sink and the user actions that tests and events files
// replay. Both backends implement it; no toolkit type crosses this header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/text.h"
#include "platform/raster.h"

namespace wagora::platform {

// Handles of windows and controls; 0 is never a widget.
using WidgetId = int32_t;
inline constexpr WidgetId kNoWidget = 0;
// Handles of timers; 0 is never a timer.
using TimerId = int32_t;

// What a widget is. kWindow is a top-level window; the others are the intrinsic controls.
enum class WidgetKind {
  kWindow,
  kButton,
  kText,           // single-line text box
  kMultiLineText,  // multi-line text box
  kPicture,        // picture box: may contain controls
  kImage,          // picture without a border
  kLabel,
  kDropDownList,  // choose only
  kComboBox,      // type or choose
  kHScrollBar,
  kVScrollBar,
  kCheck,
  kOption,  // option (radio) button; the options of one container form one group
  kList,    // list box
  kFrame,   // group box: may contain controls
  kShape,
  kLine,
  kFolderList,  // the subfolders of a folder
  kDriveList,   // the mounted file systems
  kRichText,    // formatted text (platform/rich_text.h reads and writes its content)
  // The extended controls: their items are reached through the item calls below.
  kProgressBar,
  kSlider,
  kStatusBar,  // panels are its rows
  kToolBar,    // buttons are its rows
  kTabStrip,   // tabs are its rows
  kListView,   // rows with cells, and columns
  kTreeView,   // nodes
  kGrid,       // rows of cells, and columns
};

// A set of kinds as bits, for the tables that say which kinds have a property or raise an event.
constexpr uint32_t KindBit(WidgetKind kind) {
  return 1u << static_cast<unsigned>(kind);
}
template <typename... Kinds>
constexpr uint32_t KindSet(Kinds... kinds) {
  return (KindBit(kinds) | ...);
}
inline constexpr int kWidgetKindCount = static_cast<int>(WidgetKind::kGrid) + 1;

// The styles of a top-level window.
enum class WindowStyle { kNormal, kFixed, kBorderless, kTool, kFixedTool, kFullScreen };

// The native properties. Positions and sizes are pixels: a window's x, y, width and height are
// those of its outer frame on the screen, a control's are relative to its container's client
// area. Colours are ints: 0xRRGGBB, or kSystemColor + an index of the system colours below.
enum class WidgetProperty {
  // Every widget.
  kText,  // caption, title, or the text of a text box or combo box
  kX,
  kY,
  kWidth,
  kHeight,
  kClientWidth,  // the inside of a window (for a control, its own size; read only)
  kClientHeight,
  kVisible,
  kEnabled,
  kForeColor,
  kBackColor,
  kFontName,
  kFontSize,  // points, a double
  kFontBold,
  kFontItalic,
  kFontUnderline,
  kFontStrike,
  kToolTip,
  kMousePointer,  // a pointer number of the screen (window_system.h), 99 for kCursorFile
  kCursorFile,    // the picture file of a custom pointer
  kTabIndex,
  kTabStop,
  kAcceptsFiles,  // whether files may be dropped on it
  kFocused,       // read only: whether it has the keyboard focus
  // Lists (list box, drop-down list, combo box, folder list, drive list).
  kItemCount,      // read only
  kSelectedIndex,  // from 0; -1 when none
  kMultiSelect,
  kSorted,
  // Values: check 0 off, 1 on, 2 grey; option 0/1; scroll position.
  kValue,
  kMinimum,
  kMaximum,
  kSmallChange,
  kLargeChange,
  // Text boxes.
  kReadOnly,
  kPasswordChar,  // empty when the text shows
  kMaxLength,     // 0 without limit
  kSelStart,
  kSelLength,
  kSelText,
  kCaretLine,    // read only, from 1
  kCaretColumn,  // read only, from 1
  kWordWrap,     // multi-line text and label
  kScrollBars,   // multi-line text: 0 none, 1 horizontal, 2 vertical, 3 both
  // Buttons.
  kDefaultButton,  // pressed by Enter
  kCancelButton,   // pressed by Esc
  // Labels and pictures.
  kAlignment,  // 0 left, 1 right, 2 centre
  kAutoSize,
  kTransparentBack,
  kBorderStyle,  // 0 none, 1 single
  kPictureFile,  // the file its picture was loaded from; empty for none
  kStretch,      // image: stretch the picture to the image's size
  // Shapes and lines.
  kShape,  // 0 rectangle, 1 square, 2 oval, 3 circle, 4 and 5 rounded rectangle
  kLineWidth,
  kLineColor,
  kLineStyle,  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
  kFillColor,
  kFillStyle,  // 0 filled, 1 transparent
  // Folder and drive lists.
  kFolder,  // the folder whose subfolders are listed
  kDrive,   // the mount point chosen
  // Windows.
  kWindowState,  // 0 normal, 1 minimised, 2 maximised
  kWindowStyle,  // a WindowStyle as an int
  kAlwaysOnTop,
  kTransparency,  // 0 opaque ... 100 invisible
  kIconFile,      // empty for none
  kMinimizeBox,
  kMaximizeBox,
  kSystemMenu,
  kShowInTaskbar,
  kActive,  // read only: whether it is the active window
  // Words of every control that no kind above needed.
  kMaskColor,  // the colour that shows as transparent in its picture
  kDock,       // 0 none, 1 top, 2 bottom, 3 left, 4 right edge of its container, stretched along it
  // Text boxes and labels.
  kImeMode,    // 0 as it is, 1 on, 2 off, 3 disabled, 4 hiragana ... 8 half-width alphanumeric
  kAccessKey,  // label: & in its caption marks the access key (else & shows as it is)
  // Extended controls.
  kVertical,       // progress bar and slider: vertical
  kSmooth,         // progress bar: a smooth bar rather than blocks
  kTickFrequency,  // slider: a tick every N values; 0 for none
  kTickPosition,   // slider: 0 below or right, 1 above or left, 2 both, 3 none
  kTabPosition,    // tab strip: 0 top, 1 bottom, 2 left, 3 right
  kClientX,        // tab strip: the area inside the tabs, in its container's pixels (read only)
  kClientY,
  kView,           // list view: 0 large icons, 1 small icons, 2 list, 3 details
  kCheckBoxes,     // list and tree view: items carry check boxes
  kLabelEdit,      // list and tree view: a person may edit item texts
  kGridLines,      // list view
  kFullRowSelect,  // list and tree view
  kColumnCount,    // list view (read only) and grid
  kRowCount,       // grid
  kCurrentRow,     // grid: the current cell, from 0
  kCurrentColumn,
  kSelectionRows,     // grid: rows and columns of the selected block from the current cell
  kSelectionColumns,  // (1 and 1 for the current cell alone)
  kSelectedNode,      // tree view: the chosen node, kNoNode for none
};
inline constexpr int kWidgetPropertyCount = static_cast<int>(WidgetProperty::kSelectedNode) + 1;

// Nodes of a tree view have handles of their own; 0 is the invisible root above the top nodes.
using NodeId = int32_t;
inline constexpr NodeId kNoNode = 0;

// Which part of an extended control an item call names.
enum class ItemPart {
  kRow,     // a list view item, tab, status bar panel, tool bar button or grid row; from 0
  kColumn,  // a column of a list view or grid; from 0
  kCell,    // a grid cell, or a list view item's text (column 0) and sub-items (columns 1...)
  kNode,    // a tree view node: `index` is its NodeId
};
struct ItemAddress {
  ItemPart part = ItemPart::kRow;
  int index = 0;
  int column = 0;  // kCell only
};

// The properties of items. Each is kept for every part; the native widget shows those it can.
enum class ItemProperty {
  kText,  // text, caption, header or cell text (bool/int/double never)
  kKey,   // the key a script names it by
  kTag,   // text a script keeps with it
  kToolTip,
  kImage,    // the key of its picture
  kChecked,  // check box of a list item or node; pressed state of a tool bar button
  kBold,
  kItalic,
  kUnderline,
  kForeColor,  // colour ints as widget properties
  kBackColor,
  kFontName,
  kFontSize,
  kEnabled,
  kVisible,
  kSelected,
  kExpanded,  // nodes
  kWidth,     // columns, panels; rows of a grid use kHeight
  kHeight,
  kAlignment,    // columns: 0 left, 1 right, 2 centre; cells: 0..8 as 左上..右下, 9 standard
  kStyle,        // panels: the kind of panel; buttons: 0 button, 1 check, 3 separator
  kOrder,        // columns: display position from 0
  kMinWidth,     // panels
  kBevel,        // panels: 0 none, 1 sunken, 2 raised
  kAutoSize,     // panels: 0 none, 1 shares the room left, 2 fits its text
  kDescription,  // tool bar buttons
};
inline constexpr int kItemPropertyCount = static_cast<int>(ItemProperty::kDescription) + 1;

// The system colours, as colour ints: kSystemColor + index.
inline constexpr int kSystemColor = 0x40000000;
inline constexpr int kColorButtonFace = kSystemColor + 15;
inline constexpr int kColorButtonText = kSystemColor + 18;
inline constexpr int kColorWindow = kSystemColor + 5;
inline constexpr int kColorWindowText = kSystemColor + 8;
inline constexpr int kColorHighlight = kSystemColor + 13;
inline constexpr int kColorTooltip = kSystemColor + 24;

// A property's value. Numbers convert between int, double and bool on writing; a text is never
// read as a number here (that is the language's business above).
using PropertyValue = std::variant<int, double, bool, ustring>;

enum class PropertyResult {
  kOk,
  kNoSuchWidget,
  kNotForKind,  // the kind has no such property, or it is read only
  kBadValue,    // the wrong type, or a number out of the property's range
};

// What happened, for the event sink.
enum class WidgetEventKind {
  kClick,
  kDoubleClick,
  kMouseDown,
  kMouseUp,
  kMouseMove,
  kKeyDown,
  kKeyUp,
  kKeyPress,  // a character was typed; follows its key down
  kTextChange,
  kSelectionChange,  // a list's chosen row, or a folder or drive list's folder
  kValueChange,      // a scroll bar's position was set by the user
  kScroll,           // a scroll bar's thumb is being dragged, or a list was scrolled
  kFocusGot,
  kFocusLost,
  kResize,
  kMove,
  kCloseRequest,  // the close box was pressed: set `cancelled` to keep the window
  kActivate,
  kDeactivate,
  kFileDrop,
  kTimer,
  // Extended controls: `item` (and `column`) name the item, `text` what the event carries.
  kColumnClick,     // a list view column header; `text` its caption
  kItemCheck,       // an item's check box was toggled
  kLabelEditStart,  // an edit of an item's text begins: set `cancelled` to refuse it
  kLabelEditEnd,    // `text` the edited text: set `cancelled` to keep the old one
  kExpand,          // a node was expanded
  kCollapse,
  kCellLeave,  // grid: the current cell is about to change
  kCellEnter,  // grid: a cell became current
};

// Mouse buttons as scripts number them.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseMiddle = 4;

struct WidgetEvent {
  WidgetEventKind kind = WidgetEventKind::kClick;
  WidgetId widget = kNoWidget;  // the window or control; kNoWidget for timers
  TimerId timer = 0;            // kTimer only
  int button = 0;               // mouse events: kMouseLeft, kMouseRight or kMouseMiddle
  int x = 0;                    // mouse events: in the widget's own pixels
  int y = 0;
  int keyCode = 0;         // key events: the virtual-key number (platform/key_stroke.h)
  char32_t character = 0;  // kKeyPress: the character typed
  bool shift = false;      // key and mouse events: the modifiers held
  bool control = false;
  bool alt = false;
  std::vector<ustring> paths = {};  // kFileDrop: full paths of the files
  bool cancelled = false;           // kCloseRequest: the sink sets it to keep the window open;
                                    // the label edits: the sink refuses the edit
  int item = -1;                    // extended controls: the row, column, tab, button or node
  int column = -1;                  // grid cells
  ustring text = {};                // kColumnClick: the header; kLabelEditEnd: the edited text
};

// The one receiver of every widget event; the GUI layer implements it. Events arrive on the one
// thread, from PumpEvents, from a Simulate* call, or from a native call that the toolkit answers
// at once. A close request that the sink does not cancel hides the window; the sink removes it.
class WidgetEventSink {
 public:
  virtual ~WidgetEventSink() = default;
  virtual void OnWidgetEvent(WidgetEvent& event) = 0;
};

enum class MouseAction { kDown, kMove, kUp };

// Windows, controls, timers and the user actions. Writing a property never raises an event: the
// layer above decides which script procedures a write runs. A failed call leaves nothing behind.
class WidgetService {
 public:
  virtual ~WidgetService() = default;

  virtual void SetEventSink(WidgetEventSink* sink) = 0;

  // A hidden top-level window of 312 x 213 pixels with a white background, titled "Wagora".
  virtual WidgetId CreateWindow(WindowStyle style) = 0;
  // A control inside a window, a frame or a picture box, shown, at 0,0 with its kind's default
  // size. kNoWidget when `kind` is kWindow or `parent` cannot hold controls.
  virtual WidgetId CreateControl(WidgetKind kind, WidgetId parent) = 0;
  // Removes a widget and everything inside it. False when there is no such widget.
  virtual bool Destroy(WidgetId widget) = 0;
  virtual bool Exists(WidgetId widget) const = 0;
  virtual std::optional<WidgetKind> KindOf(WidgetId widget) const = 0;
  // The window, frame or picture box that holds a control; kNoWidget for a window.
  virtual WidgetId ParentOf(WidgetId widget) const = 0;
  // Moves a control into another window, frame or picture box, keeping its position.
  virtual bool Reparent(WidgetId widget, WidgetId container) = 0;

  virtual PropertyResult Get(WidgetId widget, WidgetProperty property, PropertyValue& value) = 0;
  virtual PropertyResult Set(WidgetId widget, WidgetProperty property,
                             const PropertyValue& value) = 0;

  // Rows of lists; `index` from 0, -1 appends. A sorted list puts a new row in its place.
  virtual PropertyResult InsertItem(WidgetId widget, int index, ustring_view text) = 0;
  virtual PropertyResult RemoveItem(WidgetId widget, int index) = 0;
  virtual PropertyResult ClearItems(WidgetId widget) = 0;
  virtual PropertyResult ItemText(WidgetId widget, int index, ustring& text) = 0;
  virtual PropertyResult SetItemText(WidgetId widget, int index, ustring_view text) = 0;
  virtual PropertyResult ItemSelected(WidgetId widget, int index, bool& selected) = 0;
  virtual PropertyResult SelectItem(WidgetId widget, int index, bool selected) = 0;

  // Items of the extended controls. Rows go through the row calls above (tabs, panels, buttons,
  // list view items, grid rows); columns and tree nodes have their own. kBadValue for an item
  // that is not there.
  virtual PropertyResult InsertColumn(WidgetId widget, int index, ustring_view text) = 0;
  virtual PropertyResult RemoveColumn(WidgetId widget, int index) = 0;
  // A node as the last child of `parent` (kNoNode for the top level).
  virtual PropertyResult InsertNode(WidgetId widget, NodeId parent, ustring_view text,
                                    NodeId& node) = 0;
  virtual PropertyResult RemoveNode(WidgetId widget, NodeId node) = 0;
  virtual PropertyResult NodeChildren(WidgetId widget, NodeId parent,
                                      std::vector<NodeId>& children) = 0;
  virtual PropertyResult NodeParent(WidgetId widget, NodeId node, NodeId& parent) = 0;
  // Every node, in the order they were added (the order scripts number them in).
  virtual PropertyResult AllNodes(WidgetId widget, std::vector<NodeId>& nodes) = 0;
  virtual PropertyResult GetItem(WidgetId widget, ItemAddress item, ItemProperty property,
                                 PropertyValue& value) = 0;
  virtual PropertyResult SetItem(WidgetId widget, ItemAddress item, ItemProperty property,
                                 const PropertyValue& value) = 0;

  // Shows a window modal: the other windows take no input until it is hidden or destroyed. It
  // returns at once; the caller waits by pumping events while the window is visible.
  virtual bool ShowModal(WidgetId window) = 0;
  // Gives the keyboard focus to a widget (focus events follow).
  virtual bool Focus(WidgetId widget) = 0;
  virtual WidgetId FocusedWidget() const = 0;
  // Brings a widget to the front of its siblings, or sends it to the back.
  virtual bool ZOrder(WidgetId widget, bool front) = 0;
  virtual bool Refresh(WidgetId widget) = 0;
  // The drawing of a window, picture box or image: the widget shows `raster` at its top left
  // corner over its background, controls above it, from now on and at every Refresh; null shows
  // none. The raster stays the caller's, who keeps it alive while it is shown.
  virtual bool ShowRaster(WidgetId widget, const Raster* raster) = 0;
  // Starts moving a window with the mouse as if its title bar had been pressed.
  virtual bool StartMove(WidgetId window) = 0;
  // The window system's own handle of the window that shows a widget (an X11 window id), for
  // libraries that draw into it themselves, as a movie player does; 0 when there is none.
  virtual uint64_t NativeWindowHandle(WidgetId widget) { return 0; }

  // Timers: off when made. A timer is off while the sink handles its tick, so it never
  // re-enters itself; switching it off inside the tick keeps it off.
  virtual TimerId CreateTimer() = 0;
  virtual bool SetTimer(TimerId timer, int intervalMs, bool enabled) = 0;
  virtual bool DestroyTimer(TimerId timer) = 0;

  // The actions of a person, raising exactly the events of that action in the same order in
  // both backends; false when the widget cannot take the action (then nothing happens).
  // A left click at the widget's centre: mouse down, mouse up, then click; a check box toggles
  // (grey becomes off) and an option button is chosen before the click.
  virtual bool SimulateClick(WidgetId widget) = 0;
  // Two clicks' events, then double click.
  virtual bool SimulateDoubleClick(WidgetId widget) = 0;
  // Mouse down and mouse up with the right button.
  virtual bool SimulateRightClick(WidgetId widget) = 0;
  // Typing into a text box or combo box: its text becomes `text`, then one text change.
  virtual bool SimulateText(WidgetId widget, ustring_view text) = 0;
  // Pressing and releasing a key with the widget focused: key down, key press when the key types
  // a character, key up.
  virtual bool SimulateKey(WidgetId widget, int keyCode, char32_t character, bool shift,
                           bool control, bool alt) = 0;
  // Choosing row `index` of a list (selection change, then click), or moving a scroll bar to
  // `index` (value change).
  virtual bool SimulateSelect(WidgetId widget, int index) = 0;
  // One mouse action at x, y in the widget's pixels.
  virtual bool SimulateMouse(WidgetId widget, MouseAction action, int button, int x, int y) = 0;
  // Dropping files on a widget that accepts them: one file drop.
  virtual bool SimulateDrop(WidgetId widget, const std::vector<ustring>& paths) = 0;
  // Pressing a window's close box: a close request; hidden unless the sink cancels.
  virtual bool SimulateClose(WidgetId window) = 0;
  // Resizing a window's outer frame: its size changes, then one resize event.
  virtual bool SimulateResize(WidgetId window, int width, int height) = 0;
  // Letting `ms` milliseconds pass with nothing done: due timers tick meanwhile.
  virtual void SimulateWait(int ms) = 0;
  // A person's action on an item of an extended control: clicking a tool bar button or a column
  // header, toggling a check box, expanding or collapsing a node, or editing an item's text to
  // `text` (edit start, then edit end; either may be refused by the sink).
  virtual bool SimulateItem(WidgetId widget, WidgetEventKind action, ItemAddress item,
                            ustring_view text) = 0;
};

}  // namespace wagora::platform
