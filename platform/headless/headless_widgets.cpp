// The headless widgets: creation, the property store with the rules of each kind, and list rows.
#include "platform/headless/headless_widgets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/widget_folders.h"
#include "platform/widget_rules.h"

namespace wagora::platform {

using P = WidgetProperty;
using K = WidgetKind;

namespace {

// Without a picture decoder, a picture file is taken when it is a file that can be read: a file
// that is missing or unreadable is refused as the wx backend refuses it.
bool CanReadFile(const ustring& path) {
  // An empty path passes without touching the disk.
  if (path.empty()) return true;
  const std::string bytes = ToUtf8(path);
  struct stat info;
  // The path must be a regular file, not a folder, and readable by this process.
  return stat(bytes.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(bytes.c_str(), R_OK) == 0;
}

}  // namespace

HeadlessWidgets::HeadlessWidgets() = default;

// Returns a pointer into widgets_, or null for an unknown id.
HeadlessWidgets::Widget* HeadlessWidgets::Find(WidgetId widget) {
  auto it = widgets_.find(widget);
  return it == widgets_.end() ? nullptr : &it->second;
}

// Takes the next id and sets every property to its kind's default. It then fills the rows for
// folder and drive lists, sizes the selection flags to match the rows, and makes a model for
// extended kinds.
WidgetId HeadlessWidgets::Add(WidgetKind kind, WidgetId parent) {
  const WidgetId id = nextId_++;
  Widget& w = widgets_[id];
  w.kind = kind;
  w.parent = parent;
  for (int i = 0; i < kWidgetPropertyCount; ++i) {
    w.values[i] = DefaultValue(kind, static_cast<WidgetProperty>(i));
  }
  // The new id goes at the end of the parent's children, which ZOrder treats as the front.
  if (parent != kNoWidget) widgets_[parent].children.push_back(id);
  if (kind == K::kFolderList) {
    Value(w, P::kFolder) = FolderListStart();
    // A folder list starts at FolderListStart, with its subfolders as rows.
    ListSubfolders(Text(w, P::kFolder), w.items);
  } else if (kind == K::kDriveList) {
    w.items = ListDrives();
  }
  w.selected.assign(w.items.size(), false);
  // A drive list starts with its first row selected; SelectOnly selects nothing when no drive is
  // listed.
  if (kind == K::kDriveList) SelectOnly(w, 0);
  if (IsExtendedKind(kind)) w.model = std::make_unique<ItemModel>(kind);
  return id;
}

WidgetId HeadlessWidgets::CreateWindow(WindowStyle style) {
  const WidgetId id = Add(K::kWindow, kNoWidget);
  Widget& w = widgets_[id];
  Value(w, P::kWindowStyle) = static_cast<int>(style);
  if (style == WindowStyle::kFullScreen) {
    Value(w, P::kWindowState) = 2;
  }
  return id;
}

// A control goes only into an existing container, and a window cannot be made this way. A refusal
// returns kNoWidget.
WidgetId HeadlessWidgets::CreateControl(WidgetKind kind, WidgetId parent) {
  Widget* container = Find(parent);
  if (kind == K::kWindow || !container || !IsContainer(container->kind)) return kNoWidget;
  return Add(kind, parent);
}

bool HeadlessWidgets::Destroy(WidgetId widget) {
  Widget* w = Find(widget);
  if (!w) return false;
  // Children are destroyed first, from a copy of the list, since each destroyed child erases
  // itself from its parent's list.
  const std::vector<WidgetId> children = w->children;
  for (WidgetId child : children) Destroy(child);
  // Looked up again after the children were erased.
  w = Find(widget);
  if (Widget* parent = Find(w->parent)) std::erase(parent->children, widget);
  widgets_.erase(widget);
  // Focus, active and modal references to the removed id are cleared. No focus-lost event is
  // raised.
  if (focus_ == widget) focus_ = kNoWidget;
  if (active_ == widget) active_ = kNoWidget;
  if (modal_ == widget) modal_ = kNoWidget;
  return true;
}

std::optional<WidgetKind> HeadlessWidgets::KindOf(WidgetId widget) const {
  auto it = widgets_.find(widget);
  if (it == widgets_.end()) return std::nullopt;
  return it->second.kind;
}

WidgetId HeadlessWidgets::ParentOf(WidgetId widget) const {
  auto it = widgets_.find(widget);
  return it == widgets_.end() ? kNoWidget : it->second.parent;
}

bool HeadlessWidgets::Reparent(WidgetId widget, WidgetId container) {
  Widget* w = Find(widget);
  Widget* to = Find(container);
  // Windows cannot be moved, and the target must be an existing container other than the widget
  // itself.
  if (!w || !to || w->kind == K::kWindow || !IsContainer(to->kind) || widget == container) {
    return false;
  }
  // A container cannot move into one of its own controls.
  for (WidgetId up = container; up != kNoWidget; up = ParentOf(up)) {
    if (up == widget) return false;
  }
  // The widget leaves its old parent's children and joins the end of the new parent's children.
  std::erase(widgets_[w->parent].children, widget);
  w->parent = container;
  to->children.push_back(widget);
  return true;
}

PropertyResult HeadlessWidgets::Get(WidgetId widget, WidgetProperty property,
                                    PropertyValue& value) {
  Widget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  if (!KindHasProperty(w->kind, property)) return PropertyResult::kNotForKind;
  // A model answers first when GetFromModel takes the property; otherwise the switch below
  // applies.
  if (w->model && GetFromModel(*w, property, value)) return PropertyResult::kOk;
  const ustring& text = Text(*w, P::kText);
  // selStart is clamped to the text length, so substr never starts past the end.
  const auto selStart = std::min<size_t>(Int(*w, P::kSelStart), text.size());
  switch (property) {
    case P::kItemCount:
      value = static_cast<int>(w->items.size());
      return PropertyResult::kOk;
    case P::kSelectedIndex: {
      // Reports the first selected row, or -1 when none is selected; later selected rows of a
      // multi-select list are not reported.
      auto it = std::find(w->selected.begin(), w->selected.end(), true);
      value = it == w->selected.end() ? -1 : static_cast<int>(it - w->selected.begin());
      return PropertyResult::kOk;
    }
    case P::kText:
      // For kinds with rows other than a combo box, Text is the text of the selected row, or empty
      // when none is selected.
      if (KindHasItems(w->kind) && w->kind != K::kComboBox) {
        PropertyValue index;
        Get(widget, P::kSelectedIndex, index);
        const int row = std::get<int>(index);
        value = row < 0 ? ustring() : w->items[row];
        return PropertyResult::kOk;
      }
      break;
    case P::kSelText:
      // substr cuts a length that runs past the end back to the end of the text.
      value = text.substr(selStart, Int(*w, P::kSelLength));
      return PropertyResult::kOk;
    case P::kCaretLine:
    case P::kCaretColumn: {
      // Line and column count from 1, up to the caret. For "ab\ncd" with the caret at 4, before is
      // "ab\nc", so the line is 2, lineStart is 2, and the column is 1 + (4 - 2 - 1) = 2.
      const auto before = text.substr(0, selStart);
      const size_t lineStart = before.rfind(kLF);
      value = property == P::kCaretLine
                  ? 1 + static_cast<int>(std::count(before.begin(), before.end(), kLF))
                  : 1 + static_cast<int>(lineStart == ustring::npos ? selStart
                                                                    : selStart - lineStart - 1);
      return PropertyResult::kOk;
    }
    case P::kFocused:
      value = focus_ == widget;
      return PropertyResult::kOk;
    case P::kActive:
      value = active_ == widget;
      return PropertyResult::kOk;
    case P::kClientWidth:
    case P::kClientHeight:
      // Without a frame around it, a window's inside is its whole size.
      value = Value(*w, property == P::kClientWidth ? P::kWidth : P::kHeight);
      return PropertyResult::kOk;
    default:
      break;
  }
  // Any other property is read straight from the store.
  value = Value(*w, property);
  return PropertyResult::kOk;
}

// Clears every flag, then sets one. An index of -1 or past the end leaves none selected.
void HeadlessWidgets::SelectOnly(Widget& w, int index) {
  std::fill(w.selected.begin(), w.selected.end(), false);
  if (index >= 0 && index < static_cast<int>(w.selected.size())) w.selected[index] = true;
}

// Sets 1 on the given option and 0 on every other option under the same parent; siblings of other
// kinds are left alone.
void HeadlessWidgets::ChooseOption(WidgetId option) {
  Widget& w = widgets_[option];
  for (WidgetId sibling : widgets_[w.parent].children) {
    Widget& other = widgets_[sibling];
    if (other.kind == K::kOption) Value(other, P::kValue) = sibling == option ? 1 : 0;
  }
}

PropertyResult HeadlessWidgets::SetChecked(WidgetId id, Widget& w, WidgetProperty property,
                                           const PropertyValue& value) {
  // Check boxes take 0, 1 or 2, and options take 0 or 1. Any other kind that reaches here is
  // clamped between minimum and maximum, in either order.
  const int number = std::get<int>(value);
  const int low = Int(w, P::kMinimum);
  const int high = Int(w, P::kMaximum);
  switch (property) {
    case P::kValue:
      if (w.kind == K::kCheck) {
        if (number < 0 || number > 2) return PropertyResult::kBadValue;
      } else if (w.kind == K::kOption) {
        if (number < 0 || number > 1) return PropertyResult::kBadValue;
        // Setting 1 clears the siblings. Setting 0 clears only this option, so a group can end
        // with none chosen.
        if (number == 1) {
          ChooseOption(id);
          return PropertyResult::kOk;
        }
      } else {
        // A position beyond the ends stops at the end, as the scroll bar's own arrows do.
        Value(w, P::kValue) = std::clamp(number, std::min(low, high), std::max(low, high));
        return PropertyResult::kOk;
      }
      Value(w, P::kValue) = number;
      return PropertyResult::kOk;
    case P::kMinimum:
    case P::kMaximum: {
      Value(w, property) = number;
      const int a = Int(w, P::kMinimum);
      const int b = Int(w, P::kMaximum);
      // Changing either end pulls the current value back inside; a value of 8 becomes 5 when the
      // maximum is set to 5.
      Value(w, P::kValue) = std::clamp(Int(w, P::kValue), std::min(a, b), std::max(a, b));
      return PropertyResult::kOk;
    }
    default:
      return PropertyResult::kNotForKind;
  }
}

PropertyResult HeadlessWidgets::Set(WidgetId widget, WidgetProperty property,
                                    const PropertyValue& value) {
  // SetOne stores the value. A label then refits its size after any change that alters how its
  // caption looks.
  const PropertyResult result = SetOne(widget, property, value);
  Widget* w = Find(widget);
  if (result == PropertyResult::kOk && w && w->kind == K::kLabel) {
    switch (property) {
      case P::kText:
      case P::kFontName:
      case P::kFontSize:
      case P::kFontBold:
      case P::kAutoSize:
      case P::kWordWrap:
        FitCaption(*w);
        break;
      default:
        break;
    }
  }
  return result;
}

void HeadlessWidgets::FitCaption(Widget& w) {
  // Only auto-size labels without word wrap are fitted; the others keep their size.
  if (!Bool(w, P::kAutoSize) || Bool(w, P::kWordWrap)) return;
  const CaptionSize size =
      EstimatedCaptionSize(Text(w, P::kText), std::get<double>(Value(w, P::kFontSize)));
  // Outer and client sizes are set together.
  Value(w, P::kWidth) = Value(w, P::kClientWidth) = size.width;
  Value(w, P::kHeight) = Value(w, P::kClientHeight) = size.height;
}

PropertyResult HeadlessWidgets::SetOne(WidgetId widget, WidgetProperty property,
                                       const PropertyValue& value) {
  Widget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  // Unknown widgets, properties of other kinds and read-only properties are refused before
  // anything is stored.
  if (!KindHasProperty(w->kind, property) || IsReadOnly(property)) {
    return PropertyResult::kNotForKind;
  }
  PropertyValue v;
  // NormaliseValue writes the converted value into v, and any failure it reports is returned
  // unchanged.
  if (PropertyResult r = NormaliseValue(property, value, v); r != PropertyResult::kOk) return r;
  // When SetInModel takes the property, its result r is returned.
  if (PropertyResult r; w->model && SetInModel(*w, property, v, r)) return r;
  ustring& text = std::get<ustring>(Value(*w, P::kText));
  switch (property) {
    case P::kValue:
    case P::kMinimum:
    case P::kMaximum:
      return SetChecked(widget, *w, property, v);
    case P::kText:
      // For kinds with rows other than a combo box, setting Text selects the first row with equal
      // text, and fails if no row matches.
      if (KindHasItems(w->kind) && w->kind != K::kComboBox) {
        auto it = std::find(w->items.begin(), w->items.end(), std::get<ustring>(v));
        if (it == w->items.end()) return PropertyResult::kBadValue;
        SelectOnly(*w, static_cast<int>(it - w->items.begin()));
        return PropertyResult::kOk;
      }
      text = std::get<ustring>(v);
      if (w->kind == K::kText && Int(*w, P::kMaxLength) > 0) {
        text.resize(std::min<size_t>(text.size(), Int(*w, P::kMaxLength)));
      }
      // New text puts the caret at the start, with nothing selected.
      Value(*w, P::kSelStart) = 0;
      Value(*w, P::kSelLength) = 0;
      return PropertyResult::kOk;
    case P::kMaxLength:
      Value(*w, property) = v;
      // A single-line box cuts its text to a new limit at once; a multi-line one keeps it.
      if (w->kind == K::kText && std::get<int>(v) > 0 &&
          text.size() > static_cast<size_t>(std::get<int>(v))) {
        text.resize(std::get<int>(v));
      }
      return PropertyResult::kOk;
    case P::kSelStart:
      // A caret past the end stops at the end, and the selection is cleared.
      Value(*w, P::kSelStart) = std::min(std::get<int>(v), static_cast<int>(text.size()));
      Value(*w, P::kSelLength) = 0;
      return PropertyResult::kOk;
    case P::kSelLength:
      // The length is cut so the selection ends at the end of the text; with 10 characters and
      // SelStart 7, a length of 5 stores 3.
      Value(*w, P::kSelLength) =
          std::min(std::get<int>(v), static_cast<int>(text.size()) - Int(*w, P::kSelStart));
      return PropertyResult::kOk;
    case P::kSelText: {
      const int start = Int(*w, P::kSelStart);
      // The inserted text replaces the selection, and the caret goes after it.
      text.replace(start, Int(*w, P::kSelLength), std::get<ustring>(v));
      Value(*w, P::kSelStart) = start + static_cast<int>(std::get<ustring>(v).size());
      Value(*w, P::kSelLength) = 0;
      return PropertyResult::kOk;
    }
    case P::kSelectedIndex: {
      const int index = std::get<int>(v);
      // An index of -1 selects nothing, and an index past the rows fails. For a combo box, a
      // chosen row also becomes its text.
      if (index >= static_cast<int>(w->items.size())) return PropertyResult::kBadValue;
      SelectOnly(*w, index);
      if (w->kind == K::kComboBox && index >= 0) text = w->items[index];
      return PropertyResult::kOk;
    }
    case P::kMultiSelect:
      Value(*w, property) = v;
      // Switching multi-select off keeps only the first selected row.
      if (!std::get<bool>(v)) {
        PropertyValue first;
        Get(widget, P::kSelectedIndex, first);
        SelectOnly(*w, std::get<int>(first));
      }
      return PropertyResult::kOk;
    case P::kSorted:
      Value(*w, property) = v;
      if (std::get<bool>(v)) {
        // Rows keep their selection while they are put in order.
        std::vector<std::pair<ustring, bool>> rows;
        // Rows are paired with their flags so that stable_sort moves both together, and equal
        // texts keep their order.
        for (size_t i = 0; i < w->items.size(); ++i) rows.emplace_back(w->items[i], w->selected[i]);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < rows.size(); ++i) {
          w->items[i] = rows[i].first;
          w->selected[i] = rows[i].second;
        }
      }
      return PropertyResult::kOk;
    case P::kFolder: {
      std::vector<ustring> names;
      // A folder that cannot be listed is refused, and the old folder and rows stay. Otherwise the
      // rows are replaced and none is selected.
      if (!ListSubfolders(std::get<ustring>(v), names)) return PropertyResult::kBadValue;
      Value(*w, property) = v;
      w->items = std::move(names);
      w->selected.assign(w->items.size(), false);
      return PropertyResult::kOk;
    }
    case P::kDrive: {
      // The drive must be one of the listed rows, and it then becomes the only selected row.
      auto it = std::find(w->items.begin(), w->items.end(), std::get<ustring>(v));
      if (it == w->items.end()) return PropertyResult::kBadValue;
      SelectOnly(*w, static_cast<int>(it - w->items.begin()));
      Value(*w, property) = v;
      return PropertyResult::kOk;
    }
    case P::kPictureFile:
    case P::kIconFile:
    case P::kCursorFile:
      // A file that cannot be read is refused, and the old value is kept.
      if (!CanReadFile(std::get<ustring>(v))) return PropertyResult::kBadValue;
      Value(*w, property) = v;
      if (property == P::kCursorFile) {
        // A cursor file also sets MousePointer; an empty path sets it to 0.
        Value(*w, P::kMousePointer) = std::get<ustring>(v).empty() ? 0 : 99;
      }
      return PropertyResult::kOk;
    case P::kClientWidth:
    case P::kClientHeight:
      // Only windows take a client size, and it sets the outer size, matching how Get reads it
      // back.
      if (w->kind != K::kWindow) return PropertyResult::kNotForKind;
      Value(*w, property == P::kClientWidth ? P::kWidth : P::kHeight) = v;
      return PropertyResult::kOk;
    default:
      break;
  }
  Value(*w, property) = v;
  // Setting Width or Height also sets the matching client size to the same value.
  if (property == P::kWidth || property == P::kHeight) {
    Value(*w, property == P::kWidth ? P::kClientWidth : P::kClientHeight) = v;
  }
  // Showing a window makes it active. Hiding any widget clears it as active or modal, so hiding
  // the modal window lifts the modal limit.
  if (property == P::kVisible && w->kind == K::kWindow && std::get<bool>(v)) active_ = widget;
  if (property == P::kVisible && !std::get<bool>(v)) {
    if (active_ == widget) active_ = kNoWidget;
    if (modal_ == widget) modal_ = kNoWidget;
  }
  return PropertyResult::kOk;
}

PropertyResult HeadlessWidgets::InsertItem(WidgetId widget, int index, ustring_view text) {
  Widget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  if (w->model && KindHasItemRows(w->kind)) {
    // The model reports the row it used in at, which is not passed back.
    int at = 0;
    return w->model->InsertRow(index, text, at);
  }
  if (!KindHasItems(w->kind)) return PropertyResult::kNotForKind;
  const int count = static_cast<int>(w->items.size());
  // An index of -1 appends. For a sorted list the given position is ignored, and the row goes
  // after every row not greater than it; "b" inserted into "a", "b", "c" goes at 2.
  if (index < -1 || index > count) return PropertyResult::kBadValue;
  if (index == -1) index = count;
  if (KindHasProperty(w->kind, P::kSorted) && Bool(*w, P::kSorted)) {
    index = static_cast<int>(std::upper_bound(w->items.begin(), w->items.end(), text) -
                             w->items.begin());
  }
  w->items.insert(w->items.begin() + index, ustring(text));
  // New rows start unselected, which keeps the flags aligned with the rows.
  w->selected.insert(w->selected.begin() + index, false);
  return PropertyResult::kOk;
}

PropertyResult HeadlessWidgets::RemoveItem(WidgetId widget, int index) {
  Widget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  // Widgets with a model and item rows hand removal to the model.
  if (w->model && KindHasItemRows(w->kind)) return w->model->RemoveRow(index);
  if (!KindHasItems(w->kind)) return PropertyResult::kNotForKind;
  if (index < 0 || index >= static_cast<int>(w->items.size())) return PropertyResult::kBadValue;
  w->items.erase(w->items.begin() + index);
  w->selected.erase(w->selected.begin() + index);
  return PropertyResult::kOk;
}

PropertyResult HeadlessWidgets::ClearItems(WidgetId widget) {
  Widget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  if (w->model) {
    // A model widget clears both its rows and its nodes.
    w->model->ClearRows();
    w->model->ClearNodes();
    return PropertyResult::kOk;
  }
  if (!KindHasItems(w->kind)) return PropertyResult::kNotForKind;
  w->items.clear();
  w->selected.clear();
  return PropertyResult::kOk;
}

PropertyResult HeadlessWidgets::ItemText(WidgetId widget, int index, ustring& text) {
  Widget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  if (w->model) {
    PropertyValue value;
    const PropertyResult result =
        w->model->Get({ItemPart::kRow, index}, ItemProperty::kText, value);
    // On failure, text is left unchanged.
    if (result == PropertyResult::kOk) text = std::get<ustring>(value);
    return result;
  }
  if (!KindHasItems(w->kind)) return PropertyResult::kNotForKind;
  if (index < 0 || index >= static_cast<int>(w->items.size())) return PropertyResult::kBadValue;
  text = w->items[index];
  return PropertyResult::kOk;
}

PropertyResult HeadlessWidgets::SetItemText(WidgetId widget, int index, ustring_view text) {
  Widget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  if (w->model) return w->model->Set({ItemPart::kRow, index}, ItemProperty::kText, ustring(text));
  if (!KindHasItems(w->kind)) return PropertyResult::kNotForKind;
  if (index < 0 || index >= static_cast<int>(w->items.size())) return PropertyResult::kBadValue;
  w->items[index] = ustring(text);
  return PropertyResult::kOk;
}

PropertyResult HeadlessWidgets::ItemSelected(WidgetId widget, int index, bool& selected) {
  Widget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  if (w->model) {
    PropertyValue value;
    const PropertyResult result =
        w->model->Get({ItemPart::kRow, index}, ItemProperty::kSelected, value);
    if (result == PropertyResult::kOk) selected = std::get<bool>(value);
    return result;
  }
  if (!KindHasItems(w->kind)) return PropertyResult::kNotForKind;
  if (index < 0 || index >= static_cast<int>(w->items.size())) return PropertyResult::kBadValue;
  selected = w->selected[index];
  return PropertyResult::kOk;
}

PropertyResult HeadlessWidgets::SelectItem(WidgetId widget, int index, bool selected) {
  Widget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  if (w->model) {
    if (!w->model->Exists({ItemPart::kRow, index})) return PropertyResult::kBadValue;
    // In a model, only a list view with multi-select keeps other rows selected. Otherwise,
    // selecting a row makes it the only selected row.
    const bool multi = w->kind == K::kListView && Bool(*w, P::kMultiSelect);
    if (selected && !multi) {
      w->model->SelectOnlyRow(index);
      return PropertyResult::kOk;
    }
    return w->model->Set({ItemPart::kRow, index}, ItemProperty::kSelected, selected);
  }
  if (!KindHasItems(w->kind)) return PropertyResult::kNotForKind;
  if (index < 0 || index >= static_cast<int>(w->items.size())) return PropertyResult::kBadValue;
  // Only a list with multi-select sets a single flag when selecting; elsewhere selecting clears
  // the other rows, and a combo box also takes the row's text. Deselecting clears just that row.
  const bool multi = w->kind == K::kList && Bool(*w, P::kMultiSelect);
  if (!multi && selected) {
    SelectOnly(*w, index);
    if (w->kind == K::kComboBox) Value(*w, P::kText) = w->items[index];
  } else {
    w->selected[index] = selected;
  }
  return PropertyResult::kOk;
}

}  // namespace wagora::platform
