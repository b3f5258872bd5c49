// Array commands: 並び替え sorts the array held by a variable in place, by the order word given.
#include "commands/array_commands.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_map>

#include "engine/api.h"
#include "platform/date_time.h"
#include "platform/japanese_reading.h"

namespace wagora {

namespace {

// The array to sort: the variable it comes from, its items or rows, and the key of each. Items
// and keys are views into the variable's text, or into `rewritten` for the few cells whose key or
// written-back form differs from their text.
struct SortInput {
  ustring target;
  ustring array;
  bool rows = false;
  // Rows: the row texts as they were. Cells: each cell as JoinCells writes it back.
  std::vector<ustring_view> items;
  std::vector<ustring_view> keys;  // the unescaped cell, or the unescaped key cell of each row
  std::deque<ustring> rewritten;   // a deque, so that growing it leaves the views valid
};

// Cuts the array into cells as SplitCells does, unless it holds a line break (false: it is rows).
// A cell without "{" or CR is its own key and is written back unchanged, so only the other cells
// are unescaped, and escaped again as JoinCells would write them.
bool ReadCells(SortInput& input) {
  const ustring_view text = input.array;
  size_t begin = 0;
  bool plain = true;
  for (size_t at = 0;; ++at) {
    // Digits, letters, "-" and "." lie strictly between "," and "{": none ends a cell or asks
    // for a rewrite.
    while (at < text.size() && text[at] > u',' && text[at] < u'{') ++at;
    if (at < text.size() && !IsCellSeparator(text[at])) {
      if (text[at] == u'{' || text[at] == kCR) {
        if (text.substr(at, 2) == kCRLF) return false;
        plain = false;
      }
      continue;
    }
    const ustring_view cell = text.substr(begin, at - begin);
    if (plain) {
      input.items.push_back(cell);
      input.keys.push_back(cell);
    } else {
      const ustring& key = input.rewritten.emplace_back(UnescapeCell(cell));
      input.keys.push_back(key);
      input.items.push_back(input.rewritten.emplace_back(EscapeCell(key)));
    }
    if (at >= text.size()) return true;
    begin = at + 1;
    plain = true;
  }
}

// Reads the variable and cuts it into items, or into rows keyed by a column. False after message
// 10 when a row lacks the column.
bool ReadSortInput(ustring_view objectText, SortInput& input) {
  const ustring object = TrimBlanks(objectText);
  ustring& array = input.array;
  std::optional<double> column;
  if (const Variable* variable = FindVariable(object)) {
    input.target = object;
    array = variable->Value();
  } else if (const size_t no = object.find(u'の'); no != ustring::npos) {
    // "Ａの2列目": the number before the last two characters names the column.
    input.target = object.substr(0, no);
    const ustring_view after = ustring_view(object).substr(no + 1);
    const ustring_view number = after.substr(0, after.size() >= 2 ? after.size() - 2 : 0);
    column = RoundHalfEven(EvaluateToNumber(number) - 1);
    array = ReadVariable(input.target).value_or(ustring());
  } else {
    input.target = object;
  }
  if (EndsWith(array, kCRLF)) array.resize(array.size() - 2);
  if (!column && ReadCells(input)) return true;
  input.items.clear();
  input.keys.clear();
  input.rewritten.clear();
  input.rows = true;
  const double index = column.value_or(0);
  for (const ustring_view row : SplitViews(array, kCRLF)) {
    CellSpan cell;
    if (index >= 0) cell = FindCell(row, index < 1e15 ? static_cast<size_t>(index) : SIZE_MAX);
    if (row.empty()) {
      input.keys.emplace_back();
    } else if (!cell.exists) {
      ShowCatalogueError(ErrorId::NoSuchColumn, kIconInformation, NumberToText(index + 1));
      return false;
    } else {
      const ustring_view key = row.substr(cell.begin, cell.end - cell.begin);
      if (key.find(u'{') == ustring_view::npos) {
        input.keys.push_back(key);  // nothing to unescape
      } else {
        input.keys.push_back(input.rewritten.emplace_back(UnescapeCell(key)));
      }
    }
    input.items.push_back(row);
  }
  return true;
}

// Ranks for the selection sorts. A key that does not read as a number (or a date) cannot be
// compared; such keys count as one value that comes first in either direction, so that they
// gather at the front, ordered among themselves as the selection sort orders equal keys. Each key
// is read once.
template <typename Read>
std::vector<uint32_t> ValueRanks(const std::vector<ustring_view>& keys, bool largestFirst,
                                 Read read) {
  std::vector<std::optional<double>> values;
  values.reserve(keys.size());
  for (const ustring_view key : keys) values.push_back(read(key));
  return NumberRanks(values, largestFirst);
}

template <typename Text>
std::vector<uint32_t> TextRanks(const std::vector<Text>& keys) {
  return DenseRanks(keys.size(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
}

// The katakana reading of every key, each distinct key read once; nothing when the reading
// service cannot be opened.
std::optional<std::vector<uint32_t>> ReadingRanks(const std::vector<ustring_view>& keys) {
  std::unordered_map<ustring_view, uint32_t> distinct;
  std::vector<ustring> readings;
  std::vector<uint32_t> readingOf(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto [entry, added] =
        distinct.try_emplace(keys[i], static_cast<uint32_t>(readings.size()));
    if (added) {
      std::optional<ustring> reading = platform::ReadingOf(keys[i]);
      if (!reading) return std::nullopt;
      readings.push_back(std::move(*reading));
    }
    readingOf[i] = entry->second;
  }
  const std::vector<uint32_t> distinctRanks = TextRanks(readings);
  std::vector<uint32_t> ranks(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) ranks[i] = distinctRanks[readingOf[i]];
  return ranks;
}

std::optional<double> ReadDateKey(ustring_view key) {
  const auto date = platform::ReadDate(key);
  if (!date) return std::nullopt;
  return static_cast<double>(date->seconds);
}

// The new order of the items by the order word; nothing when the order changes nothing or the
// sort cannot run.
std::optional<SortOrder> OrderFor(ustring_view word, const std::vector<ustring_view>& keys) {
  if (word == u"ランダム" || word == u"適当") {
    SeedRandomFromClock();
    return ShuffledOrder(keys.size());
  }
  if (word == u"日付順") return SelectionSortOrder(ValueRanks(keys, false, ReadDateKey), false);
  if (word == u"小さい順") return SelectionSortOrder(ValueRanks(keys, false, ParseNumber), false);
  if (word == u"大きい順") return SelectionSortOrder(ValueRanks(keys, true, ParseNumber), true);
  if (word == u"逆" || word == u"降順") return ReversedOrder(keys.size());
  if (word == u"名前順") return ShellSortOrder(TextRanks(keys));
  if (word == u"漢字順") {
    const auto ranks = ReadingRanks(keys);
    if (!ranks) {
      ShowCatalogueError(ErrorId::ReadingServiceMissing, kIconError,
                         u"読みの辞書（MeCab と mecab-ipadic-utf8）を開けませんでした。");
      return std::nullopt;
    }
    return ShellSortOrder(*ranks);
  }
  return SortOrder();  // any other word: the items stay in their order
}

// The items in their new order (their old one when `order` is empty), joined by `separator`
// into a text of the length counted first.
ustring JoinInOrder(const std::vector<ustring_view>& items, const SortOrder& order,
                    ustring_view separator) {
  size_t length = items.empty() ? 0 : separator.size() * (items.size() - 1);
  for (const ustring_view item : items) length += item.size();
  ustring out(length, u'\0');
  char16_t* at = out.data();
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) at = std::copy(separator.begin(), separator.end(), at);
    const ustring_view item = items[order.empty() ? i : order[i]];
    at = std::copy(item.begin(), item.end(), at);
  }
  return out;
}

void SortCommand(StatementRecord& record, RunContext&) {
  // Without a variable there is nothing to sort and nowhere to store the result.
  if (TrimBlanks(record.Object).empty()) {
    ShowCatalogueError(ErrorId::MissingCommandArguments, kIconWarning);
    return;
  }
  SortInput input;
  if (!ReadSortInput(record.Object, input)) return;
  const ustring word = EvaluateCopy(record.Target);
  const std::optional<SortOrder> order = OrderFor(word, input.keys);
  if (!order) return;
  StoreVariable(input.target, JoinInOrder(input.items, *order, input.rows ? kCRLF : u","));
}

const HandlerRow kRows[] = {
    {u"並び替え", SortCommand},
};

}  // namespace

const std::span<const HandlerRow> kArrayCommandTable(kRows);

}  // namespace wagora
