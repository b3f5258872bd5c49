// The items of extended controls in memory. Only values that differ from an item's defaults are
// stored, so that a list of ten thousand rows costs little more than their texts.
#include "platform/item_model.h"

#include <algorithm>
#include <cmath>

#include "platform/widget_rules.h"

namespace wagora::platform {

namespace {

using I = ItemProperty;

// The type each item property is stored as; NormaliseItemValue and Default both choose by it.
enum class ItemType { kText, kBool, kInt, kDouble };

// Any property not listed among the texts, the booleans or the font size is an integer, so
// colours, widths, alignment, order, style and the like all fall to kInt.
ItemType TypeOf(ItemProperty property) {
  switch (property) {
    case I::kText:
    case I::kKey:
    case I::kTag:
    case I::kToolTip:
    case I::kImage:
    case I::kFontName:
    case I::kDescription:
      return ItemType::kText;
    case I::kChecked:
    case I::kBold:
    case I::kItalic:
    case I::kUnderline:
    case I::kEnabled:
    case I::kVisible:
    case I::kSelected:
    case I::kExpanded:
      return ItemType::kBool;
    case I::kFontSize:
      return ItemType::kDouble;
    default:
      return ItemType::kInt;
  }
}

// Packs a grid cell's row into the upper 32 bits and its column into the lower 32, so one key
// names one cell in cellValues_: row 2, column 5 gives 0x0000000200000005. The column goes through
// uint32_t so that its sign cannot spill into the row bits; ResizeGrid splits the key again with a
// shift and a mask.
int64_t CellKey(int row, int column) {
  return (static_cast<int64_t>(row) << 32) | static_cast<uint32_t>(column);
}

// A linear search of an item's short list of written properties; null means the property still has
// its default.
const PropertyValue* Lookup(const std::vector<std::pair<ItemProperty, PropertyValue>>& values,
                            ItemProperty property) {
  for (const auto& [which, value] : values) {
    if (which == property) return &value;
  }
  return nullptr;
}

// Overwrites a property's stored value in place or appends it, so each property appears at most
// once in the list. A value equal to the default is stored all the same.
void Store(std::vector<std::pair<ItemProperty, PropertyValue>>& values, ItemProperty property,
           const PropertyValue& value) {
  for (auto& [which, stored] : values) {
    if (which == property) {
      stored = value;
      return;
    }
  }
  values.emplace_back(property, value);
}

}  // namespace

// Text properties take only strings; every other property takes an int, double or bool but never a
// string.
PropertyResult NormaliseItemValue(ItemProperty property, const PropertyValue& value,
                                  PropertyValue& normalised) {
  const ItemType type = TypeOf(property);
  if (type == ItemType::kText) {
    if (!std::holds_alternative<ustring>(value)) return PropertyResult::kBadValue;
    normalised = value;
    return PropertyResult::kOk;
  }
  if (std::holds_alternative<ustring>(value)) return PropertyResult::kBadValue;
  // Whichever numeric alternative the value holds is read into one double, a bool as 1 or 0.
  double number = 0;
  if (auto* i = std::get_if<int>(&value)) number = *i;
  if (auto* d = std::get_if<double>(&value)) number = *d;
  if (auto* b = std::get_if<bool>(&value)) number = *b ? 1 : 0;
  // NaN and infinities are refused before any conversion.
  if (!std::isfinite(number)) return PropertyResult::kBadValue;
  switch (type) {
    case ItemType::kBool:
      // Any non-zero number is true, so 2 or -0.5 turns a flag on.
      normalised = number != 0;
      return PropertyResult::kOk;
    case ItemType::kDouble:
      // The font size, the only kDouble property, must be positive: 0 or a negative size is
      // kBadValue.
      if (number <= 0) return PropertyResult::kBadValue;
      normalised = number;
      return PropertyResult::kOk;
    default:
      break;
  }
  // The 32-bit int range is checked before the cast below, so that the conversion cannot overflow.
  if (number < -2147483648.0 || number > 2147483647.0) return PropertyResult::kBadValue;
  // Sizes are never negative.
  if ((property == I::kWidth || property == I::kHeight || property == I::kMinWidth) && number < 0)
    return PropertyResult::kBadValue;
  // Rounds halves upward: 2.5 becomes 3, -2.5 becomes -2 and -2.6 becomes -3.
  normalised = static_cast<int>(std::floor(number + 0.5));
  return PropertyResult::kOk;
}

// The value an item reports for a property nothing was written to. It depends on the widget kind
// and the item part, so it is worked out on each read and never stored.
PropertyValue ItemModel::Default(ItemAddress item, ItemProperty property) const {
  switch (property) {
    case I::kForeColor:
      return kColorWindowText;
    case I::kBackColor:
      return kColorWindow;
    case I::kFontName:
      return ustring(kDefaultFontName);
    case I::kFontSize:
      return kDefaultFontSize;
    case I::kEnabled:
    case I::kVisible:
      return true;
    case I::kWidth:
      // A grid column is 64 wide and any other column 100; a status bar's items are 96, all other
      // items 0.
      if (item.part == ItemPart::kColumn) return kind_ == WidgetKind::kGrid ? 64 : 100;
      return kind_ == WidgetKind::kStatusBar ? 96 : 0;
    case I::kHeight:
      return kind_ == WidgetKind::kGrid ? 18 : 0;
    case I::kAlignment:
      // Only grid cells get 9; every other item gets 0.
      return item.part == ItemPart::kCell && kind_ == WidgetKind::kGrid ? 9 : 0;
    case I::kOrder:
      // A column's default order is its own index, so column 3 has order 3 until an order is
      // written.
      return item.part == ItemPart::kColumn ? item.index : 0;
    case I::kMinWidth:
      return 10;
    case I::kBevel:
      return 1;
    default:
      break;
  }
  // Properties without a special default take the empty value of their type.
  switch (TypeOf(property)) {
    case ItemType::kText:
      return ustring();
    case ItemType::kBool:
      return false;
    case ItemType::kDouble:
      return 0.0;
    case ItemType::kInt:
      break;
  }
  return 0;
}

// Both -1 and RowCount() append; `at` receives the position the row finally takes.
PropertyResult ItemModel::InsertRow(int index, ustring_view text, int& at) {
  if (index < -1 || index > RowCount()) return PropertyResult::kBadValue;
  at = index == -1 ? RowCount() : index;
  Entry entry;
  entry.text = ustring(text);
  if (kind_ == WidgetKind::kGrid) {
    // A grid row starts with one cell per column, and its text is copied into cell 0 so that the
    // row's text and its first cell agree.
    entry.cells.assign(columns_.size(), ustring());
    if (!entry.cells.empty()) entry.cells[0] = entry.text;
  }
  rows_.insert(rows_.begin() + at, std::move(entry));
  return PropertyResult::kOk;
}

// Later rows move down by one.
PropertyResult ItemModel::RemoveRow(int index) {
  if (index < 0 || index >= RowCount()) return PropertyResult::kBadValue;
  rows_.erase(rows_.begin() + index);
  return PropertyResult::kOk;
}

void ItemModel::ClearRows() {
  rows_.clear();
  // Cell values are keyed by row and column, so they go with the rows.
  cellValues_.clear();
}

// Negative counts are clamped to zero.
void ItemModel::ResizeGrid(int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  while (ColumnCount() < columns) columns_.emplace_back();
  if (ColumnCount() > columns) columns_.resize(columns);
  rows_.resize(rows);
  // Every row is brought to the new column count, new cells empty.
  for (Entry& row : rows_) row.cells.resize(columns);
  // Drops the stored cell values whose row or column now lies outside the grid: cutting 10 rows by
  // 4 columns to 5 by 3 removes the keys with row 5 or more or with column 3 or more.
  std::erase_if(cellValues_, [&](const auto& cell) {
    return (cell.first >> 32) >= rows || static_cast<int>(cell.first & 0xFFFFFFFF) >= columns;
  });
}

// Both -1 and ColumnCount() append.
PropertyResult ItemModel::InsertColumn(int index, ustring_view text) {
  if (index < -1 || index > ColumnCount()) return PropertyResult::kBadValue;
  const int at = index == -1 ? ColumnCount() : index;
  Entry column;
  column.text = ustring(text);
  columns_.insert(columns_.begin() + at, std::move(column));
  if (kind_ == WidgetKind::kGrid) {
    // Each grid row gets an empty cell at the same position, so cells stay in line with their
    // columns; a list view's sub-items are left as they are.
    for (Entry& row : rows_) row.cells.insert(row.cells.begin() + at, ustring());
  }
  return PropertyResult::kOk;
}

PropertyResult ItemModel::RemoveColumn(int index) {
  if (index < 0 || index >= ColumnCount()) return PropertyResult::kBadValue;
  columns_.erase(columns_.begin() + index);
  for (Entry& row : rows_) {
    // A list view's column 0 is the item's own text; its sub-items start at column 1.
    const int cell = kind_ == WidgetKind::kGrid ? index : index - 1;
    // Removing a list view's column 0 gives cell -1, so no sub-item is erased; a row with fewer
    // sub-items than the column's position is left alone.
    if (cell >= 0 && cell < static_cast<int>(row.cells.size()))
      row.cells.erase(row.cells.begin() + cell);
  }
  return PropertyResult::kOk;
}

// An unknown parent is refused; kNoNode makes a root.
PropertyResult ItemModel::InsertNode(NodeId parent, ustring_view text, NodeId& node) {
  if (parent != kNoNode && !nodes_.contains(parent)) return PropertyResult::kBadValue;
  // Ids come from a counter that only rises, so an id is not handed out again after its node is
  // removed.
  node = nextNode_++;
  Entry& entry = nodes_[node];
  entry.text = ustring(text);
  entry.parent = parent;
  (parent == kNoNode ? roots_ : nodes_[parent].children).push_back(node);
  // order_ holds every node in the order it was added; the item count and ChooseItem index into
  // it.
  order_.push_back(node);
  return PropertyResult::kOk;
}

// Removes a node and everything below it, depth first, from nodes_ and order_, and clears the
// selection if it lay in that subtree. It does not unlink the node from its parent's list;
// RemoveNode does that first.
void ItemModel::RemoveNodeTree(NodeId node) {
  const auto found = nodes_.find(node);
  if (found == nodes_.end()) return;
  // The child list is copied because each recursive call erases entries of nodes_, including the
  // one this list belongs to.
  const std::vector<NodeId> children = found->second.children;
  for (NodeId child : children) RemoveNodeTree(child);
  nodes_.erase(node);
  std::erase(order_, node);
  if (selectedNode_ == node) selectedNode_ = kNoNode;
}

PropertyResult ItemModel::RemoveNode(NodeId node) {
  const auto found = nodes_.find(node);
  if (found == nodes_.end()) return PropertyResult::kBadValue;
  const NodeId parent = found->second.parent;
  // Unlinks the node from its parent's children or from the roots before its subtree goes.
  std::erase(parent == kNoNode ? roots_ : nodes_[parent].children, node);
  RemoveNodeTree(node);
  return PropertyResult::kOk;
}

// nextNode_ is kept, so ids after a clear continue from the last one.
void ItemModel::ClearNodes() {
  nodes_.clear();
  roots_.clear();
  order_.clear();
  selectedNode_ = kNoNode;
}

// kNoNode asks for the roots; an unknown node gives null.
const std::vector<NodeId>* ItemModel::Children(NodeId parent) const {
  if (parent == kNoNode) return &roots_;
  const auto found = nodes_.find(parent);
  return found == nodes_.end() ? nullptr : &found->second.children;
}

NodeId ItemModel::ParentOf(NodeId node) const {
  const auto found = nodes_.find(node);
  return found == nodes_.end() ? kNoNode : found->second.parent;
}

// Reuses the const lookup and casts the result back, as the entries belong to this model.
ItemModel::Entry* ItemModel::Find(ItemAddress item) {
  return const_cast<Entry*>(static_cast<const ItemModel*>(this)->Find(item));
}

// Resolves an address to the entry holding its data: a cell resolves to its row, and a node's
// index is its id.
const ItemModel::Entry* ItemModel::Find(ItemAddress item) const {
  switch (item.part) {
    case ItemPart::kRow:
    case ItemPart::kCell:
      if (item.index < 0 || item.index >= RowCount()) return nullptr;
      // A cell's column must not be negative; only a grid bounds it by the column count, as a list
      // view's sub-items may lie beyond its columns.
      if (item.part == ItemPart::kCell &&
          (item.column < 0 || (kind_ == WidgetKind::kGrid && item.column >= ColumnCount())))
        return nullptr;
      return &rows_[item.index];
    case ItemPart::kColumn:
      return item.index >= 0 && item.index < ColumnCount() ? &columns_[item.index] : nullptr;
    case ItemPart::kNode: {
      const auto found = nodes_.find(item.index);
      return found == nodes_.end() ? nullptr : &found->second;
    }
  }
  return nullptr;
}

bool ItemModel::Exists(ItemAddress item) const {
  return Find(item) != nullptr;
}

PropertyResult ItemModel::Get(ItemAddress item, ItemProperty property, PropertyValue& value) const {
  const Entry* entry = Find(item);
  if (!entry) return PropertyResult::kBadValue;
  // Grid cell c is cells[c]; in a list view column 0 is the row's text and column c of 1 or more
  // is cells[c - 1]. A cell past the stored ones reads as empty text.
  if (item.part == ItemPart::kCell) {
    if (property == I::kText) {
      const int cell = kind_ == WidgetKind::kGrid ? item.column : item.column - 1;
      if (cell < 0) {
        value = entry->text;
      } else {
        value = cell < static_cast<int>(entry->cells.size()) ? entry->cells[cell] : ustring();
      }
      return PropertyResult::kOk;
    }
    // Other grid cell properties come from cellValues_ and not from the row, so each cell has its
    // own colours and fonts.
    if (kind_ == WidgetKind::kGrid) {
      const auto found = cellValues_.find(CellKey(item.index, item.column));
      const PropertyValue* stored =
          found == cellValues_.end() ? nullptr : Lookup(found->second, property);
      value = stored ? *stored : Default(item, property);
      return PropertyResult::kOk;
    }
    // A list view's sub-items share their item's look.
    item.part = ItemPart::kRow;
  }
  if (property == I::kText) {
    value = entry->text;
    return PropertyResult::kOk;
  }
  // A node's selection lives in selectedNode_, not among its values, so at most one node is
  // selected.
  if (property == I::kSelected && item.part == ItemPart::kNode) {
    value = selectedNode_ == item.index;
    return PropertyResult::kOk;
  }
  // Any other property is its stored value or else the computed default.
  const PropertyValue* stored = Lookup(entry->values, property);
  value = stored ? *stored : Default(item, property);
  return PropertyResult::kOk;
}

// Routes writes as Get routes reads. The value must already hold the property's type, as std::get
// throws std::bad_variant_access on another alternative.
PropertyResult ItemModel::Set(ItemAddress item, ItemProperty property, const PropertyValue& value) {
  Entry* entry = Find(item);
  if (!entry) return PropertyResult::kBadValue;
  if (item.part == ItemPart::kCell) {
    if (property == I::kText) {
      const int cell = kind_ == WidgetKind::kGrid ? item.column : item.column - 1;
      if (cell < 0) {
        entry->text = std::get<ustring>(value);
        return PropertyResult::kOk;
      }
      // Writing past the stored cells grows the list with empty texts: list view column 5 of a row
      // with two sub-items is cell 4, so the list grows to five.
      if (cell >= static_cast<int>(entry->cells.size())) entry->cells.resize(cell + 1);
      entry->cells[cell] = std::get<ustring>(value);
      // A grid row's text is its first cell.
      if (kind_ == WidgetKind::kGrid && cell == 0) entry->text = entry->cells[0];
      return PropertyResult::kOk;
    }
    if (kind_ == WidgetKind::kGrid) {
      Store(cellValues_[CellKey(item.index, item.column)], property, value);
      return PropertyResult::kOk;
    }
  }
  if (property == I::kText) {
    entry->text = std::get<ustring>(value);
    // A grid row's new text is copied into cell 0, keeping the two in step from this side too.
    if (kind_ == WidgetKind::kGrid && item.part == ItemPart::kRow && !entry->cells.empty())
      entry->cells[0] = entry->text;
    return PropertyResult::kOk;
  }
  // True selects this node in place of any other; false clears the selection only when this node
  // held it.
  if (property == I::kSelected && item.part == ItemPart::kNode) {
    if (std::get<bool>(value))
      selectedNode_ = item.index;
    else if (selectedNode_ == item.index)
      selectedNode_ = kNoNode;
    return PropertyResult::kOk;
  }
  // A list view's sub-items arrive here with their row's entry, so their look is written to the
  // row.
  Store(entry->values, property, value);
  return PropertyResult::kOk;
}

// Scans in row order and returns the first row whose stored kSelected is true; rows never written
// count as unselected.
int ItemModel::SelectedRow() const {
  for (int i = 0; i < RowCount(); ++i) {
    const PropertyValue* selected = Lookup(rows_[i].values, I::kSelected);
    if (selected && std::get<bool>(*selected)) return i;
  }
  return -1;
}

// Writes true to `index` and false to every row that already has a stored kSelected, so unwritten
// rows stay without an entry; -1 or any index out of range deselects all.
void ItemModel::SelectOnlyRow(int index) {
  for (int i = 0; i < RowCount(); ++i) {
    const bool chosen = i == index;
    if (chosen || Lookup(rows_[i].values, I::kSelected))
      Store(rows_[i].values, I::kSelected, chosen);
  }
}

}  // namespace wagora::platform

namespace wagora::platform {

using E = WidgetEventKind;
using K = WidgetKind;
using P = WidgetProperty;

// False tells the caller that the property is not one the model answers.
bool ModelWidgetValue(const ItemModel& model, WidgetProperty property, PropertyValue& value) {
  switch (property) {
    case P::kItemCount:
      // A tree view counts its nodes at every depth, not only the roots.
      value = model.Kind() == K::kTreeView ? static_cast<int>(model.NodeOrder().size())
                                           : model.RowCount();
      return true;
    case P::kSelectedIndex:
      value = model.SelectedRow();
      return true;
    case P::kColumnCount:
      value = model.ColumnCount();
      return true;
    case P::kRowCount:
      value = model.RowCount();
      return true;
    case P::kSelectedNode:
      value = model.SelectedNode();
      return true;
    case P::kText: {
      // The chosen tab's, item's or node's text.
      PropertyValue text = ustring();
      if (model.Kind() == K::kTabStrip || model.Kind() == K::kListView) {
        const int row = model.SelectedRow();
        // With no selected row the text stays empty.
        if (row >= 0) model.Get({ItemPart::kRow, row}, ItemProperty::kText, text);
      } else if (model.Kind() == K::kTreeView) {
        // With no selected node Get finds no entry and the text stays empty.
        model.Get({ItemPart::kNode, model.SelectedNode()}, ItemProperty::kText, text);
      } else {
        return false;
      }
      value = text;
      return true;
    }
    default:
      return false;
  }
}

// The return says whether the property belongs to the model; `result` says whether the value was
// refused. Numbers are read with std::get<int>, so the caller must pass ints.
bool SetModelWidgetValue(ItemModel& model, WidgetProperty property, const PropertyValue& value,
                         PropertyResult& result) {
  result = PropertyResult::kOk;
  switch (property) {
    case P::kSelectedIndex: {
      const int index = std::get<int>(value);
      // A negative index is not refused: SelectOnlyRow then clears the selection. Only an index
      // past the last row is.
      if (index >= model.RowCount()) {
        result = PropertyResult::kBadValue;
      } else {
        model.SelectOnlyRow(index);
      }
      return true;
    }
    case P::kColumnCount:
      if (model.Kind() != K::kGrid) {
        result = PropertyResult::kNotForKind;
      } else {
        model.ResizeGrid(model.RowCount(), std::get<int>(value));
      }
      return true;
    case P::kRowCount:
      // Any kind can set the row count through ResizeGrid, which also brings every row's cells to
      // the current column count.
      model.ResizeGrid(std::get<int>(value), model.ColumnCount());
      return true;
    case P::kSelectedNode: {
      const NodeId node = std::get<int>(value);
      // kNoNode passes and clears the selection.
      if (node != kNoNode && !model.HasNode(node)) {
        result = PropertyResult::kBadValue;
      } else {
        model.SelectNode(node);
      }
      return true;
    }
    case P::kText:
      // Writing renames the chosen item or node; a tab is renamed by its own words.
      if (model.Kind() == K::kTabStrip) {
        result = PropertyResult::kNotForKind;
      } else if (model.Kind() == K::kListView) {
        const int row = model.SelectedRow();
        if (row >= 0) model.Set({ItemPart::kRow, row}, ItemProperty::kText, value);
      } else if (model.Kind() == K::kTreeView) {
        if (model.SelectedNode() != kNoNode)
          model.Set({ItemPart::kNode, model.SelectedNode()}, ItemProperty::kText, value);
      } else {
        return false;
      }
      return true;
    default:
      return false;
  }
}

// False when the index is out of range or the kind has nothing to choose.
bool ChooseItem(const ItemActionContext& context, int index) {
  ItemModel& model = context.model;
  WidgetEvent change{.kind = E::kSelectionChange, .widget = context.widget};
  switch (model.Kind()) {
    case K::kTabStrip:
    case K::kListView:
      if (index < 0 || index >= model.RowCount()) return false;
      model.SelectOnlyRow(index);
      change.item = index;
      break;
    case K::kTreeView: {
      // `index` counts nodes in the order they were added, so 0 is the oldest node still present.
      const std::vector<NodeId>& order = model.NodeOrder();
      if (index < 0 || index >= static_cast<int>(order.size())) return false;
      model.SelectNode(order[index]);
      change.item = order[index];
      break;
    }
    case K::kToolBar:
      // Choosing a button of a tool bar is pressing it.
      return ActOnItem(context, E::kClick, {ItemPart::kRow, index}, {});
    default:
      return false;
  }
  // The click names the same item as the selection change: a row index or a node id.
  WidgetEvent click{.kind = E::kClick, .widget = context.widget};
  click.item = change.item;
  // When the selection change leaves the widget gone, no click is raised; the choice itself still
  // counts as made.
  if (!context.raise(context.owner, change)) return true;
  context.raise(context.owner, click);
  return true;
}

// False when the item does not exist or the action does not apply to this kind, part or setting.
// The event names the address's index: a row, a column or a node id.
bool ActOnItem(const ItemActionContext& context, WidgetEventKind action, ItemAddress item,
               ustring_view text) {
  ItemModel& model = context.model;
  if (!model.Exists(item)) return false;
  PropertyValue value;
  WidgetEvent event{.kind = action, .widget = context.widget};
  event.item = item.index;
  switch (action) {
    case E::kClick:
      // Only a tool bar's buttons can be clicked, and only while they are enabled.
      if (model.Kind() != K::kToolBar) return false;
      model.Get(item, ItemProperty::kEnabled, value);
      if (!std::get<bool>(value)) return false;
      // A check button stays down or comes up; a separator is no button.
      model.Get(item, ItemProperty::kStyle, value);
      if (std::get<int>(value) == 3) return false;
      if (std::get<int>(value) == 1) {
        model.Get(item, ItemProperty::kChecked, value);
        model.Set(item, ItemProperty::kChecked, !std::get<bool>(value));
      }
      context.raise(context.owner, event);
      return true;
    case E::kColumnClick:
      // A column header click carries the header's text.
      if (model.Kind() != K::kListView || item.part != ItemPart::kColumn) return false;
      model.Get(item, ItemProperty::kText, value);
      event.text = std::get<ustring>(value);
      context.raise(context.owner, event);
      return true;
    case E::kItemCheck:
      // The check state is flipped before the owner hears of it, so the handler reads the new
      // state.
      if (!context.checkBoxes) return false;
      model.Get(item, ItemProperty::kChecked, value);
      model.Set(item, ItemProperty::kChecked, !std::get<bool>(value));
      context.raise(context.owner, event);
      return true;
    case E::kExpand:
    case E::kCollapse: {
      // Only a node with children can expand or collapse; a leaf gives false.
      if (item.part != ItemPart::kNode) return false;
      const std::vector<NodeId>* children = model.Children(item.index);
      if (!children || children->empty()) return false;
      model.Set(item, ItemProperty::kExpanded, action == E::kExpand);
      context.raise(context.owner, event);
      return true;
    }
    case E::kLabelEditEnd: {
      if (!context.labelEdit) return false;
      WidgetEvent start{.kind = E::kLabelEditStart, .widget = context.widget};
      start.item = item.index;
      // The start event comes first; when it leaves the widget gone or is cancelled, no end event
      // follows and the text stays as it was.
      if (!context.raise(context.owner, start) || start.cancelled) return true;
      event.text = ustring(text);
      if (!context.raise(context.owner, event)) return true;
      // The item is looked up again because the handlers may have removed it; the text is written
      // only if the end event was not cancelled.
      if (!event.cancelled && model.Exists(item))
        model.Set(item, ItemProperty::kText, ustring(text));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace wagora::platform
