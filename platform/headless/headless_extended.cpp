// The headless extended controls: their items live in an ItemModel, and a person's choices of
// tabs, list items, nodes, buttons and check boxes raise the events the wx backend raises.
#include <algorithm>

#include "platform/headless/headless_widgets.h"
#include "platform/widget_rules.h"

namespace wagora::platform {

using P = WidgetProperty;
using K = WidgetKind;
using E = WidgetEventKind;
using I = ItemProperty;

namespace {

// The height a row of tabs takes above the pages, as GTK draws it with the default font.
constexpr int kTabRowHeight = 28;

}  // namespace

// Asks the shared model helper first. Only the four client-area properties of a tab strip are
// computed here; any other property, or any other kind, gives false with no value set.
bool HeadlessWidgets::GetFromModel(Widget& w, WidgetProperty property, PropertyValue& value) {
  if (ModelWidgetValue(*w.model, property, value)) return true;
  switch (property) {
    // The pages of a tab strip lie below its row of tabs (or beside it), with a border of 2.
    case P::kClientX:
    case P::kClientY:
    case P::kClientWidth:
    case P::kClientHeight: {
      if (w.kind != K::kTabStrip) return false;
      // Position 0 shifts the pages down by the tab row and 2 shifts them right. Any value of 2 or
      // more takes the row from the width, and anything below 2 takes it from the height. For
      // example, a 200×100 strip at (10,20) with position 0 gives x 12, y 50, width 196, height
      // 68.
      const int place = Int(w, P::kTabPosition);
      const int x = Int(w, P::kX) + 2 + (place == 2 ? kTabRowHeight : 0);
      const int y = Int(w, P::kY) + 2 + (place == 0 ? kTabRowHeight : 0);
      // The max keeps a strip smaller than its border and tab row from giving a negative size.
      const int width = std::max(0, Int(w, P::kWidth) - 4 - (place >= 2 ? kTabRowHeight : 0));
      const int height = std::max(0, Int(w, P::kHeight) - 4 - (place < 2 ? kTabRowHeight : 0));
      value = property == P::kClientX       ? x
              : property == P::kClientY     ? y
              : property == P::kClientWidth ? width
                                            : height;
      return true;
    }
    default:
      return false;
  }
}

// The model helper gets the first try. Only current row, current column and multi-select are
// handled here; false for the rest means this function set nothing.
bool HeadlessWidgets::SetInModel(Widget& w, WidgetProperty property, const PropertyValue& value,
                                 PropertyResult& result) {
  ItemModel& model = *w.model;
  if (SetModelWidgetValue(model, property, value, result)) return true;
  // Starts as kOk so that only a rejected value has to change it below.
  result = PropertyResult::kOk;
  switch (property) {
    case P::kCurrentRow:
    case P::kCurrentColumn: {
      const int limit = property == P::kCurrentRow ? model.RowCount() : model.ColumnCount();
      // Only the upper limit is checked. A model with 3 rows takes row 2, but row 3 gives
      // kBadValue and leaves the stored value as it was.
      if (std::get<int>(value) >= limit) {
        result = PropertyResult::kBadValue;
        return true;
      }
      Value(w, property) = value;
      return true;
    }
    case P::kMultiSelect:
      Value(w, property) = value;
      // Turning multi-select off narrows the selection to the single row that SelectedRow reports.
      if (!std::get<bool>(value)) model.SelectOnlyRow(model.SelectedRow());
      return true;
    default:
      return false;
  }
}

// Gives kNoSuchWidget for an unknown id and kNotForKind for a widget without a model, with a null
// pointer in both cases. Each caller below can therefore return the result as soon as the pointer
// is null.
ItemModel* HeadlessWidgets::ModelOf(WidgetId widget, PropertyResult& result) {
  Widget* w = Find(widget);
  result = !w          ? PropertyResult::kNoSuchWidget
           : !w->model ? PropertyResult::kNotForKind
                       : PropertyResult::kOk;
  return result == PropertyResult::kOk ? w->model.get() : nullptr;
}

PropertyResult HeadlessWidgets::InsertColumn(WidgetId widget, int index, ustring_view text) {
  PropertyResult result;
  ItemModel* model = ModelOf(widget, result);
  if (!model) return result;
  // Columns can be added only to list views and grids. RemoveColumn makes no such check and leaves
  // the answer to the model.
  if (model->Kind() != K::kListView && model->Kind() != K::kGrid)
    return PropertyResult::kNotForKind;
  return model->InsertColumn(index, text);
}

PropertyResult HeadlessWidgets::RemoveColumn(WidgetId widget, int index) {
  PropertyResult result;
  ItemModel* model = ModelOf(widget, result);
  return model ? model->RemoveColumn(index) : result;
}

PropertyResult HeadlessWidgets::InsertNode(WidgetId widget, NodeId parent, ustring_view text,
                                           NodeId& node) {
  PropertyResult result;
  ItemModel* model = ModelOf(widget, result);
  if (!model) return result;
  if (model->Kind() != K::kTreeView) return PropertyResult::kNotForKind;
  return model->InsertNode(parent, text, node);
}

PropertyResult HeadlessWidgets::RemoveNode(WidgetId widget, NodeId node) {
  PropertyResult result;
  ItemModel* model = ModelOf(widget, result);
  return model ? model->RemoveNode(node) : result;
}

PropertyResult HeadlessWidgets::NodeChildren(WidgetId widget, NodeId parent,
                                             std::vector<NodeId>& children) {
  PropertyResult result;
  ItemModel* model = ModelOf(widget, result);
  if (!model) return result;
  // Null for a parent the model does not know, which is reported as kBadValue. Otherwise the list
  // is copied out.
  const std::vector<NodeId>* found = model->Children(parent);
  if (!found) return PropertyResult::kBadValue;
  children = *found;
  return PropertyResult::kOk;
}

PropertyResult HeadlessWidgets::NodeParent(WidgetId widget, NodeId node, NodeId& parent) {
  PropertyResult result;
  ItemModel* model = ModelOf(widget, result);
  if (!model) return result;
  if (!model->HasNode(node)) return PropertyResult::kBadValue;
  parent = model->ParentOf(node);
  return PropertyResult::kOk;
}

PropertyResult HeadlessWidgets::AllNodes(WidgetId widget, std::vector<NodeId>& nodes) {
  PropertyResult result;
  ItemModel* model = ModelOf(widget, result);
  if (!model) return result;
  nodes = model->NodeOrder();
  return PropertyResult::kOk;
}

PropertyResult HeadlessWidgets::GetItem(WidgetId widget, ItemAddress item, ItemProperty property,
                                        PropertyValue& value) {
  PropertyResult result;
  ItemModel* model = ModelOf(widget, result);
  return model ? model->Get(item, property, value) : result;
}

PropertyResult HeadlessWidgets::SetItem(WidgetId widget, ItemAddress item, ItemProperty property,
                                        const PropertyValue& value) {
  PropertyResult result;
  ItemModel* model = ModelOf(widget, result);
  if (!model) return result;
  PropertyValue normalised;
  // The value is normalised first, and any failure from that is returned unchanged before the
  // model is touched.
  if (PropertyResult r = NormaliseItemValue(property, value, normalised); r != PropertyResult::kOk)
    return r;
  // Selecting a row is handed to SelectItem instead of the model's Set. Clearing a selection, or
  // selecting anything that is not a row, goes straight to the model.
  if (property == I::kSelected && item.part == ItemPart::kRow && std::get<bool>(normalised))
    return SelectItem(widget, item.index, true);
  return model->Set(item, property, normalised);
}

namespace {

// A plain callback for ChooseItem and ActOnItem, whose owner argument is the HeadlessWidgets
// passed along with it.
bool RaiseFor(void* owner, WidgetEvent& event) {
  return static_cast<HeadlessWidgets*>(owner)->RaiseEvent(event);
}

}  // namespace

// The id is read before the sink runs, because the sink receives the event by non-const reference.
// Returns true only if the widget still exists after the handler.
bool HeadlessWidgets::RaiseEvent(WidgetEvent& event) {
  const WidgetId widget = event.widget;
  if (sink_) sink_->OnWidgetEvent(event);
  return Exists(widget);
}

// A slider takes the index as its new value. Every other kind must first take focus and is then
// handled by ChooseItem, with its check-box and label-edit settings.
bool HeadlessWidgets::SelectExtended(WidgetId widget, Widget& w, int index) {
  if (w.kind == K::kSlider) {
    // Dragging the thumb: it moves, then the value is told changed.
    SetChecked(widget, w, P::kValue, index);
    // If the scroll handler removed the slider, no value-change event follows, yet the call still
    // reports true.
    if (!Raise({.kind = E::kScroll, .widget = widget})) return true;
    Raise({.kind = E::kValueChange, .widget = widget});
    return true;
  }
  if (!PressFocus(widget)) return true;
  Widget* found = Find(widget);
  // Check boxes and label editing count only for kinds that have those properties and have them
  // turned on.
  const bool checks = KindHasProperty(found->kind, P::kCheckBoxes) && Bool(*found, P::kCheckBoxes);
  const bool edits = KindHasProperty(found->kind, P::kLabelEdit) && Bool(*found, P::kLabelEdit);
  return ChooseItem({widget, *found->model, checks, edits, RaiseFor, this}, index);
}

bool HeadlessWidgets::SimulateItem(WidgetId widget, WidgetEventKind action, ItemAddress item,
                                   ustring_view text) {
  // False for a widget that cannot be reached or has no item model; otherwise ActOnItem carries
  // out the action.
  if (!Reachable(widget)) return false;
  Widget* w = Find(widget);
  if (!w->model) return false;
  const bool checks = KindHasProperty(w->kind, P::kCheckBoxes) && Bool(*w, P::kCheckBoxes);
  const bool edits = KindHasProperty(w->kind, P::kLabelEdit) && Bool(*w, P::kLabelEdit);
  return ActOnItem({widget, *w->model, checks, edits, RaiseFor, this}, action, item, text);
}

}  // namespace wagora::platform
