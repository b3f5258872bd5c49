// The items of an extended control kept without a toolkit: rows with their cells, columns, and
// tree nodes, each with the item properties written to it. The headless backend keeps its
// extended controls in it alone; the wx backend keeps it beside the native widget as the record
// of what the script wrote, so that both backends read back the same values.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/widgets.h"

namespace wagora::platform {

class ItemModel {
 public:
  explicit ItemModel(WidgetKind kind) : kind_(kind) {}

  WidgetKind Kind() const { return kind_; }

  // Rows; `index` -1 appends. A grid row gets one empty cell per column.
  PropertyResult InsertRow(int index, ustring_view text, int& at);
  PropertyResult RemoveRow(int index);
  void ClearRows();
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // A grid's row and column counts: rows and columns are added empty or cut off.
  void ResizeGrid(int rows, int columns);

  PropertyResult InsertColumn(int index, ustring_view text);
  PropertyResult RemoveColumn(int index);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }

  PropertyResult InsertNode(NodeId parent, ustring_view text, NodeId& node);
  // Removes a node with everything below it.
  PropertyResult RemoveNode(NodeId node);
  void ClearNodes();
  bool HasNode(NodeId node) const { return nodes_.contains(node); }
  const std::vector<NodeId>* Children(NodeId parent) const;
  NodeId ParentOf(NodeId node) const;
  // Every node in the order it was added.
  const std::vector<NodeId>& NodeOrder() const { return order_; }

  PropertyResult Get(ItemAddress item, ItemProperty property, PropertyValue& value) const;
  // Stores a value; the caller has checked its type with NormaliseItemValue.
  PropertyResult Set(ItemAddress item, ItemProperty property, const PropertyValue& value);
  bool Exists(ItemAddress item) const;

  // The first selected row, -1 for none.
  int SelectedRow() const;
  // Selects one row alone (-1 for none).
  void SelectOnlyRow(int index);
  NodeId SelectedNode() const { return selectedNode_; }
  void SelectNode(NodeId node) { selectedNode_ = nodes_.contains(node) ? node : kNoNode; }

 private:
  struct Entry {
    ustring text;
    std::vector<ustring> cells;  // grid: from column 0; list view: sub-items from column 1
    std::vector<std::pair<ItemProperty, PropertyValue>> values;  // what differs from defaults
    NodeId parent = kNoNode;
    std::vector<NodeId> children;
  };
  Entry* Find(ItemAddress item);
  const Entry* Find(ItemAddress item) const;
  PropertyValue Default(ItemAddress item, ItemProperty property) const;
  void RemoveNodeTree(NodeId node);

  WidgetKind kind_;
  std::vector<Entry> rows_;
  std::vector<Entry> columns_;
  std::unordered_map<NodeId, Entry> nodes_;
  std::vector<NodeId> roots_;
  std::vector<NodeId> order_;
  NodeId nextNode_ = 1;
  NodeId selectedNode_ = kNoNode;
  // Grid cells' own values (colours, fonts, alignment) by row and column.
  std::unordered_map<int64_t, std::vector<std::pair<ItemProperty, PropertyValue>>> cellValues_;
};

// The widget properties that an extended control's items answer (counts, the chosen row or node,
// the text of the chosen tab or item); false for the others.
bool ModelWidgetValue(const ItemModel& model, WidgetProperty property, PropertyValue& value);
// Writes one of them; false for the others. `result` says whether the value fitted.
bool SetModelWidgetValue(ItemModel& model, WidgetProperty property, const PropertyValue& value,
                         PropertyResult& result);

// The events of a person's action on items, raised through `raise` (which answers false when the
// widget is gone afterwards), in the same order in both backends. The model is changed as the
// native widget changes; `checkBoxes` and `labelEdit` are the control's settings.
struct ItemActionContext {
  WidgetId widget;
  ItemModel& model;
  bool checkBoxes;
  bool labelEdit;
  // Raises one event; false when the widget is gone afterwards.
  bool (*raise)(void* owner, WidgetEvent& event);
  void* owner;
};
// Choosing row or node `index` (from 0; nodes in the order they were added): selection change,
// then click. A tool bar's button is pressed instead.
bool ChooseItem(const ItemActionContext& context, int index);
// A tool bar button click, a column header click, a check box toggle, expanding or collapsing a
// node, or an edit of an item's text (edit start, then edit end, each of which the sink may
// cancel).
bool ActOnItem(const ItemActionContext& context, WidgetEventKind action, ItemAddress item,
               ustring_view text);

// Converts a written item value to the property's type: kBadValue for a text given to a number or
// the other way round.
PropertyResult NormaliseItemValue(ItemProperty property, const PropertyValue& value,
                                  PropertyValue& normalised);

}  // namespace wagora::platform
