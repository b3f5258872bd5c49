// Finding the items of extended controls as scripts name them.
#include "gui/extended_items.h"

#include <unordered_map>

#include "engine/api.h"

namespace wagora::gui {

namespace {

using platform::ItemProperty;
using platform::PropertyResult;
using platform::PropertyValue;
using K = WidgetKind;

platform::WidgetService& Widgets() {
  return Ui().Widgets();
}

std::vector<NodeId> AllNodes(WidgetId widget) {
  std::vector<NodeId> nodes;
  Widgets().AllNodes(widget, nodes);
  return nodes;
}

}  // namespace

// Each widget id gets one ExtendedState, made with the struct's defaults on first use: a backslash
// separator, sortColumn -1 and no keys. An unordered_map does not move its elements when it grows,
// so a reference kept by a caller stays valid while other widgets are added.
ExtendedState& StateOf(WidgetId widget) {
  static std::unordered_map<WidgetId, ExtendedState> states;
  return states[widget];
}

// Tree views hold their items as nodes; every other kind holds them as rows.
ItemPart ItemsPart(WidgetKind kind) {
  return kind == K::kTreeView ? ItemPart::kNode : ItemPart::kRow;
}

// Gives 0 when the widget service cannot report a count. The value that comes back is read as an
// int.
int ItemCountOf(WidgetId widget) {
  PropertyValue count;
  if (Widgets().Get(widget, platform::WidgetProperty::kItemCount, count) != PropertyResult::kOk)
    return 0;
  return std::get<int>(count);
}

// Numbers count from 1. A tree's number is the node's position in the widget's node list, and its
// address carries the NodeId. Any other kind uses row number - 1: with 5 items, 3 gives row 2,
// while 6 or 0 gives none.
std::optional<ItemAddress> NumberedItem(WidgetId widget, WidgetKind kind, int number) {
  if (number < 1) return std::nullopt;
  if (kind == K::kTreeView) {
    const std::vector<NodeId> nodes = AllNodes(widget);
    if (number > static_cast<int>(nodes.size())) return std::nullopt;
    return ItemAddress{ItemPart::kNode, nodes[number - 1]};
  }
  if (number > ItemCountOf(widget)) return std::nullopt;
  return ItemAddress{ItemPart::kRow, number - 1};
}

// Tree views report their chosen item as a selected node, where kNoNode means none. The other
// kinds report a selected index, where a negative index means none.
std::optional<ItemAddress> ChosenItem(WidgetId widget, WidgetKind kind) {
  PropertyValue value;
  if (kind == K::kTreeView) {
    if (Widgets().Get(widget, platform::WidgetProperty::kSelectedNode, value) !=
            PropertyResult::kOk ||
        std::get<int>(value) == platform::kNoNode)
      return std::nullopt;
    return ItemAddress{ItemPart::kNode, std::get<int>(value)};
  }
  if (Widgets().Get(widget, platform::WidgetProperty::kSelectedIndex, value) !=
          PropertyResult::kOk ||
      std::get<int>(value) < 0)
    return std::nullopt;
  return ItemAddress{ItemPart::kRow, std::get<int>(value)};
}

std::optional<ItemAddress> KeyedItem(WidgetId widget, WidgetKind kind, ustring_view key) {
  if (key.empty()) return std::nullopt;
  // Until an item is given a key of its own, keys are paths (nodes) or nothing (rows): the
  // items need not be searched one by one.
  if (!StateOf(widget).keyed) {
    if (kind != K::kTreeView) return std::nullopt;
    const NodeId node = NodeOfPath(widget, key);
    if (node == platform::kNoNode) return std::nullopt;
    return ItemAddress{ItemPart::kNode, node};
  }
  // Once any item has a key, a node's own key is tried first, so a key that equals some node's
  // path still finds the keyed node.
  if (kind == K::kTreeView) {
    for (NodeId node : AllNodes(widget)) {
      if (ItemText(widget, {ItemPart::kNode, node}, ItemProperty::kKey) == key)
        return ItemAddress{ItemPart::kNode, node};
    }
    // A node without a key of its own is named by its path.
    const NodeId node = NodeOfPath(widget, key);
    if (node != platform::kNoNode) return ItemAddress{ItemPart::kNode, node};
    return std::nullopt;
  }
  // The rows are searched in order, so when two rows share a key the first one wins.
  const int count = ItemCountOf(widget);
  for (int i = 0; i < count; ++i) {
    if (ItemText(widget, {ItemPart::kRow, i}, ItemProperty::kKey) == key)
      return ItemAddress{ItemPart::kRow, i};
  }
  return std::nullopt;
}

// Does the reverse of NumberedItem. A row at index 2 is number 3. A node's number is its position
// in the node list plus 1, and it is 0 when the node is not in that list.
int ItemNumber(WidgetId widget, WidgetKind kind, ItemAddress item) {
  if (kind != K::kTreeView) return item.index + 1;
  const std::vector<NodeId> nodes = AllNodes(widget);
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i] == item.index) return static_cast<int>(i) + 1;
  }
  return 0;
}

// A failed read, or a value that is not text, gives empty text.
ustring ItemText(WidgetId widget, ItemAddress item, ItemProperty property) {
  PropertyValue value;
  if (Widgets().GetItem(widget, item, property, value) != PropertyResult::kOk) return {};
  if (const ustring* text = std::get_if<ustring>(&value)) return *text;
  return {};
}

// A bool reads as 1 or 0. A failed read, or any other type, reads as 0.
int ItemInt(WidgetId widget, ItemAddress item, ItemProperty property) {
  PropertyValue value;
  if (Widgets().GetItem(widget, item, property, value) != PropertyResult::kOk) return 0;
  if (const int* number = std::get_if<int>(&value)) return *number;
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
  return 0;
}

bool ItemBool(WidgetId widget, ItemAddress item, ItemProperty property) {
  return ItemInt(widget, item, property) != 0;
}

bool SetItemValue(WidgetId widget, ItemAddress item, ItemProperty property,
                  const PropertyValue& value) {
  // The flag is raised before the write and stays raised even if the write fails. From then on,
  // KeyedItem searches item by item.
  if (property == ItemProperty::kKey) StateOf(widget).keyed = true;
  return Widgets().SetItem(widget, item, property, value) == PropertyResult::kOk;
}

// Walks up from the node to the root and puts each text in front of the path. For a node りんご under
// 果物, with separator \, the result is 果物\りんご. The walk stops when the parent is kNoNode or when
// the parent cannot be read.
ustring NodePath(WidgetId widget, NodeId node) {
  const ustring& separator = StateOf(widget).separator;
  ustring path;
  while (node != platform::kNoNode) {
    const ustring text = ItemText(widget, {ItemPart::kNode, node}, ItemProperty::kText);
    path = path.empty() ? text : text + separator + path;
    NodeId parent = platform::kNoNode;
    if (Widgets().NodeParent(widget, node, parent) != PropertyResult::kOk) break;
    node = parent;
  }
  return path;
}

namespace {

// The path's levels, split at the tree's separator.
std::vector<ustring> Levels(WidgetId widget, ustring_view path) {
  const ustring& separator = StateOf(widget).separator;
  std::vector<ustring> levels;
  // An empty separator leaves the whole path as one level.
  if (separator.empty()) {
    levels.emplace_back(path);
    return levels;
  }
  // Empty pieces are kept. With separator \, "果物\りんご" splits into 果物 and りんご, and "果物\" splits
  // into 果物 and an empty level.
  size_t start = 0;
  while (true) {
    const size_t at = path.find(separator, start);
    levels.emplace_back(
        path.substr(start, at == ustring_view::npos ? ustring_view::npos : at - start));
    if (at == ustring_view::npos) break;
    start = at + separator.size();
  }
  return levels;
}

// A kNoNode parent stands for the top level, as NodeOfPath uses it. When siblings share a text,
// the first child with that text is returned.
NodeId ChildNamed(WidgetId widget, NodeId parent, ustring_view text) {
  std::vector<NodeId> children;
  if (Widgets().NodeChildren(widget, parent, children) != PropertyResult::kOk)
    return platform::kNoNode;
  for (NodeId child : children) {
    if (ItemText(widget, {ItemPart::kNode, child}, ItemProperty::kText) == text) return child;
  }
  return platform::kNoNode;
}

}  // namespace

// Descends one level per piece, starting from the top level. Any piece without a matching child
// gives kNoNode.
NodeId NodeOfPath(WidgetId widget, ustring_view path) {
  if (path.empty()) return platform::kNoNode;
  NodeId node = platform::kNoNode;
  for (const ustring& level : Levels(widget, path)) {
    node = ChildNamed(widget, node, level);
    if (node == platform::kNoNode) return platform::kNoNode;
  }
  return node;
}

// Every level except the last reuses an existing child with that text and makes a new one only
// when none exists. The last level is always inserted as a new node, so adding the same path twice
// makes two sibling nodes. A failed insert gives kNoNode.
NodeId AddNodeAlong(WidgetId widget, ustring_view path) {
  const std::vector<ustring> levels = Levels(widget, path);
  NodeId node = platform::kNoNode;
  for (size_t i = 0; i < levels.size(); ++i) {
    const bool last = i + 1 == levels.size();
    const NodeId found = last ? platform::kNoNode : ChildNamed(widget, node, levels[i]);
    if (found != platform::kNoNode) {
      node = found;
      continue;
    }
    NodeId made = platform::kNoNode;
    if (Widgets().InsertNode(widget, node, levels[i], made) != PropertyResult::kOk)
      return platform::kNoNode;
    node = made;
  }
  return node;
}

// Blank-only text gives empty text. A first character that is a quote or an opening bracket sends
// the text to evaluation. A variable name gives the variable's value.
ustring KeyText(ustring_view written) {
  const ustring text = TrimAllBlanks(written);
  if (text.empty()) return text;
  const char16_t first = text[0];
  const bool quoted = first == u'「' || first == u'"' || first == u'『' || first == u'(' ||
                      first == u'（' || first == u'[' || first == u'［';
  if (quoted) return EvaluateCopy(text);
  if (const Variable* variable = FindVariable(text)) return variable->Value();
  return text;
}

// Always gives at least one field, and there is no quoting. "" gives one empty field, and "a,,b"
// gives a, an empty field and b.
std::vector<ustring> CommaFields(ustring_view line) {
  std::vector<ustring> fields;
  size_t start = 0;
  while (true) {
    const size_t at = line.find(u',', start);
    fields.emplace_back(
        line.substr(start, at == ustring_view::npos ? ustring_view::npos : at - start));
    if (at == ustring_view::npos) break;
    start = at + 1;
  }
  return fields;
}

// "a\r\nb\n" gives a and b, "a\n\nb" keeps the empty middle line, and "" gives no lines.
std::vector<ustring> TextLines(ustring_view text) {
  std::vector<ustring> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == ustring_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // A CR directly followed by LF is one break. Without this step the LF would start an extra
    // empty line.
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace wagora::gui
