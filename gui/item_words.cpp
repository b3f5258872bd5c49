// Property words that name an item of an extended control before the word: 2番目の内容 (item 2),
// 選択の内容 (the chosen item), キーの内容 (the item whose key is the evaluated text), and for a
// list view 2番目の見出しの幅 (a column header). An item that is not there reports its text; a
// word no item has is left to the property dispatch, which reports it as unknown.
#include "gui/item_words.h"

#include <array>
#include <cmath>
#include <span>

#include "engine/api.h"
#include "gui/colours.h"
#include "gui/extended_items.h"
#include "gui/property_table.h"

namespace wagora::gui {

namespace {

using platform::ItemProperty;
using platform::KindSet;
using platform::PropertyValue;
using I = ItemProperty;
using K = WidgetKind;

// How a property's value turns into text and back. kText passes as it is, kBool is "1" or "0",
// kColour goes through ColourText and ColourFromText, kWords is an index into the row's words, and
// kNumber is a rounded int.
enum class Form { kText, kBool, kNumber, kColour, kWords };

// Each mask has one widget kind's bit. A row's kinds field ORs them together, so FindWord offers a
// word only to the kinds that have it.
constexpr uint32_t kToolBars = KindSet(K::kToolBar);
constexpr uint32_t kPanels = KindSet(K::kStatusBar);
constexpr uint32_t kTabs = KindSet(K::kTabStrip);
constexpr uint32_t kListViews = KindSet(K::kListView);
constexpr uint32_t kTrees = KindSet(K::kTreeView);
constexpr uint32_t kViews = kListViews | kTrees;

// The stored style number is the index here: ボタン is 0 and 区切り is 3.
constexpr std::array<std::u16string_view, 4> kButtonStyles = {u"ボタン", u"チェック", u"グループ",
                                                              u"区切り"};
// Index 0 is 文字, a plain text panel. Indices 1 to 6 follow the order of PanelKind in
// item_commands.cpp, which returns i + 1, so a panel added as 時間 reads back as 時間.
constexpr std::array<std::u16string_view, 7> kPanelKinds = {
    u"文字", u"大文字ロック", u"テンキーロック", u"インサートキー",
    u"時間", u"日付",         u"カナロック"};
constexpr std::array<std::u16string_view, 3> kBevels = {u"なし", u"くぼみ", u"浮き出し"};
constexpr std::array<std::u16string_view, 3> kAutoSizes = {u"なし", u"均等", u"自動"};
constexpr std::array<std::u16string_view, 3> kPlaces = {u"左側", u"右側", u"中央"};
constexpr std::array<std::u16string_view, 3> kHeaderPlaces = {u"左", u"右", u"中央"};

// One row of a word table. The property is read and written in the row's form, and words is used
// only by Form::kWords.
struct ItemWord {
  std::u16string_view word;
  uint32_t kinds;
  I property;
  Form form;
  std::span<const std::u16string_view> words = {};
  bool readOnly = false;
};

// The words of items (buttons, panels, tabs, list items, nodes).
constexpr ItemWord kItemWords[] = {
    {u"名前", kToolBars | kTabs, I::kText, Form::kText},
    {u"内容", kPanels | kViews | kTabs, I::kText, Form::kText},
    {u"ヒント", kToolBars | kTabs | kListViews | kPanels, I::kToolTip, Form::kText},
    {u"チェック", kToolBars | kViews, I::kChecked, Form::kBool},
    {u"スタイル", kToolBars, I::kStyle, Form::kWords, kButtonStyles},
    {u"見た目", kToolBars, I::kStyle, Form::kWords, kButtonStyles},
    {u"説明", kToolBars, I::kDescription, Form::kText},
    {u"絵", kToolBars | kTrees, I::kImage, Form::kText},
    {u"大きいアイコン", kListViews, I::kImage, Form::kText},
    {u"小さいアイコン", kListViews, I::kImage, Form::kText},
    {u"情報", kToolBars | kViews, I::kTag, Form::kText},
    {u"有効", kToolBars, I::kEnabled, Form::kBool},
    {u"表示", kToolBars | kTrees, I::kVisible, Form::kBool},
    {u"種類", kPanels, I::kStyle, Form::kWords, kPanelKinds},
    {u"幅", kPanels, I::kWidth, Form::kNumber},
    {u"最小幅", kPanels, I::kMinWidth, Form::kNumber},
    {u"立体表示", kPanels, I::kBevel, Form::kWords, kBevels},
    {u"自動調整", kPanels, I::kAutoSize, Form::kWords, kAutoSizes},
    {u"場所", kPanels, I::kAlignment, Form::kWords, kPlaces},
    {u"太字", kViews, I::kBold, Form::kBool},
    {u"色", kViews, I::kForeColor, Form::kColour},
    {u"背景", kTrees, I::kBackColor, Form::kColour},
    {u"展開", kTrees, I::kExpanded, Form::kBool},
    {u"選択", kTabs | kViews, I::kSelected, Form::kBool},
};

// The words of list view column headers.
constexpr ItemWord kHeaderWords[] = {
    {u"内容", kListViews, I::kText, Form::kText},
    {u"名前", kListViews, I::kText, Form::kText},
    {u"幅", kListViews, I::kWidth, Form::kNumber},
    {u"順番", kListViews, I::kOrder, Form::kNumber},
    {u"表示項目", kListViews, I::kOrder, Form::kNumber},
    {u"表示位置", kListViews, I::kAlignment, Form::kWords, kHeaderPlaces},
};

// The first row wins, and only if the word matches and the kind's bit is in the row's mask. For
// example, 名前 on a list view item finds no row here, because only toolbars and tabs have it.
const ItemWord* FindWord(std::span<const ItemWord> table, ustring_view word, K kind) {
  for (const ItemWord& row : table) {
    if (row.word == word && (row.kinds & platform::KindBit(kind))) return &row;
  }
  return nullptr;
}

// Gives an empty text when the platform refuses to read the item. Otherwise it expects the variant
// alternative that the form implies: ustring for text, bool for flags, int for colours and words.
ustring ReadWord(WidgetId widget, ItemAddress item, const ItemWord& row) {
  PropertyValue value;
  if (Ui().Widgets().GetItem(widget, item, row.property, value) != platform::PropertyResult::kOk)
    return {};
  switch (row.form) {
    case Form::kText:
      return std::get<ustring>(value);
    case Form::kBool:
      return std::get<bool>(value) ? u"1" : u"0";
    case Form::kColour:
      return ColourText(std::get<int>(value));
    case Form::kWords: {
      const int number = std::get<int>(value);
      // A number outside the table reads as its digits. For example, a toolbar style of 5 reads as
      // "5".
      if (number >= 0 && number < static_cast<int>(row.words.size()))
        return ustring(row.words[number]);
      return NumberToText(number);
    }
    case Form::kNumber:
      break;
  }
  // Number rows accept either an int or a double from the platform. Any other alternative reads as
  // empty.
  if (const int* number = std::get_if<int>(&value)) return NumberToText(*number);
  if (const double* number = std::get_if<double>(&value)) return NumberToText(*number);
  return {};
}

// Turns the evaluated text into the value the row's property takes. Words not in the row's table
// fall through to the number parse, so "2" sets index 2 just as its word would.
PropertyValue WrittenWord(const ItemWord& row, const ustring& value) {
  switch (row.form) {
    case Form::kText:
      return value;
    case Form::kBool:
      return ToNumber(value) != 0;
    case Form::kColour:
      return ColourFromText(value);
    case Form::kWords: {
      const ustring word = TrimAllBlanks(value);
      for (size_t i = 0; i < row.words.size(); ++i) {
        if (row.words[i] == word) return static_cast<int>(i);
      }
      break;
    }
    case Form::kNumber:
      break;
  }
  // Numbers round to the nearest int, half away from zero, so "2.5" writes 3. A non-finite text
  // writes 0.
  const double number = ToNumber(value);
  return std::isfinite(number) ? static_cast<int>(std::round(number)) : 0;
}

// An item word split into the item and the word after it.
struct ItemPath {
  // Empty when no item matches. Access then reports itemText.
  std::optional<ItemAddress> item;
  ustring itemText;  // for the message when the item is not there
  ustring word;
  // Set when the word named a list view column header. The item then holds a column address.
  bool header = false;
};

// Splits 2番目の内容, 選択の内容, キーの内容 and 2番目の見出しの幅; none when the word names no
// item (it has no の).
std::optional<ItemPath> SplitItemWord(WidgetId widget, K kind, ustring_view text) {
  // split is one past the first の found, or 0 when there is none. For 2番目の見出しの幅 the head is 2番目
  // and the word is 見出しの幅.
  const size_t split = FindNextOutside(text, u"の", 1);
  if (split == 0) return std::nullopt;
  ItemPath path;
  const ustring head = TrimAllBlanks(text.substr(0, split - 1));
  path.word = TrimAllBlanks(text.substr(split));
  if (head.empty() || path.word.empty()) return std::nullopt;
  if (EndsWith(head, u"番目")) {
    // The part before 番目 is evaluated, so a variable can give the number. A non-finite result asks
    // NumberedItem for item 0.
    const ustring number = EvaluateCopy(ustring_view(head).substr(0, head.size() - 2));
    path.itemText = number + u"番目";
    const double value = ToNumber(number);
    path.item = NumberedItem(widget, kind, std::isfinite(value) ? static_cast<int>(value) : 0);
  } else if (head == u"選択") {
    path.itemText = head;
    path.item = ChosenItem(widget, kind);
  } else if (kind == K::kToolBar || kind == K::kListView || kind == K::kTreeView) {
    path.itemText = KeyText(head);
    path.item = KeyedItem(widget, kind, path.itemText);
  } else {
    return std::nullopt;
  }
  // A list view's column header: 2番目の見出しの幅.
  if (kind == K::kListView) {
    for (const std::u16string_view mark : {u"見出しの", u"カラムの"}) {
      if (!StartsWith(path.word, mark)) continue;
      path.header = true;
      path.word = path.word.substr(mark.size());
      if (path.item) {
        const int column = path.item->index;
        path.item.reset();
        PropertyValue count;
        Ui().Widgets().Get(widget, platform::WidgetProperty::kColumnCount, count);
        if (column < std::get<int>(count)) path.item = ItemAddress{ItemPart::kColumn, column};
      }
      break;
    }
  }
  return path;
}

// The words that need more than one property: the item's number, its text with its sub-items,
// and a node's path, parent and children.
bool ReadSpecial(WidgetId widget, K kind, ItemAddress item, ustring_view word, ustring& value) {
  // 番号 works on every kind. ItemNumber gives the item's number.
  if (word == u"番号") {
    value = NumberToText(ItemNumber(widget, kind, item));
    return true;
  }
  // Gives the item's text, then a comma and the cell text for each column from 1 up. With three
  // columns the result is "a,b,c". With one column or none, only the item's text is given.
  if (kind == K::kListView && word == u"全内容") {
    PropertyValue count;
    Ui().Widgets().Get(widget, platform::WidgetProperty::kColumnCount, count);
    value = ItemText(widget, item, I::kText);
    for (int c = 1; c < std::max(1, std::get<int>(count)); ++c) {
      value += u',';
      value += ItemText(widget, {ItemPart::kCell, item.index, c}, I::kText);
    }
    return true;
  }
  // Always reads False. There is no property behind it.
  if (kind == K::kListView && word == u"隠し表示") {
    value = u"False";
    return true;
  }
  // パス, 親 and 個数 apply to tree views only.
  if (kind != K::kTreeView) return false;
  if (word == u"パス") {
    value = NodePath(widget, item.index);
    return true;
  }
  if (word == u"親") {
    // The top-level node above it, by its full path (its own text).
    NodeId node = item.index, parent = platform::kNoNode;
    // Climbs until NodeParent fails or reports no parent.
    while (Ui().Widgets().NodeParent(widget, node, parent) == platform::PropertyResult::kOk &&
           parent != platform::kNoNode)
      node = parent;
    // A node that is itself top level has no 親 and reads empty.
    value = node == item.index ? ustring() : NodePath(widget, node);
    return true;
  }
  if (word == u"個数") {
    std::vector<NodeId> children;
    Ui().Widgets().NodeChildren(widget, item.index, children);
    // Counts the children NodeChildren lists for the node.
    value = NumberToText(static_cast<int>(children.size()));
    return true;
  }
  return false;
}

bool WriteSpecial(WidgetId widget, K kind, ItemAddress item, ustring_view word,
                  const ustring& raw) {
  // The only special word that can be written. The fields fill cells from column 0 on.
  if (kind == K::kListView && word == u"全内容") {
    const std::vector<ustring> fields = CommaFields(EvaluateCopy(raw));
    for (size_t c = 0; c < fields.size(); ++c) {
      SetItemValue(widget, {ItemPart::kCell, item.index, static_cast<int>(c)}, I::kText, fields[c]);
    }
    return true;
  }
  return false;
}

// Reading and writing share this path: read is set when reading, and raw holds the unevaluated
// value when writing. It returns false only to pass the word on to the property dispatch. It
// returns true once the word is handled, including when an error has been reported.
bool Access(const ObjectRef& object, ustring_view text, ustring* read, const ustring* raw) {
  const WidgetId widget = object.Widget();
  const auto kind = Ui().Widgets().KindOf(widget);
  if (!kind) return false;
  const std::optional<ItemPath> path = SplitItemWord(widget, *kind, text);
  if (!path) return false;
  const ItemWord* row = FindWord(
      path->header ? std::span<const ItemWord>(kHeaderWords) : kItemWords, path->word, *kind);
  // This list must name the words that ReadSpecial answers. Header words are never special.
  const bool special = !path->header && (path->word == u"番号" || path->word == u"全内容" ||
                                         path->word == u"隠し表示" || path->word == u"パス" ||
                                         path->word == u"親" || path->word == u"個数");
  // Ruled on before the item check. An unknown word is passed on rather than reported as a missing
  // item.
  if (!row && !special) return false;
  if (!path->item) {
    // Names the item as written, such as 5番目, and a read gives empty.
    ShowCatalogueError(ErrorId::NoSuchItem, kIconError, path->itemText);
    if (read) read->clear();
    return true;
  }
  if (read) {
    read->clear();
    // Special words win. The table row is used only when ReadSpecial declines.
    if (!ReadSpecial(widget, *kind, *path->item, path->word, *read) && row)
      *read = ReadWord(widget, *path->item, *row);
    return true;
  }
  if (WriteSpecial(widget, *kind, *path->item, path->word, *raw)) return true;
  // A special word other than 全内容, such as パス, has no row. Writing it is reported as an unknown
  // setting.
  if (!row || row->readOnly) {
    ShowCatalogueError(ErrorId::UnknownSettingItem, kIconError, ustring(text));
    return true;
  }
  // The value is evaluated only after the word and the item are known.
  const ustring value = EvaluateCopy(*raw);
  SetItemValue(widget, *path->item, row->property, WrittenWord(*row, value));
  return true;
}

bool ReadItemWord(const ObjectRef& object, ustring_view word, ustring& value) {
  return Access(object, word, &value, nullptr);
}

bool WriteItemWord(const ObjectRef& object, ustring_view word, const ustring& raw) {
  return Access(object, word, nullptr, &raw);
}

}  // namespace

void RegisterItemWords() {
  // Covers every kind that any row's mask names.
  RegisterWordHandler(kToolBars | kPanels | kTabs | kViews, ReadItemWord, WriteItemWord);
}

}  // namespace wagora::gui
