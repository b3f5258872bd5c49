// Array commands: 並び替え sorts the array held by a variable in place, by the order word given.
#include "commands/array_commands.h"

#include <optional>
#include <unordered_map>

#include "engine/errors.h"
#include "platform/date_time.h"
#include "platform/japanese_reading.h"
#include "values/array_cells.h"
#include "values/evaluate.h"
#include "values/number.h"
#include "values/random.h"
#include "values/sort_orders.h"
#include "values/tables.h"
#include "values/variables.h"

namespace wagora {

namespace {

constexpr int kMessageNoColumn = 10;
constexpr int kMessageNoReadings = 27;
constexpr int kMessageMissingArguments = 35;

// The array to sort: the variable it comes from, its items or rows, and the key of each.
struct SortInput {
  ustring target;
  bool rows = false;
  std::vector<ustring> items;       // rows: the row texts as they were; items: unescaped items
  std::vector<ustring> keyStorage;  // rows only: the unescaped key cell of each row
  const std::vector<ustring>& Keys() const { return rows ? keyStorage : items; }
};

// Reads the variable and cuts it into items, or into rows keyed by a column. False after message
// 10 when a row lacks the column.
bool ReadSortInput(ustring_view objectText, SortInput& input) {
  const ustring object = TrimBlanks(objectText);
  ustring array;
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
  if (!column && array.find(kCRLF) == ustring::npos) {
    input.items = SplitCells(array);
    return true;
  }
  input.rows = true;
  const double index = column.value_or(0);
  for (const ustring_view row : SplitViews(array, kCRLF)) {
    CellSpan cell;
    if (index >= 0) cell = FindCell(row, index < 1e15 ? static_cast<size_t>(index) : SIZE_MAX);
    if (row.empty()) {
      input.keyStorage.emplace_back();
    } else if (!cell.exists) {
      ShowNumberedError(kMessageNoColumn, kIconInformation, NumberToText(index + 1));
      return false;
    } else {
      input.keyStorage.push_back(UnescapeCell(row.substr(cell.begin, cell.end - cell.begin)));
    }
    input.items.emplace_back(row);
  }
  return true;
}

// Ranks for the selection sorts. A key that does not read as a number (or a date) cannot be
// compared; such keys count as one value that comes first in either direction, so that they
// gather at the front, ordered among themselves as the selection sort orders equal keys.
template <typename Read>
std::vector<uint32_t> ValueRanks(const std::vector<ustring>& keys, bool largestFirst, Read read) {
  std::vector<std::optional<double>> values;
  values.reserve(keys.size());
  for (const ustring& key : keys) values.push_back(read(key));
  return DenseRanks(keys.size(), [&](uint32_t a, uint32_t b) {
    const auto& x = values[a];
    const auto& y = values[b];
    if (!x || !y) return largestFirst ? (x && !y) : (!x && y);
    return *x < *y;
  });
}

std::vector<uint32_t> TextRanks(const std::vector<ustring>& keys) {
  return DenseRanks(keys.size(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
}

// The katakana reading of every key, each distinct key read once; nothing when the reading
// service cannot be opened.
std::optional<std::vector<uint32_t>> ReadingRanks(const std::vector<ustring>& keys) {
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

std::optional<double> ReadNumberKey(const ustring& key) {
  return ParseNumber(key);
}

std::optional<double> ReadDateKey(const ustring& key) {
  const auto date = platform::ReadDate(key);
  if (!date) return std::nullopt;
  return static_cast<double>(date->seconds);
}

// The new order of the items by the order word; nothing when the order changes nothing or the
// sort cannot run.
std::optional<SortOrder> OrderFor(ustring_view word, const std::vector<ustring>& keys) {
  if (word == u"ランダム" || word == u"適当") {
    SeedRandomFromClock();
    return ShuffledOrder(keys.size());
  }
  if (word == u"日付順") return SelectionSortOrder(ValueRanks(keys, false, ReadDateKey), false);
  if (word == u"小さい順") return SelectionSortOrder(ValueRanks(keys, false, ReadNumberKey), false);
  if (word == u"大きい順") return SelectionSortOrder(ValueRanks(keys, true, ReadNumberKey), true);
  if (word == u"逆" || word == u"降順") return ReversedOrder(keys.size());
  if (word == u"名前順") return ShellSortOrder(TextRanks(keys));
  if (word == u"漢字順") {
    const auto ranks = ReadingRanks(keys);
    if (!ranks) {
      ShowNumberedError(kMessageNoReadings, kIconError,
                        u"読みの辞書（MeCab と mecab-ipadic-utf8）を開けませんでした。");
      return std::nullopt;
    }
    return ShellSortOrder(*ranks);
  }
  return SortOrder();  // any other word: the items stay in their order
}

void SortCommand(StatementRecord& record, RunContext&) {
  // Without a variable there is nothing to sort and nowhere to store the result.
  if (TrimBlanks(record.Object).empty()) {
    ShowNumberedError(kMessageMissingArguments, kIconWarning);
    return;
  }
  SortInput input;
  if (!ReadSortInput(record.Object, input)) return;
  const ustring word = EvaluateCopy(record.Target);
  const std::optional<SortOrder> order = OrderFor(word, input.Keys());
  if (!order) return;
  std::vector<ustring> sorted;
  if (order->empty()) {
    sorted = std::move(input.items);
  } else {
    sorted.reserve(order->size());
    for (const uint32_t from : *order) sorted.push_back(std::move(input.items[from]));
  }
  StoreVariable(input.target, input.rows ? JoinTexts(sorted, kCRLF) : JoinCells(sorted, u","));
}

const HandlerRow kRows[] = {
    {u"並び替え", SortCommand},
};

}  // namespace

const std::span<const HandlerRow> kArrayCommandTable(kRows);

}  // namespace wagora
