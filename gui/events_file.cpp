// The events file: parsed whole before the run, then delivered one line per scripted-events
// delivery through the widget service's user actions, so that both backends raise the events
// a person's action raises.
#include "gui/events_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/api.h"
#include "gui/extended_items.h"
#include "gui/key_names.h"
#include "gui/menus.h"
#include "gui/registry.h"
#include "gui/timers.h"
#include "gui/tray.h"

namespace wagora::gui {

namespace {

using platform::MouseAction;

enum class Verb {
  kClick,
  kDoubleClick,
  kRightClick,
  kText,
  kSelect,
  kMouse,
  kDrop,
  kClose,
  kResize,
  kWait,
  kKey,
  kMenu,
  kTray,
  kItem,
};

// The fields each verb takes after its own word: how many (the last takes the rest of the line),
// and how many of them may be left out at the end.
struct VerbRow {
  std::string_view word;
  Verb verb;
  int fields;
  int optional;
};

// Examples: "text OBJECT" satisfies 2 fields with 1 optional, so the typed text is empty. "item
// OBJECT ACTION N" satisfies 4 fields with 1 optional, so TEXT may be left out.
constexpr std::array kVerbs = {
    VerbRow{"click", Verb::kClick, 1, 0},       VerbRow{"dblclick", Verb::kDoubleClick, 1, 0},
    VerbRow{"rclick", Verb::kRightClick, 1, 0}, VerbRow{"text", Verb::kText, 2, 1},
    VerbRow{"select", Verb::kSelect, 2, 0},     VerbRow{"mouse", Verb::kMouse, 5, 0},
    VerbRow{"drop", Verb::kDrop, 2, 0},         VerbRow{"close", Verb::kClose, 1, 1},
    VerbRow{"resize", Verb::kResize, 3, 0},     VerbRow{"wait", Verb::kWait, 1, 0},
    VerbRow{"key", Verb::kKey, 2, 0},           VerbRow{"menu", Verb::kMenu, 1, 0},
    VerbRow{"tray", Verb::kTray, 1, 0},         VerbRow{"item", Verb::kItem, 4, 1},
};

// What a person does to one item of a list view, tree view or tool bar: `item OBJECT ACTION N
// [TEXT]`, N counted as scripts count items.
struct ItemActionRow {
  std::string_view word;
  platform::WidgetEventKind action;
};
constexpr std::array kItemActions = {
    ItemActionRow{"check", platform::WidgetEventKind::kItemCheck},
    ItemActionRow{"expand", platform::WidgetEventKind::kExpand},
    ItemActionRow{"collapse", platform::WidgetEventKind::kCollapse},
    ItemActionRow{"edit", platform::WidgetEventKind::kLabelEditEnd},
    ItemActionRow{"header", platform::WidgetEventKind::kColumnClick},
    ItemActionRow{"button", platform::WidgetEventKind::kClick},
};

// The clicks a person gives the task-tray icon.
constexpr std::array<std::string_view, 3> kTrayClicks = {"left", "right", "double"};

struct EventLine {
  int line = 0;
  Verb verb = Verb::kClick;
  ustring object;
  ustring text;  // text: what was typed; drop: the paths
  // By verb: wait uses [0] as milliseconds; select and item use [0] as the item number; resize
  // uses [0] and [1] as width and height; mouse uses [0], [1], [2] as button, X, Y.
  int numbers[3] = {};
  MouseAction action = MouseAction::kDown;
  KeyChord key;
  platform::WidgetEventKind itemAction = platform::WidgetEventKind::kClick;
};

// next is the index of the line to deliver. loaded is set only by a successful LoadEventsFile.
// finished is set once the lines are used up and no timer is on.
struct EventsFile {
  std::vector<EventLine> lines;
  size_t next = 0;
  bool loaded = false;
  bool finished = false;
};

EventsFile& File() {
  static EventsFile file;
  return file;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Splits off `count` fields; the last keeps the rest of the line, blanks inside it included.
std::vector<std::string> Fields(std::string_view text, int count) {
  std::vector<std::string> fields;
  size_t at = 0;
  while (static_cast<int>(fields.size()) < count) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at >= text.size()) break;
    if (static_cast<int>(fields.size()) == count - 1) {
      size_t end = text.size();
      while (end > at && IsBlank(text[end - 1])) --end;
      fields.emplace_back(text.substr(at, end - at));
      break;
    }
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    fields.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return fields;
}

bool ReadInt(const std::string& text, int& value) {
  // from_chars must consume the whole field, so "12x" fails and "-3" reads -3.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// One line into an event; the reason when it cannot be read.
std::optional<std::string> ParseLine(std::string_view text, EventLine& event) {
  // LoadEventsFile passes text that starts at a non-blank character, so head always holds at least
  // the verb word.
  const std::vector<std::string> head = Fields(text, 2);
  const VerbRow* row = nullptr;
  for (const VerbRow& candidate : kVerbs) {
    if (candidate.word == head[0]) row = &candidate;
  }
  if (!row) return "unknown event '" + head[0] + "'";
  // The text starts with the verb word, so its first occurrence ends exactly where the fields
  // begin.
  const std::string_view rest =
      head.size() > 1 ? std::string_view(text).substr(text.find(head[0]) + head[0].size())
                      : std::string_view();
  // A text typed may be empty: "text OBJECT" empties the box.
  const std::vector<std::string> fields = Fields(rest, row->fields);
  // Example: "resize win 100" yields 2 fields where 3 are required, so it fails with "needs 3
  // field(s)".
  if (static_cast<int>(fields.size()) < row->fields - row->optional) {
    return "'" + head[0] + "' needs " + std::to_string(row->fields) + " field(s)";
  }
  event.verb = row->verb;
  // A wait takes no object. Its one field is the milliseconds, and negative values are refused.
  if (row->verb == Verb::kWait) {
    if (!ReadInt(fields[0], event.numbers[0]) || event.numbers[0] < 0)
      return "a wait needs milliseconds";
    return std::nullopt;
  }
  // For tray, the object field holds the click word, which is checked below.
  if (!fields.empty()) event.object = FromUtf8(fields[0]);
  switch (row->verb) {
    case Verb::kText:
    case Verb::kDrop:
      if (fields.size() > 1) event.text = FromUtf8(fields[1]);
      break;
    case Verb::kSelect:
      // select has no optional field, so fields[1] exists once the count check has passed.
      if (!ReadInt(fields[1], event.numbers[0])) return "an item number is needed";
      break;
    case Verb::kItem: {
      const auto found =
          std::find_if(kItemActions.begin(), kItemActions.end(),
                       [&](const ItemActionRow& row) { return row.word == fields[1]; });
      if (found == kItemActions.end())
        return "an item action is check, expand, collapse, edit, header or button";
      event.itemAction = found->action;
      // item requires three fields, so fields[1] and fields[2] exist here.
      if (!ReadInt(fields[2], event.numbers[0])) return "an item number is needed";
      if (fields.size() > 3) event.text = FromUtf8(fields[3]);
      break;
    }
    case Verb::kKey: {
      const auto chord = ParseKeyName(FromUtf8(fields[1]));
      if (!chord) return "unknown key name '" + fields[1] + "'";
      event.key = *chord;
      break;
    }
    case Verb::kTray:
      if (std::find(kTrayClicks.begin(), kTrayClicks.end(), fields[0]) == kTrayClicks.end())
        return "a tray click is left, right or double";
      break;
    case Verb::kResize:
      if (!ReadInt(fields[1], event.numbers[0]) || !ReadInt(fields[2], event.numbers[1]))
        return "a width and a height are needed";
      break;
    case Verb::kMouse: {
      const std::string& action = fields[1];
      if (action == "down") {
        event.action = MouseAction::kDown;
      } else if (action == "move") {
        event.action = MouseAction::kMove;
      } else if (action == "up") {
        event.action = MouseAction::kUp;
      } else {
        return "a mouse action is down, move or up";
      }
      if (!ReadInt(fields[2], event.numbers[0]) || !ReadInt(fields[3], event.numbers[1]) ||
          !ReadInt(fields[4], event.numbers[2]))
        return "a mouse event needs a button and X Y";
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

// Splits on ASCII commas only and drops empty pieces. Example: "a,,b," gives "a" and "b".
std::vector<ustring> Paths(ustring_view text) {
  std::vector<ustring> paths;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(u',', start);
    const size_t end = comma == ustring_view::npos ? text.size() : comma;
    if (end > start) paths.emplace_back(text.substr(start, end - start));
    if (comma == ustring_view::npos) break;
    start = comma + 1;
  }
  return paths;
}

void Warn(const EventLine& event, const char* what) {
  // A warning goes to stderr with the file's line number, and delivery carries on with later
  // lines.
  std::fprintf(stderr, "wagoto: events file line %d: %s: %s\n", event.line,
               ToUtf8(event.object).c_str(), what);
}

// The widget a line names, found without changing the script's その or current window.
platform::WidgetId Target(const EventLine& event) {
  // FindObject may change その and the current window, so both are saved and restored. A close line
  // with no object targets the main window.
  const ObjectRef savedSono = Sono();
  GuiWindow& savedCurrent = CurrentWindow();
  const ObjectRef found = event.object.empty() && event.verb == Verb::kClose
                              ? ObjectRef{&MainWindow(), platform::kNoWidget}
                              : FindObject(event.object, true);
  Sono() = savedSono;
  SetCurrentWindow(savedCurrent);
  return found ? found.Widget() : platform::kNoWidget;
}

// Items of tab strips, list views, tree views and tool bars count from 1, as scripts count them;
// rows of lists count from 0 and scroll bars and sliders take the position itself.
int SelectIndex(platform::WidgetId widget, int number) {
  // Example: "select tabs 2" gives index 1 for a tab strip, while for a list 2 stays 2. If the
  // kind is unknown, the number passes through unchanged.
  const auto kind = Ui().Widgets().KindOf(widget);
  if (!kind) return number;
  switch (*kind) {
    case platform::WidgetKind::kTabStrip:
    case platform::WidgetKind::kListView:
    case platform::WidgetKind::kTreeView:
    case platform::WidgetKind::kToolBar:
      return number - 1;
    default:
      return number;
  }
}

bool ActOnItem(platform::WidgetId widget, const EventLine& event) {
  const auto kind = Ui().Widgets().KindOf(widget);
  if (!kind) return false;
  std::optional<ItemAddress> item;
  // A header number counted from 1 becomes a column index counted from 0. A number of 0 or less
  // leaves no item, so the action fails and is warned about.
  if (event.itemAction == platform::WidgetEventKind::kColumnClick) {
    if (event.numbers[0] >= 1) item = ItemAddress{ItemPart::kColumn, event.numbers[0] - 1};
  } else {
    item = NumberedItem(widget, *kind, event.numbers[0]);
  }
  // When no item was found, this returns false without simulating anything.
  return item && Ui().Widgets().SimulateItem(widget, event.itemAction, *item, event.text);
}

void Deliver(const EventLine& event) {
  platform::WidgetService& widgets = Ui().Widgets();
  // Wait, menu and tray lines are handled without looking up a target widget.
  if (event.verb == Verb::kWait) {
    widgets.SimulateWait(event.numbers[0]);
    return;
  }
  if (event.verb == Verb::kMenu) {
    if (!ChooseMenuItem(event.object)) Warn(event, "no such menu item, or it cannot be chosen now");
    return;
  }
  if (event.verb == Verb::kTray) {
    // ParseLine allowed only left, right or double, so any other word here must be double.
    const auto click = event.object == u"left"    ? platform::TrayClick::kLeft
                       : event.object == u"right" ? platform::TrayClick::kRight
                                                  : platform::TrayClick::kDouble;
    if (!ClickTrayIcon(click)) Warn(event, "the task-tray icon is not there");
    return;
  }
  const platform::WidgetId widget = Target(event);
  if (widget == platform::kNoWidget) {
    Warn(event, "no such object");
    return;
  }
  bool done = false;
  switch (event.verb) {
    case Verb::kClick:
      done = widgets.SimulateClick(widget);
      break;
    case Verb::kDoubleClick:
      done = widgets.SimulateDoubleClick(widget);
      break;
    case Verb::kRightClick:
      done = widgets.SimulateRightClick(widget);
      break;
    case Verb::kText:
      done = widgets.SimulateText(widget, event.text);
      break;
    case Verb::kSelect:
      done = widgets.SimulateSelect(widget, SelectIndex(widget, event.numbers[0]));
      break;
    case Verb::kItem:
      done = ActOnItem(widget, event);
      break;
    case Verb::kMouse:
      done = widgets.SimulateMouse(widget, event.action, event.numbers[0], event.numbers[1],
                                   event.numbers[2]);
      break;
    case Verb::kDrop:
      done = widgets.SimulateDrop(widget, Paths(event.text));
      break;
    case Verb::kClose:
      done = widgets.SimulateClose(widget);
      break;
    case Verb::kResize:
      done = widgets.SimulateResize(widget, event.numbers[0], event.numbers[1]);
      break;
    case Verb::kKey:
      done = widgets.SimulateKey(widget, event.key.code, TypedCharacter(event.key), event.key.shift,
                                 event.key.control, event.key.alt);
      break;
    // These verbs returned above; they are listed so that the switch names every verb.
    case Verb::kWait:
    case Verb::kMenu:
    case Verb::kTray:
      break;
  }
  // A failed action only warns; the next delivery moves on to the following line.
  if (!done) Warn(event, "cannot take this action now (hidden, disabled or of another kind)");
}

}  // namespace

bool LoadEventsFile(const std::string& path, std::string& error) {
  // Binary mode keeps any '\r', which is stripped below so that both line endings read alike.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::vector<EventLine> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // A UTF-8 byte order mark at the start of the first line is removed before parsing.
    if (number == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    // Blank lines and lines whose first non-blank character is '#' are skipped but still counted,
    // so reported line numbers match the file.
    if (first == text.size() || text[first] == '#') continue;
    EventLine event;
    event.line = number;
    // The first unreadable line fails the whole load, and any earlier loaded file stays as it was.
    if (const auto reason = ParseLine(std::string_view(text).substr(first), event)) {
      error = "line " + std::to_string(number) + ": " + *reason;
      return false;
    }
    lines.push_back(std::move(event));
  }
  // Only a fully parsed file replaces the state, and delivery starts again from its first line.
  EventsFile& file = File();
  file.lines = std::move(lines);
  file.next = 0;
  file.loaded = true;
  file.finished = false;
  return true;
}

// Each call delivers at most one line, or ends the run once every line has gone.
void DeliverScriptedEvent() {
  EventsFile& file = File();
  if (!file.loaded || file.finished) return;
  if (file.next < file.lines.size()) {
    Deliver(file.lines[file.next++]);
    return;
  }
  // The file is exhausted: while a timer is on, its procedure may still end the run; otherwise
  // the run ends as if the person had closed the main window.
  if (AnyTimerOn()) return;
  // finished is set before the close, so later calls do nothing. The main window is closed only if
  // it is visible, and a stop is requested either way.
  file.finished = true;
  if (GuiWindow* main = MainWindowIfMade()) {
    platform::PropertyValue shown;
    if (Ui().Widgets().Get(main->id, platform::WidgetProperty::kVisible, shown) ==
            platform::PropertyResult::kOk &&
        std::get<bool>(shown)) {
      Ui().Widgets().SimulateClose(main->id);
    }
  }
  RequestStop();
}

bool ScriptedEventsLeft() {
  const EventsFile& file = File();
  return file.loaded && !file.finished;
}

// This turns false as soon as the last line is delivered. ScriptedEventsLeft stays true until the
// ending step has run.
bool ScriptedEventDue() {
  const EventsFile& file = File();
  return file.loaded && file.next < file.lines.size();
}

}  // namespace wagora::gui
