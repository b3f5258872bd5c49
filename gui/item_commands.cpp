// The item commands: 追加 adds rows, buttons, panels, tabs, items, columns, nodes and grid rows;
// 挿入 puts a text at a text box's caret; 検索 finds a value in a list or a list box; クリア
// empties a control. Each branches on the kind of the object it names.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/api.h"
#include "gui/extended_controls.h"
#include "gui/extended_items.h"
#include "gui/object_names.h"
#include "gui/registry.h"
#include "gui/tray.h"

namespace wagora::gui {

namespace {

using platform::ItemProperty;
using platform::PropertyResult;
using platform::PropertyValue;
using I = ItemProperty;
using K = WidgetKind;
using P = platform::WidgetProperty;

platform::WidgetService& Widgets() {
  return Ui().Widgets();
}

int IntOf(WidgetId widget, P property) {
  PropertyValue value;
  if (Widgets().Get(widget, property, value) != PropertyResult::kOk) return 0;
  if (const int* number = std::get_if<int>(&value)) return *number;
  return 0;
}

// The object of 「Ｘ」 and what follows its の (evaluated): ウィンドウ1のリスト1 is one object,
// リストビュー1のカラム an object and a sub-target.
struct AddTarget {
  ObjectRef object;
  ustring sub;
};

std::optional<AddTarget> FindAddTarget(const ustring& text) {
  if (const ObjectRef whole = FindObject(text, true)) return AddTarget{whole, {}};
  const size_t split = FindNextOutside(text, u"の", 1);
  if (split == 0) {
    FindObject(text, false);
    return std::nullopt;
  }
  const ObjectRef object = FindObject(ustring_view(text).substr(0, split - 1), false);
  if (!object) return std::nullopt;
  return AddTarget{object, KeyText(ustring_view(text).substr(split))};
}

void ReportFailure(ustring_view text) {
  ShowCatalogueError(ErrorId::UnknownCause, kIconError, text);
}

// A status bar panel that shows a state of the keyboard or the clock.
int PanelKind(ustring_view value) {
  static constexpr std::u16string_view kKinds[] = {
      u"大文字ロック", u"テンキーロック", u"インサートキー", u"時間", u"日付", u"カナロック"};
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    if (kKinds[i] == value) return static_cast<int>(i) + 1;
  }
  return 0;
}

ustring PanelText(int kind, const ustring& value) {
  if (kind != 4 && kind != 5) return kind == 0 ? value : ustring();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  if (kind == 4) {
    std::snprintf(text, sizeof text, "%d:%02d", local.tm_hour, local.tm_min);
  } else {
    std::snprintf(text, sizeof text, "%d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
  }
  return FromUtf8(text);
}

bool RowHasText(WidgetId widget, int row) {
  for (int c = 0; c < IntOf(widget, P::kColumnCount); ++c) {
    if (!ItemText(widget, {ItemPart::kCell, row, c}, I::kText).empty()) return true;
  }
  return false;
}

// One line of a grid: written into the current row from the current column on. A filled last
// row gets a row after it first, so that lines added one after another fill rows one after
// another.
void AddGridLine(WidgetId widget, const ustring& value) {
  const std::vector<ustring> fields = CommaFields(value);
  int rows = IntOf(widget, P::kRowCount);
  int row = IntOf(widget, P::kCurrentRow);
  if (rows == 0 || (row == rows - 1 && RowHasText(widget, row))) {
    Widgets().Set(widget, P::kRowCount, ++rows);
    row = rows - 1;
  }
  const int column =
      rows == 1 && IntOf(widget, P::kColumnCount) == 0 ? 0 : IntOf(widget, P::kCurrentColumn);
  const int needed = column + static_cast<int>(fields.size());
  if (needed > IntOf(widget, P::kColumnCount)) Widgets().Set(widget, P::kColumnCount, needed);
  for (size_t i = 0; i < fields.size(); ++i)
    SetItemValue(widget, {ItemPart::kCell, row, column + static_cast<int>(i)}, I::kText, fields[i]);
  Widgets().Set(widget, P::kCurrentRow, row);
}

// Adds one value to an object; false when the object takes no values.
bool AddValue(const AddTarget& target, K kind, const ustring& value, const ustring& picture,
              const ustring& key) {
  const WidgetId widget = target.object.Widget();
  switch (kind) {
    case K::kList:
    case K::kDropDownList:
    case K::kComboBox:
      if (value.find_first_of(u"\r\n") != ustring::npos) {
        for (const ustring& line : TextLines(value)) Widgets().InsertItem(widget, -1, line);
        Widgets().Set(widget, P::kSelectedIndex, 0);
      } else {
        Widgets().InsertItem(widget, -1, value);
      }
      return true;
    case K::kToolBar:
    case K::kTabStrip:
    case K::kStatusBar: {
      const int row = ItemCountOf(widget);
      const int panel = kind == K::kStatusBar ? PanelKind(value) : 0;
      if (Widgets().InsertItem(widget, -1,
                               kind == K::kStatusBar ? PanelText(panel, value) : value) !=
          PropertyResult::kOk) {
        ReportFailure(value);
        return true;
      }
      if (panel != 0) SetItemValue(widget, {ItemPart::kRow, row}, I::kStyle, panel);
      if (!picture.empty()) SetItemValue(widget, {ItemPart::kRow, row}, I::kImage, picture);
      if (!key.empty()) SetItemValue(widget, {ItemPart::kRow, row}, I::kKey, key);
      // A tab strip shows one of its tabs once it has any.
      if (kind == K::kTabStrip && row == 0) Widgets().Set(widget, P::kSelectedIndex, 0);
      return true;
    }
    case K::kListView: {
      if (target.sub == u"カラム" || target.sub == u"見出し") {
        if (Widgets().InsertColumn(widget, -1, value) != PropertyResult::kOk) ReportFailure(value);
        return true;
      }
      if (target.sub == u"大きい絵" || target.sub == u"小さい絵") {
        // Pictures of the image lists are kept by their keys; the items name them.
        return true;
      }
      const int row = ItemCountOf(widget);
      if (Widgets().InsertItem(widget, -1, value) != PropertyResult::kOk) {
        ReportFailure(value);
        return true;
      }
      if (!picture.empty()) SetItemValue(widget, {ItemPart::kRow, row}, I::kImage, picture);
      if (!key.empty()) SetItemValue(widget, {ItemPart::kRow, row}, I::kKey, key);
      return true;
    }
    case K::kTreeView: {
      NodeId parent = platform::kNoNode;
      if (!target.sub.empty()) {
        const auto found = KeyedItem(widget, kind, target.sub);
        if (!found) {
          ShowCatalogueError(ErrorId::NoSuchItem, kIconError, target.sub);
          return true;
        }
        parent = found->index;
      }
      // A plain text is one node under the parent; a path makes the nodes missing along it.
      const ustring& separator = StateOf(widget).separator;
      NodeId node = platform::kNoNode;
      if (separator.empty() || value.find(separator) == ustring::npos) {
        Widgets().InsertNode(widget, parent, value, node);
      } else {
        node = AddNodeAlong(widget, parent == platform::kNoNode
                                        ? value
                                        : NodePath(widget, parent) + separator + value);
      }
      if (node == platform::kNoNode) {
        ReportFailure(value);
        return true;
      }
      if (!picture.empty()) SetItemValue(widget, {ItemPart::kNode, node}, I::kImage, picture);
      if (!key.empty()) SetItemValue(widget, {ItemPart::kNode, node}, I::kKey, key);
      return true;
    }
    case K::kGrid:
      AddGridLine(widget, value);
      return true;
    default:
      return false;
  }
}

// 「名前の一覧」を「Ｘ」に追加: the lines of the variable, added in one go.
void AddList(const AddTarget& target, K kind, const ustring& lines, const ustring& picture) {
  const WidgetId widget = target.object.Widget();
  switch (kind) {
    case K::kListView:
      for (const ustring& line : TextLines(lines)) {
        const std::vector<ustring> fields = CommaFields(line);
        const int row = ItemCountOf(widget);
        if (Widgets().InsertItem(widget, -1, fields[0]) != PropertyResult::kOk) return;
        for (size_t c = 1; c < fields.size(); ++c)
          SetItemValue(widget, {ItemPart::kCell, row, static_cast<int>(c)}, I::kText, fields[c]);
        if (!picture.empty()) SetItemValue(widget, {ItemPart::kRow, row}, I::kImage, picture);
      }
      return;
    case K::kGrid:
      for (const ustring& line : TextLines(lines)) AddGridLine(widget, line);
      return;
    default:
      for (const ustring& line : TextLines(lines)) AddValue(target, kind, line, picture, {});
      return;
  }
}

void AddCommand(StatementRecord& record, RunContext&) {
  std::vector<ustring> slots = {u"で", u"として"};
  BindExtraParticles(record, slots);
  const ustring targetText = TrimAllBlanks(WrittenWord(record.Target));
  if (targetText == u"タスクトレイ") {
    AddTrayIcon();
    return;
  }
  const std::optional<AddTarget> target = FindAddTarget(targetText);
  if (!target) return;
  const auto kind = Widgets().KindOf(target->object.Widget());
  if (!kind || target->object.plain) {
    ShowCatalogueError(ErrorId::MissingObject, kIconError, targetText);
    return;
  }
  const ustring picture = slots[0].empty() ? ustring() : EvaluateCopy(slots[0]);
  const ustring key = slots[1].empty() ? ustring() : EvaluateCopy(slots[1]);
  const ustring_view written = WrittenWord(record.Object);
  if (EndsWith(written, u"の一覧")) {
    const ustring name = TrimAllBlanks(written.substr(0, written.size() - 3));
    const Variable* variable = FindVariable(name);
    AddList(*target, *kind, variable ? variable->Value() : EvaluateCopy(name), picture);
    return;
  }
  if (!AddValue(*target, *kind, EvaluateCopy(record.Object), picture, key))
    ShowCatalogueError(ErrorId::MissingObject, kIconError, targetText);
}

const HandlerRow kRows[] = {
    {u"追加", AddCommand},
};

}  // namespace

const std::span<const HandlerRow> kItemCommandTable(kRows);

void ClearControl(platform::WidgetId widget) {
  const auto kind = Widgets().KindOf(widget);
  if (!kind) return;
  switch (*kind) {
    case K::kGrid:
      Widgets().Set(widget, P::kRowCount, 0);
      break;
    case K::kText:
    case K::kMultiLineText:
      Widgets().Set(widget, P::kText, ustring());
      break;
    default:
      Widgets().ClearItems(widget);
      break;
  }
}

}  // namespace wagora::gui
