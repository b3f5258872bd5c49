// The words of the extended controls themselves (the words of their items are in item_words.cpp).
// Lists read and write as scripts write them: items by lines, an item's cells by commas.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/api.h"
#include "gui/colours.h"
#include "gui/extended_controls.h"
#include "gui/extended_items.h"
#include "gui/property_table.h"

namespace wagora::gui {

namespace {

using platform::ItemProperty;
using platform::KindSet;
using platform::PropertyResult;
using platform::PropertyValue;
using F = ValueForm;
using I = ItemProperty;
using K = WidgetKind;
using P = platform::WidgetProperty;

// Each constant is a set of widget kinds. The property rows below use them to choose which
// controls a word applies to.
constexpr uint32_t kProgress = KindSet(K::kProgressBar);
constexpr uint32_t kSliders = KindSet(K::kSlider);
constexpr uint32_t kRanges = kProgress | kSliders;
constexpr uint32_t kStatusBars = KindSet(K::kStatusBar);
constexpr uint32_t kToolBars = KindSet(K::kToolBar);
constexpr uint32_t kTabs = KindSet(K::kTabStrip);
constexpr uint32_t kListViews = KindSet(K::kListView);
constexpr uint32_t kTrees = KindSet(K::kTreeView);
constexpr uint32_t kViews = kListViews | kTrees;
constexpr uint32_t kGrids = KindSet(K::kGrid);
// Kinds whose 個数 reads the platform's item count.
constexpr uint32_t kCounted = kStatusBars | kToolBars | kTabs | kViews;

platform::WidgetService& Widgets() {
  return Ui().Widgets();
}

WidgetId Id(const ObjectRef& object) {
  return object.Widget();
}

// A widget the service does not know counts as a window, so the tree-view and tab-strip checks
// below fail for it.
K KindOfObject(const ObjectRef& object) {
  return Widgets().KindOf(object.Widget()).value_or(K::kWindow);
}

// Gives 0 when the read fails or the value is neither an int nor a bool; a bool reads as 1 or 0.
int IntOf(WidgetId widget, P property) {
  PropertyValue value;
  if (Widgets().Get(widget, property, value) != PropertyResult::kOk) return 0;
  if (const int* number = std::get_if<int>(&value)) return *number;
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
  return 0;
}

// Rounds to the nearest integer, with halves going away from zero: 2.5 gives 3 and 2.4 gives 2.
// NaN and infinities give 0.
int WrittenInt(const WrittenValue& value) {
  return std::isfinite(value.number) ? static_cast<int>(std::round(value.number)) : 0;
}

// Puts CR LF between lines but none after the last one, so TextLines reads the same lines back. No
// lines give empty text.
ustring JoinLines(const std::vector<ustring>& lines) {
  ustring joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += u"\r\n";
    joined += lines[i];
  }
  return joined;
}

// ---- Rows of tabs, panels and buttons: 一覧 as captions joined with commas.

void ReadCaptions(const ObjectRef& object, ustring& value) {
  // Adds to whatever value already holds, with a comma before every caption after the first.
  const int count = ItemCountOf(Id(object));
  for (int i = 0; i < count; ++i) {
    if (i > 0) value += u',';
    value += ItemText(Id(object), {ItemPart::kRow, i}, I::kText);
  }
}

// Text containing any line break is split by lines, and text without one is split at commas. So
// "a,b" makes two captions, while "a,b\nc" makes the captions "a,b" and c.
void WriteCaptions(const ObjectRef& object, const WrittenValue& value) {
  Widgets().ClearItems(Id(object));
  const std::vector<ustring> items = value.value.find_first_of(u"\r\n") != ustring::npos
                                         ? TextLines(value.value)
                                         : CommaFields(value.value);
  for (const ustring& item : items) Widgets().InsertItem(Id(object), -1, item);
  // A tab strip always shows one of its tabs.
  if (KindOfObject(object) == K::kTabStrip && !items.empty())
    Widgets().Set(Id(object), P::kSelectedIndex, 0);
}

// 番号: the chosen item from 1 (0 for none); writing chooses item N.
void ReadChosenNumber(const ObjectRef& object, ustring& value) {
  // Gives 0 when nothing is chosen.
  const K kind = KindOfObject(object);
  const std::optional<ItemAddress> item = ChosenItem(Id(object), kind);
  value = NumberToText(item ? ItemNumber(Id(object), kind, *item) : 0);
}

// The written number is rounded. When no item has that number, an error shows the written text and
// the selection stays as it was. For a tree, the address index is a NodeId, which is why it goes
// to the selected-node property.
void WriteChosenNumber(const ObjectRef& object, const WrittenValue& value) {
  const K kind = KindOfObject(object);
  const std::optional<ItemAddress> item = NumberedItem(Id(object), kind, WrittenInt(value));
  if (!item) {
    ShowCatalogueError(ErrorId::NoSuchItem, kIconError, value.value);
    return;
  }
  if (kind == K::kTreeView) {
    Widgets().Set(Id(object), P::kSelectedNode, item->index);
  } else {
    Widgets().Set(Id(object), P::kSelectedIndex, item->index);
  }
}

// ---- List views.

int ColumnCount(WidgetId widget) {
  return IntOf(widget, P::kColumnCount);
}

// An item's text and its sub-items joined with commas.
ustring RowCells(WidgetId widget, int row) {
  // Column 0 is the item's own text, and sub-items fill columns 1 onward. With 3 columns the line
  // reads text,cell1,cell2. With fewer than 2 columns it is just the item text.
  ustring line = ItemText(widget, {ItemPart::kRow, row}, I::kText);
  for (int c = 1; c < ColumnCount(widget); ++c) {
    line += u',';
    line += ItemText(widget, {ItemPart::kCell, row, c}, I::kText);
  }
  return line;
}

// The row index is taken before the insert, as the index the new item is expected to get. When the
// insert fails, no cells are written. An empty field list makes one item with empty text.
void AddRowCells(WidgetId widget, const std::vector<ustring>& fields) {
  const int row = ItemCountOf(widget);
  if (Widgets().InsertItem(widget, -1, fields.empty() ? ustring() : fields[0]) !=
      PropertyResult::kOk)
    return;
  for (size_t c = 1; c < fields.size(); ++c)
    SetItemValue(widget, {ItemPart::kCell, row, static_cast<int>(c)}, I::kText, fields[c]);
}

void ReadListRows(const ObjectRef& object, ustring& value) {
  std::vector<ustring> lines;
  const int count = ItemCountOf(Id(object));
  for (int i = 0; i < count; ++i) lines.push_back(RowCells(Id(object), i));
  value = JoinLines(lines);
}

// Each line becomes one item with its fields spread across the columns. Empty text clears the list
// and adds nothing.
void WriteListRows(const ObjectRef& object, const WrittenValue& value) {
  Widgets().ClearItems(Id(object));
  for (const ustring& line : TextLines(value.value)) AddRowCells(Id(object), CommaFields(line));
}

// 詳細一覧: as 一覧, but a text without line breaks gives one item per comma field.
void WriteDetailRows(const ObjectRef& object, const WrittenValue& value) {
  // "a,b,c" makes three items with one cell each. Through 一覧, the same text would make one item
  // with three cells.
  if (value.value.find_first_of(u"\r\n") != ustring::npos) {
    WriteListRows(object, value);
    return;
  }
  Widgets().ClearItems(Id(object));
  for (const ustring& field : CommaFields(value.value)) AddRowCells(Id(object), {field});
}

// Only rows whose selected flag is set are included, in row order and joined with commas.
void ReadChosenTexts(const ObjectRef& object, ustring& value) {
  const int count = ItemCountOf(Id(object));
  bool first = true;
  for (int i = 0; i < count; ++i) {
    if (!ItemBool(Id(object), {ItemPart::kRow, i}, I::kSelected)) continue;
    if (!first) value += u',';
    value += ItemText(Id(object), {ItemPart::kRow, i}, I::kText);
    first = false;
  }
}

// When nothing is chosen, value keeps whatever it already held.
void ReadChosenCells(const ObjectRef& object, ustring& value) {
  if (const auto item = ChosenItem(Id(object), K::kListView))
    value = RowCells(Id(object), item->index);
}

void ReadHeaders(const ObjectRef& object, ustring& value) {
  for (int c = 0; c < ColumnCount(Id(object)); ++c) {
    if (c > 0) value += u',';
    value += ItemText(Id(object), {ItemPart::kColumn, c}, I::kText);
  }
}

// Column 0 is removed until the count reaches 0, so the loop depends on each removal lowering the
// count. Then one column is inserted for each comma field.
void WriteHeaders(const ObjectRef& object, const WrittenValue& value) {
  while (ColumnCount(Id(object)) > 0) Widgets().RemoveColumn(Id(object), 0);
  for (const ustring& header : CommaFields(value.value))
    Widgets().InsertColumn(Id(object), -1, header);
}

void ReadHeaderWidths(const ObjectRef& object, ustring& value) {
  for (int c = 0; c < ColumnCount(Id(object)); ++c) {
    if (c > 0) value += u',';
    value += NumberToText(ItemInt(Id(object), {ItemPart::kColumn, c}, I::kWidth));
  }
}

// Only the first min(columns, parts) widths are used. A negative or non-finite width leaves its
// column unchanged, and fractions are cut, not rounded. On 3 columns, "100,-5,80.7" sets 100,
// leaves the second column, and sets 80.
void WriteHeaderWidths(const ObjectRef& object, const WrittenValue& value) {
  const std::vector<ustring> widths = ListParts(value);
  for (int c = 0; c < ColumnCount(Id(object)) && c < static_cast<int>(widths.size()); ++c) {
    const double width = ToNumber(widths[c]);
    if (std::isfinite(width) && width >= 0)
      SetItemValue(Id(object), {ItemPart::kColumn, c}, I::kWidth, static_cast<int>(width));
  }
}

// チェック of a list or tree view: the chosen item's check box.
void ReadChosenCheck(const ObjectRef& object, ustring& value) {
  // Reads 0 when no item is chosen.
  const auto item = ChosenItem(Id(object), KindOfObject(object));
  value = item && ItemBool(Id(object), *item, I::kChecked) ? u"1" : u"0";
}

// Does nothing when no item is chosen.
void WriteChosenCheck(const ObjectRef& object, const WrittenValue& value) {
  if (const auto item = ChosenItem(Id(object), KindOfObject(object)))
    SetItemValue(Id(object), *item, I::kChecked, value.number != 0);
}

// Holds the text kept by the label-edit hook in extended_events.cpp when an edit ends.
void ReadLabelEditText(const ObjectRef& object, ustring& value) {
  value = StateOf(Id(object)).labelEditText;
}

void ReadLabelEditCancel(const ObjectRef& object, ustring& value) {
  value = StateOf(Id(object)).labelEditCancel ? u"1" : u"0";
}

// The label-edit hook clears this flag before the procedures run and, if they set it, cancels the
// edit afterwards.
void WriteLabelEditCancel(const ObjectRef& object, const WrittenValue& value) {
  StateOf(Id(object)).labelEditCancel = value.number != 0;
}

// 並び替え対象: sorts the items by column N (from 1); the same column again reverses the order.
void WriteSortColumn(const ObjectRef& object, const WrittenValue& value) {
  // The written number counts columns from 1 and must lie in 1..max(1, column count). That lets a
  // list with no columns still sort by its item text as column 1. Writing the same column again
  // flips the order, and any other column starts ascending. Writing 2, then 2, then 3 gives
  // ascending, descending, ascending.
  const WidgetId widget = Id(object);
  const int column = WrittenInt(value) - 1;
  if (column < 0 || column >= std::max(1, ColumnCount(widget))) {
    ShowCatalogueError(ErrorId::NoSuchItem, kIconError, value.value);
    return;
  }
  ExtendedState& state = StateOf(widget);
  state.sortDescending = state.sortColumn == column ? !state.sortDescending : false;
  state.sortColumn = column;
  const int count = ItemCountOf(widget);
  // Only the cells, the key and the check are captured before the list is cleared, so these are
  // all that carry over into the rebuilt rows.
  struct Row {
    std::vector<ustring> cells;
    ustring key;
    bool checked;
  };
  std::vector<Row> rows;
  const int columns = std::max(1, ColumnCount(widget));
  for (int i = 0; i < count; ++i) {
    Row row;
    for (int c = 0; c < columns; ++c)
      row.cells.push_back(ItemText(widget, {ItemPart::kCell, i, c}, I::kText));
    row.key = ItemText(widget, {ItemPart::kRow, i}, I::kKey);
    row.checked = ItemBool(widget, {ItemPart::kRow, i}, I::kChecked);
    rows.push_back(std::move(row));
  }
  // The stable sort keeps rows with equal cells in their previous order. Comparison is plain text
  // order, so "10" sorts before "9".
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    return state.sortDescending ? b.cells[column] < a.cells[column]
                                : a.cells[column] < b.cells[column];
  });
  Widgets().ClearItems(widget);
  for (const Row& row : rows) {
    // The count before each add is the index the rebuilt row is expected to take. The key and the
    // check are set there.
    const int at = ItemCountOf(widget);
    AddRowCells(widget, row.cells);
    if (!row.key.empty()) SetItemValue(widget, {ItemPart::kRow, at}, I::kKey, row.key);
    if (row.checked) SetItemValue(widget, {ItemPart::kRow, at}, I::kChecked, true);
  }
}

// Reads 0 before any sort has been done.
void ReadSortColumn(const ObjectRef& object, ustring& value) {
  value = NumberToText(StateOf(Id(object)).sortColumn + 1);
}

// ---- Tree views.

void ReadTreeRows(const ObjectRef& object, ustring& value) {
  // One line per node, giving its full path, in the platform's node order.
  std::vector<NodeId> nodes;
  Widgets().AllNodes(Id(object), nodes);
  std::vector<ustring> lines;
  for (NodeId node : nodes) lines.push_back(NodePath(Id(object), node));
  value = JoinLines(lines);
}

// Blank lines are skipped, and parents are shared through AddNodeAlong. "果物\りんご" then "果物\みかん"
// gives one 果物 with two children. "果物\りんご" then "果物" adds a second top-level 果物, because the last
// level is always new.
void WriteTreeRows(const ObjectRef& object, const WrittenValue& value) {
  Widgets().ClearItems(Id(object));
  for (const ustring& line : TextLines(value.value)) {
    if (!line.empty()) AddNodeAlong(Id(object), line);
  }
}

void ReadSeparator(const ObjectRef& object, ustring& value) {
  value = StateOf(Id(object)).separator;
}

// Later path reads and writes use the new separator. An empty separator makes every path a single
// level.
void WriteSeparator(const ObjectRef& object, const WrittenValue& value) {
  StateOf(Id(object)).separator = value.value;
}

// ---- Grids: cells count from 1 for scripts.

int CurrentRow(WidgetId widget) {
  // The platform counts the current row and column from 0. The words below add 1 for scripts.
  return IntOf(widget, P::kCurrentRow);
}
int CurrentColumn(WidgetId widget) {
  return IntOf(widget, P::kCurrentColumn);
}
ItemAddress CurrentCell(WidgetId widget) {
  return {ItemPart::kCell, CurrentRow(widget), CurrentColumn(widget)};
}

// Reads as "column,row", each counting from 1, column first.
void ReadCellPosition(const ObjectRef& object, ustring& value) {
  value =
      NumberToText(CurrentColumn(Id(object)) + 1) + u"," + NumberToText(CurrentRow(Id(object)) + 1);
}

// Takes a column and row counted from 1. A position outside the grid's counts shows "column,row"
// as an error and leaves the current cell where it was.
void MoveTo(WidgetId widget, int column, int row) {
  const bool fits = column >= 1 && row >= 1 && column <= IntOf(widget, P::kColumnCount) &&
                    row <= IntOf(widget, P::kRowCount);
  if (!fits) {
    ShowCatalogueError(ErrorId::NoSuchItem, kIconError,
                       NumberToText(column) + u"," + NumberToText(row));
    return;
  }
  Widgets().Set(widget, P::kCurrentRow, row - 1);
  Widgets().Set(widget, P::kCurrentColumn, column - 1);
}

// A value with fewer than two parts is ignored. Fractions are cut: "3,2" moves to column 3, row 2.
void WriteCellPosition(const ObjectRef& object, const WrittenValue& value) {
  const std::vector<ustring> parts = ListParts(value);
  if (parts.size() < 2) return;
  MoveTo(Id(object), static_cast<int>(ToNumber(parts[0])), static_cast<int>(ToNumber(parts[1])));
}

void ReadCellColumn(const ObjectRef& object, ustring& value) {
  value = NumberToText(CurrentColumn(Id(object)) + 1);
}
// Changes the column and keeps the current row.
void WriteCellColumn(const ObjectRef& object, const WrittenValue& value) {
  MoveTo(Id(object), WrittenInt(value), CurrentRow(Id(object)) + 1);
}
void ReadCellRow(const ObjectRef& object, ustring& value) {
  value = NumberToText(CurrentRow(Id(object)) + 1);
}
// Changes the row and keeps the current column.
void WriteCellRow(const ObjectRef& object, const WrittenValue& value) {
  MoveTo(Id(object), CurrentColumn(Id(object)) + 1, WrittenInt(value));
}

void ReadCellCounts(const ObjectRef& object, ustring& value) {
  value = NumberToText(IntOf(Id(object), P::kColumnCount)) + u"," +
          NumberToText(IntOf(Id(object), P::kRowCount));
}
// Needs both a column count and a row count. Unlike MoveTo, the counts are passed on without a
// range check.
void WriteCellCounts(const ObjectRef& object, const WrittenValue& value) {
  const std::vector<ustring> parts = ListParts(value);
  if (parts.size() < 2) return;
  Widgets().Set(Id(object), P::kColumnCount, static_cast<int>(ToNumber(parts[0])));
  Widgets().Set(Id(object), P::kRowCount, static_cast<int>(ToNumber(parts[1])));
}

void ReadCellText(const ObjectRef& object, ustring& value) {
  value = ItemText(Id(object), CurrentCell(Id(object)), I::kText);
}
void WriteCellText(const ObjectRef& object, const WrittenValue& value) {
  // A grid without cells has no current cell to write.
  if (!SetItemValue(Id(object), CurrentCell(Id(object)), I::kText, value.value)) {
    ShowCatalogueError(ErrorId::NoSuchItem, kIconError,
                       NumberToText(CurrentColumn(Id(object)) + 1) + u"," +
                           NumberToText(CurrentRow(Id(object)) + 1));
  }
}

// A cell word: one item property of the current cell.
template <I property>
void ReadCellBool(const ObjectRef& object, ustring& value) {
  // Each bool cell word reads as 1 or 0. Writing any nonzero number sets the flag.
  value = ItemBool(Id(object), CurrentCell(Id(object)), property) ? u"1" : u"0";
}
template <I property>
void WriteCellBool(const ObjectRef& object, const WrittenValue& value) {
  SetItemValue(Id(object), CurrentCell(Id(object)), property, value.number != 0);
}
template <I property>
void ReadCellColour(const ObjectRef& object, ustring& value) {
  value = ColourText(ItemInt(Id(object), CurrentCell(Id(object)), property));
}
template <I property>
void WriteCellColour(const ObjectRef& object, const WrittenValue& value) {
  SetItemValue(Id(object), CurrentCell(Id(object)), property, ColourFromText(value.value));
}

void ReadCellFont(const ObjectRef& object, ustring& value) {
  value = ItemText(Id(object), CurrentCell(Id(object)), I::kFontName);
}
void WriteCellFont(const ObjectRef& object, const WrittenValue& value) {
  SetItemValue(Id(object), CurrentCell(Id(object)), I::kFontName, value.value);
}
// value is left as it was unless the size comes back as a floating-point number.
void ReadCellFontSize(const ObjectRef& object, ustring& value) {
  PropertyValue size;
  Widgets().GetItem(Id(object), CurrentCell(Id(object)), I::kFontSize, size);
  if (const double* points = std::get_if<double>(&size)) value = NumberToText(*points);
}
void WriteCellFontSize(const ObjectRef& object, const WrittenValue& value) {
  SetItemValue(Id(object), CurrentCell(Id(object)), I::kFontSize, value.number);
}

// The stored alignment is an index into this array, so the order carries the meaning: 0 is 左上 and
// 9 is 標準.
constexpr std::array<std::u16string_view, 10> kCellPlaces = {u"左上", u"左中央", u"左下", u"中央上",
                                                             u"中央", u"中央下", u"右上", u"右中央",
                                                             u"右下", u"標準"};

// An alignment outside 0..9 reads as its number.
void ReadCellPlace(const ObjectRef& object, ustring& value) {
  const int place = ItemInt(Id(object), CurrentCell(Id(object)), I::kAlignment);
  value = place >= 0 && place < 10 ? ustring(kCellPlaces[place]) : NumberToText(place);
}
// The word is trimmed of blanks. A word not in the list shows an unknown-setting error and changes
// nothing.
void WriteCellPlace(const ObjectRef& object, const WrittenValue& value) {
  const ustring word = TrimAllBlanks(value.value);
  for (size_t i = 0; i < kCellPlaces.size(); ++i) {
    if (kCellPlaces[i] == word) {
      SetItemValue(Id(object), CurrentCell(Id(object)), I::kAlignment, static_cast<int>(i));
      return;
    }
  }
  ShowCatalogueError(ErrorId::UnknownSettingItem, kIconError, word);
}

// The width of the current column. セルの高さ below works the same way for the current row's height.
void ReadColumnWidth(const ObjectRef& object, ustring& value) {
  value =
      NumberToText(ItemInt(Id(object), {ItemPart::kColumn, CurrentColumn(Id(object))}, I::kWidth));
}
void WriteColumnWidth(const ObjectRef& object, const WrittenValue& value) {
  SetItemValue(Id(object), {ItemPart::kColumn, CurrentColumn(Id(object))}, I::kWidth,
               WrittenInt(value));
}
void ReadRowHeight(const ObjectRef& object, ustring& value) {
  value = NumberToText(ItemInt(Id(object), {ItemPart::kRow, CurrentRow(Id(object))}, I::kHeight));
}
void WriteRowHeight(const ObjectRef& object, const WrittenValue& value) {
  SetItemValue(Id(object), {ItemPart::kRow, CurrentRow(Id(object))}, I::kHeight, WrittenInt(value));
}

void ReadAllWidths(const ObjectRef& object, ustring& value) {
  for (int c = 0; c < IntOf(Id(object), P::kColumnCount); ++c) {
    if (c > 0) value += u',';
    value += NumberToText(ItemInt(Id(object), {ItemPart::kColumn, c}, I::kWidth));
  }
}
// Sets the one written number, rounded, as the width of every column. The heights below work the
// same way.
void WriteAllWidths(const ObjectRef& object, const WrittenValue& value) {
  for (int c = 0; c < IntOf(Id(object), P::kColumnCount); ++c)
    SetItemValue(Id(object), {ItemPart::kColumn, c}, I::kWidth, WrittenInt(value));
}
void ReadAllHeights(const ObjectRef& object, ustring& value) {
  for (int r = 0; r < IntOf(Id(object), P::kRowCount); ++r) {
    if (r > 0) value += u',';
    value += NumberToText(ItemInt(Id(object), {ItemPart::kRow, r}, I::kHeight));
  }
}
void WriteAllHeights(const ObjectRef& object, const WrittenValue& value) {
  for (int r = 0; r < IntOf(Id(object), P::kRowCount); ++r)
    SetItemValue(Id(object), {ItemPart::kRow, r}, I::kHeight, WrittenInt(value));
}

// Reads a rectangle of cells whose top-left corner is given counting from 0, with cells joined by
// commas and lines by CR LF. For example, 1,0,2,3 reads rows 1–2 and columns 0–2.
ustring GridLines(WidgetId widget, int top, int left, int rows, int columns) {
  std::vector<ustring> lines;
  for (int r = top; r < top + rows; ++r) {
    ustring line;
    for (int c = left; c < left + columns; ++c) {
      if (c > left) line += u',';
      line += ItemText(widget, {ItemPart::kCell, r, c}, I::kText);
    }
    lines.push_back(std::move(line));
  }
  return JoinLines(lines);
}

void ReadGridRows(const ObjectRef& object, ustring& value) {
  value = GridLines(Id(object), 0, 0, IntOf(Id(object), P::kRowCount),
                    IntOf(Id(object), P::kColumnCount));
}

// 一覧 of a grid: the lines fill the rows from the first, the grid growing to fit them.
void WriteGridRows(const ObjectRef& object, const WrittenValue& value) {
  // The grid grows to fit but never shrinks, and cells outside the written fields keep their text.
  // Writing "a,b,c" then "d" on a 1×1 grid makes 3 columns and 2 rows. Row 2's second and third
  // cells keep whatever they held.
  const WidgetId widget = Id(object);
  const std::vector<ustring> lines = TextLines(value.value);
  std::vector<std::vector<ustring>> rows;
  size_t widest = 0;
  for (const ustring& line : lines) {
    rows.push_back(CommaFields(line));
    widest = std::max(widest, rows.back().size());
  }
  if (static_cast<int>(rows.size()) > IntOf(widget, P::kRowCount))
    Widgets().Set(widget, P::kRowCount, static_cast<int>(rows.size()));
  if (static_cast<int>(widest) > IntOf(widget, P::kColumnCount))
    Widgets().Set(widget, P::kColumnCount, static_cast<int>(widest));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      SetItemValue(widget, {ItemPart::kCell, static_cast<int>(r), static_cast<int>(c)}, I::kText,
                   rows[r][c]);
    }
  }
}

// The selection is the rectangle that starts at the current cell and spans the selection's column
// and row counts.
void ReadSelectedCells(const ObjectRef& object, ustring& value) {
  const WidgetId widget = Id(object);
  value = GridLines(widget, CurrentRow(widget), CurrentColumn(widget),
                    IntOf(widget, P::kSelectionRows), IntOf(widget, P::kSelectionColumns));
}

void ReadSelectionPlace(const ObjectRef& object, ustring& value) {
  ReadCellPosition(object, value);
}
void ReadSelectionSize(const ObjectRef& object, ustring& value) {
  value = NumberToText(IntOf(Id(object), P::kSelectionColumns)) + u"," +
          NumberToText(IntOf(Id(object), P::kSelectionRows));
}
void WriteSelectionSize(const ObjectRef& object, const WrittenValue& value) {
  const std::vector<ustring> parts = ListParts(value);
  if (parts.size() < 2) return;
  Widgets().Set(Id(object), P::kSelectionColumns, static_cast<int>(ToNumber(parts[0])));
  Widgets().Set(Id(object), P::kSelectionRows, static_cast<int>(ToNumber(parts[1])));
}
// Reads as "column,row,columns,rows".
void ReadSelectionBounds(const ObjectRef& object, ustring& value) {
  ustring size;
  ReadCellPosition(object, value);
  ReadSelectionSize(object, size);
  value += u"," + size;
}

void ReadGridHeaders(const ObjectRef& object, ustring& value) {
  for (int c = 0; c < IntOf(Id(object), P::kColumnCount); ++c) {
    if (c > 0) value += u',';
    value += ItemText(Id(object), {ItemPart::kColumn, c}, I::kText);
  }
}
// Adds columns when there are more headers than columns. Columns past the written headers keep
// their text.
void WriteGridHeaders(const ObjectRef& object, const WrittenValue& value) {
  const std::vector<ustring> headers = CommaFields(value.value);
  if (static_cast<int>(headers.size()) > IntOf(Id(object), P::kColumnCount))
    Widgets().Set(Id(object), P::kColumnCount, static_cast<int>(headers.size()));
  for (size_t c = 0; c < headers.size(); ++c)
    SetItemValue(Id(object), {ItemPart::kColumn, static_cast<int>(c)}, I::kText, headers[c]);
}

// 全一覧: the header line, then every row.
void ReadWholeGrid(const ObjectRef& object, ustring& value) {
  // With no rows, the value is just the header line.
  ustring rows;
  ReadGridHeaders(object, value);
  ReadGridRows(object, rows);
  if (!rows.empty()) value += u"\r\n" + rows;
}

// A row tied to one platform widget property, read and written in the given value form.
constexpr PropertyRow One(std::u16string_view word, uint32_t kinds, F form, P property) {
  return {word, kinds, form, {property}, 1};
}
// A row whose property is written in script terms as one of the given words.
constexpr PropertyRow Words(std::u16string_view word, uint32_t kinds, P property,
                            std::span<const std::u16string_view> words) {
  return {word, kinds, F::kWords, {property}, 1, words};
}
// A row served wholly by its own read and write functions, with no platform property attached.
constexpr PropertyRow Logic(std::u16string_view word, uint32_t kinds, PropertyReadFn read,
                            PropertyWriteFn write) {
  return {word, kinds, F::kText, {}, 0, {}, read, write};
}

constexpr std::array<std::u16string_view, 2> kDirections = {u"水平", u"垂直"};
constexpr std::array<std::u16string_view, 2> kBarLooks = {u"枠", u"棒"};
constexpr std::array<std::u16string_view, 4> kTickPlaces = {u"下側", u"上側", u"両側", u"なし"};
constexpr std::array<std::u16string_view, 4> kTabPlaces = {u"上側", u"下側", u"左側", u"右側"};
constexpr std::array<std::u16string_view, 4> kViewWords = {u"大きいアイコン", u"小さいアイコン",
                                                           u"一覧", u"詳細"};

// A word may appear more than once for different kind sets, as 一覧 does for tab strips, list views,
// trees and grids. Each control gets the row whose kind set includes it. Pairs such as 最大値 and 最高値
// name the same property.
constexpr PropertyRow kRows[] = {
    // Progress bars and sliders.
    One(u"最大値", kRanges, F::kNumber, P::kMaximum),
    One(u"最高値", kRanges, F::kNumber, P::kMaximum),
    One(u"最小値", kRanges, F::kNumber, P::kMinimum),
    One(u"最低値", kRanges, F::kNumber, P::kMinimum),
    One(u"数字", kRanges, F::kNumber, P::kValue),
    Words(u"方向", kProgress, P::kVertical, kDirections),
    Words(u"見た目", kProgress, P::kSmooth, kBarLooks),
    Words(u"スタイル", kProgress, P::kSmooth, kBarLooks),
    One(u"最大幅", kSliders, F::kNumber, P::kLargeChange),
    One(u"最小幅", kSliders, F::kNumber, P::kSmallChange),
    One(u"目盛間隔", kSliders, F::kNumber, P::kTickFrequency),
    Words(u"目盛位置", kSliders, P::kTickPosition, kTickPlaces),
    // Rows of tabs, panels, buttons and items.
    One(u"個数", kCounted, F::kNumber, P::kItemCount),
    One(u"数", kListViews, F::kNumber, P::kItemCount),
    Logic(u"一覧", kStatusBars | kTabs | kToolBars, ReadCaptions, WriteCaptions),
    Logic(u"番号", kTabs | kViews, ReadChosenNumber, WriteChosenNumber),
    One(u"選択内容", kTabs, F::kText, P::kText),
    Words(u"配置", kTabs, P::kTabPosition, kTabPlaces),
    One(u"中の縦", kTabs, F::kNumber, P::kClientY),
    One(u"中の横", kTabs, F::kNumber, P::kClientX),
    One(u"中の高さ", kTabs, F::kNumber, P::kClientHeight),
    One(u"中の幅", kTabs, F::kNumber, P::kClientWidth),
    // List views.
    Words(u"見た目", kListViews, P::kView, kViewWords),
    Words(u"スタイル", kListViews, P::kView, kViewWords),
    One(u"行全体選択", kViews, F::kBool, P::kFullRowSelect),
    One(u"補助線", kListViews, F::kBool, P::kGridLines),
    One(u"チェックボックス", kViews, F::kBool, P::kCheckBoxes),
    One(u"ラベル編集", kViews, F::kBool, P::kLabelEdit),
    Logic(u"ラベル編集中止", kViews, ReadLabelEditCancel, WriteLabelEditCancel),
    Logic(u"ラベル編集後", kViews, ReadLabelEditText, nullptr),
    Logic(u"チェック", kViews, ReadChosenCheck, WriteChosenCheck),
    One(u"複数選択", kListViews, F::kBool, P::kMultiSelect),
    Logic(u"選択一覧", kListViews, ReadChosenTexts, nullptr),
    Logic(u"全内容", kListViews, ReadChosenCells, nullptr),
    Logic(u"一覧", kListViews, ReadListRows, WriteListRows),
    Logic(u"詳細一覧", kListViews, ReadListRows, WriteDetailRows),
    Logic(u"カラム一覧", kListViews, ReadHeaders, WriteHeaders),
    Logic(u"カラム幅一覧", kListViews, ReadHeaderWidths, WriteHeaderWidths),
    Logic(u"並び替え対象", kListViews, ReadSortColumn, WriteSortColumn),
    // Tree views.
    Logic(u"一覧", kTrees, ReadTreeRows, WriteTreeRows),
    Logic(u"区切り文字", kTrees, ReadSeparator, WriteSeparator),
    // Grids.
    Logic(u"セルの位置", kGrids, ReadCellPosition, WriteCellPosition),
    Logic(u"セルの横", kGrids, ReadCellColumn, WriteCellColumn),
    Logic(u"セルの縦", kGrids, ReadCellRow, WriteCellRow),
    Logic(u"セルの量", kGrids, ReadCellCounts, WriteCellCounts),
    One(u"セルの横の量", kGrids, F::kNumber, P::kColumnCount),
    One(u"セルの縦の量", kGrids, F::kNumber, P::kRowCount),
    Logic(u"セルの幅", kGrids, ReadColumnWidth, WriteColumnWidth),
    Logic(u"セルの高さ", kGrids, ReadRowHeight, WriteRowHeight),
    Logic(u"セルの文字位置", kGrids, ReadCellPlace, WriteCellPlace),
    Logic(u"セルの背景色", kGrids, ReadCellColour<I::kBackColor>, WriteCellColour<I::kBackColor>),
    Logic(u"セルの文字色", kGrids, ReadCellColour<I::kForeColor>, WriteCellColour<I::kForeColor>),
    Logic(u"セルの太字", kGrids, ReadCellBool<I::kBold>, WriteCellBool<I::kBold>),
    Logic(u"セルの斜体", kGrids, ReadCellBool<I::kItalic>, WriteCellBool<I::kItalic>),
    Logic(u"セルの下線", kGrids, ReadCellBool<I::kUnderline>, WriteCellBool<I::kUnderline>),
    Logic(u"セルのフォント名", kGrids, ReadCellFont, WriteCellFont),
    Logic(u"セルのフォントサイズ", kGrids, ReadCellFontSize, WriteCellFontSize),
    Logic(u"全セルの幅", kGrids, ReadAllWidths, WriteAllWidths),
    Logic(u"全セルの高さ", kGrids, ReadAllHeights, WriteAllHeights),
    Logic(u"一覧", kGrids, ReadGridRows, WriteGridRows),
    Logic(u"選択一覧", kGrids, ReadSelectedCells, nullptr),
    Logic(u"見出し一覧", kGrids, ReadGridHeaders, WriteGridHeaders),
    Logic(u"選択セルの大きさ", kGrids, ReadSelectionSize, WriteSelectionSize),
    Logic(u"選択セルの位置", kGrids, ReadSelectionPlace, WriteCellPosition),
    Logic(u"選択セルの位置と大きさ", kGrids, ReadSelectionBounds, nullptr),
    Logic(u"全一覧", kGrids, ReadWholeGrid, nullptr),
    Logic(u"内容", kGrids, ReadCellText, WriteCellText),
};

}  // namespace

// Called from RegisterExtendedControls after the kinds and before the common item words.
void RegisterExtendedProperties() {
  RegisterPropertyRows(kRows);
}

}  // namespace wagora::gui
