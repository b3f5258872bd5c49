// Array functions: counting, cutting and joining, searching and filtering the cells of a table
// text, and sums, means and deviation scores of a column. The functions that edit by a position
// are in arrays_edit.cpp; every row of the family is registered from the table at the end.
#include <cmath>
#include <vector>

#include "engine/api.h"
#include "functions/arrays_edit.h"
#include "functions/families.h"

namespace wagora {

namespace {

// The cells of a column argument. A negative column names no cells: message 10 says so, and the
// caller gives the empty result.
bool ReadColumn(ustring_view table, long column, std::vector<ustring_view>& cells) {
  if (column < 0) {
    ShowCatalogueError(ErrorId::NoSuchColumn, kIconInformation, IntToText(column));
    return false;
  }
  cells = ColumnCells(table, column);
  return true;
}

// 1-based numbers joined with ",".
ustring JoinNumbers(const std::vector<size_t>& numbers) {
  ustring out;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += u',';
    out += IntToText(static_cast<long long>(numbers[i]));
  }
  return out;
}

// 区切れ: every piece between separators becomes one escaped cell of a one-row array.
void CutFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  constexpr char16_t kMark = u'\x03';
  const ustring marked = ReplaceAll(args.Text(0), args.Text(1), ustring_view(&kMark, 1));
  result = EscapeCell(marked);
  for (char16_t& c : result) {
    if (c == kMark) c = u',';
  }
}

// 繋げろ: the items of a list, unescaped, joined with a separator.
void JoinFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  result = JoinTexts(SplitCells(args.Text(0)), args.Text(1));
}

// 配列数: rows ("行"), cells of one row ("列"), or all cells of a rectangular table.
void CountFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  ustring array = args.Text(0);
  const ustring direction = args.Text(1);
  NormalizeSeparators(array);
  if (EndsWith(array, kCRLF)) array.resize(array.size() - 2);
  const size_t rows = CountOccurrences(array, kCRLF);
  const size_t commas = CountOccurrences(array, u",");
  size_t count = rows + commas + 1;
  if (direction == u"行") count = rows + 1;
  if (direction == u"列") count = commas + 1;
  if (array.empty()) count = 0;
  result = IntToText(static_cast<long long>(count));
}

// 配列検索: the numbers of the cells that equal (完全一致) or contain the search text, compared
// in the stored, escaped form.
void SearchFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(4);
  const ustring table = args.Text(0);
  const ustring searched = EscapeCell(args.Text(1));
  const bool exact = args.Text(3) == u"完全一致";
  std::vector<ustring_view> cells;
  if (!ReadColumn(table, args.Int16(2).value_or(0), cells)) return;
  const BusyPointerScope busy;
  std::vector<size_t> found;
  const double last = static_cast<double>(cells.size() - 1);
  for (size_t i = 0; i < cells.size(); ++i) {
    const bool match = exact ? cells[i] == searched : cells[i].find(searched) != ustring_view::npos;
    if (match) found.push_back(i + 1);
    ReportProgress(static_cast<double>(i), last);
  }
  ReportProgress(last, last);
  result = JoinNumbers(found);
}

// 配列取り出し: the cells that contain the search text, or with a mode beginning with
// "一致しない" the cells that do not.
void ExtractFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(4);
  const ustring table = args.Text(0);
  const ustring searched = args.Text(1);
  const bool keepOthers = StartsWith(args.Text(3), u"一致しない");
  std::vector<ustring_view> cells;
  if (!ReadColumn(table, args.Int32(2).value_or(0), cells)) return;
  std::vector<ustring> kept;
  for (const ustring_view cell : cells) {
    if ((cell.find(searched) != ustring_view::npos) != keepOthers) kept.emplace_back(cell);
  }
  result = JoinCells(kept, u",");
}

// 列取り出し: one column as a one-row array.
void ColumnFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const ustring table = args.Text(0);
  std::vector<ustring_view> cells;
  if (!ReadColumn(table, args.Int16(1).value_or(0), cells)) return;
  result = JoinViews(cells, u",");
}

// 配列判別: the numbers of the cells for which a condition holds, with それ standing for the cell.
void FilterFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  const ustring table = args.Text(0);
  const ustring condition = args.Text(1);
  std::vector<ustring_view> cells;
  if (!ReadColumn(table, args.Int16(2).value_or(0), cells)) return;
  std::vector<size_t> found;
  const double last = static_cast<double>(cells.size() - 1);
  for (size_t i = 0; i < cells.size(); ++i) {
    LastResult().Set(UnescapeCell(cells[i]));
    if (EvaluateCompoundCondition(condition, kEqual, false)) found.push_back(i + 1);
    ReportProgress(static_cast<double>(i), last);
  }
  ReportProgress(last, last);
  // A progress procedure may have changed それ; the last item stays, as after the last step.
  LastResult().Set(UnescapeCell(cells.back()));
  result = JoinNumbers(found);
}

// The sum of a column's cells read as numbers, and how many cells there were.
bool ColumnSum(const CallArguments& args, double& sum, size_t& count, std::optional<long> column) {
  const ustring table = args.Text(0);
  std::vector<ustring_view> cells;
  if (!ReadColumn(table, column.value_or(0), cells)) return false;
  sum = 0;
  for (const ustring_view cell : cells) sum += ToNumber(cell);
  count = cells.size();
  if (!std::isfinite(sum)) throw NumericOverflow();
  return true;
}

void SumFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  double sum = 0;
  size_t count = 0;
  if (ColumnSum(args, sum, count, args.Int16(1))) result = NumberToText(sum);
}

void AverageFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  double sum = 0;
  size_t count = 0;
  if (ColumnSum(args, sum, count, args.Int32(1))) {
    result = NumberToText(sum / static_cast<double>(count));
  }
}

// 偏差値: each numeric cell becomes 50 plus its standardised value rounded to two decimals. The
// mean and variance are accumulated in single precision, as scores have always been computed, so
// that the rounding of the second decimal comes out the same.
void DeviationFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const ustring table = args.Text(0);
  std::vector<ustring_view> cells;
  if (!ReadColumn(table, args.Int16(1).value_or(0), cells)) return;
  std::vector<std::optional<double>> values;
  values.reserve(cells.size());
  for (const ustring_view cell : cells) values.push_back(ParseNumber(cell));
  const float share = static_cast<float>(1.0 / static_cast<double>(cells.size()));
  float mean = 0;
  for (const auto& x : values) {
    if (x) mean = static_cast<float>(mean + *x * share);
  }
  float variance = 0;
  for (const auto& x : values) {
    if (x) variance = static_cast<float>(variance + (*x - mean) * (*x - mean) * share);
  }
  const double deviation = std::sqrt(static_cast<double>(variance));
  std::vector<ustring> scores;
  scores.reserve(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!values[i] || deviation == 0 || !std::isfinite(deviation)) {
      scores.emplace_back(cells[i]);
      continue;
    }
    const double standardised = (*values[i] - mean) / deviation;
    scores.push_back(NumberToText(50 + RoundHalfEven(standardised * 100) / 100));
  }
  result = JoinTexts(scores, u",");
}

const FunctionRow kRows[] = {
    {u"区切れ", CutFunction},
    {u"繋げろ", JoinFunction},
    {u"配列数", CountFunction},
    {u"配列検索", SearchFunction},
    {u"配列取り出し", ExtractFunction},
    {u"配列削除", ArrayDeleteFunction},
    {u"列取り出し", ColumnFunction},
    {u"配列判別", FilterFunction},
    {u"配列挿入", ArrayInsertFunction},
    {u"配列処理", ArrayProcessFunction},
    {u"合計", SumFunction},
    {u"平均", AverageFunction},
    {u"偏差値", DeviationFunction},
};

}  // namespace

const std::span<const FunctionRow> kArrayFunctionTable(kRows);

}  // namespace wagora
