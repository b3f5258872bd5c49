// Items of the extended controls as scripts name them: by number from 1, by key, or the chosen
// one; tree nodes by their paths. Shared by the item words, the item commands and the events.
#pragma once

#include <optional>
#include <vector>

#include "base/text.h"
#include "platform/widgets.h"

namespace wagora::gui {

using platform::ItemAddress;
using platform::ItemPart;
using platform::NodeId;
using platform::WidgetId;
using platform::WidgetKind;

// What the runtime keeps beside an extended control: the label edit the procedures may cancel,
// the tree's path separator, the list view's sort column.
struct ExtendedState {
  ustring labelEditText;
  bool labelEditCancel = false;
  ustring separator = u"\\";
  int sortColumn = -1;  // from 0; -1 before any sort
  bool keyed = false;   // whether any item was given a key of its own (追加 … として)
  bool sortDescending = false;
};
ExtendedState& StateOf(WidgetId widget);

// The part of a control its items are (rows, or nodes for a tree view).
ItemPart ItemsPart(WidgetKind kind);
int ItemCountOf(WidgetId widget);
// Item `number` from 1, the chosen item, or the item with key `key`; none when there is none.
std::optional<ItemAddress> NumberedItem(WidgetId widget, WidgetKind kind, int number);
std::optional<ItemAddress> ChosenItem(WidgetId widget, WidgetKind kind);
std::optional<ItemAddress> KeyedItem(WidgetId widget, WidgetKind kind, ustring_view key);
// The number from 1 of an item.
int ItemNumber(WidgetId widget, WidgetKind kind, ItemAddress item);

// Typed reads and writes of item properties; reads give the property's empty value on failure.
ustring ItemText(WidgetId widget, ItemAddress item, platform::ItemProperty property);
int ItemInt(WidgetId widget, ItemAddress item, platform::ItemProperty property);
bool ItemBool(WidgetId widget, ItemAddress item, platform::ItemProperty property);
bool SetItemValue(WidgetId widget, ItemAddress item, platform::ItemProperty property,
                  const platform::PropertyValue& value);

// Tree nodes: the full path of a node (texts joined by the tree's separator), the node of a path,
// and a node made along a path with the nodes missing above it.
ustring NodePath(WidgetId widget, NodeId node);
NodeId NodeOfPath(WidgetId widget, ustring_view path);
NodeId AddNodeAlong(WidgetId widget, ustring_view path);

// The text of a key or path written in a property word or a target: a quoted text or an
// expression is evaluated, a variable gives its value, and any other text is the key itself, so
// that a path such as 果物\りんご is not read as a division.
ustring KeyText(ustring_view written);

// The cells of one line of a list: split at commas.
std::vector<ustring> CommaFields(ustring_view line);
// The lines of a text: split at CR LF, CR or LF; a last empty line is none.
std::vector<ustring> TextLines(ustring_view text);

}  // namespace wagora::gui
