// Array functions that take an array apart by a position written as "N列目", "N行目" or a bare
// item number: 配列削除 removes, 配列挿入 inserts and 配列処理 transforms.
#include "functions/arrays_edit.h"

#include <cmath>
#include <vector>

#include "engine/api.h"

namespace wagora {

namespace {

// Padding cells that one insertion may add; beyond this a column number only exhausts memory.
constexpr double kMaxPadding = 10'000'000;

enum class PositionKind { kColumn, kRow, kItem };

// A position argument: its kind and the text of its number (without "列目" or "行目").
struct Position {
  PositionKind kind;
  ustring_view number;
};

Position ReadPosition(ustring_view position) {
  if (EndsWith(position, u"列目")) {
    return {PositionKind::kColumn, position.substr(0, position.size() - 2)};
  }
  if (EndsWith(position, u"行目")) {
    return {PositionKind::kRow, position.substr(0, position.size() - 2)};
  }
  return {PositionKind::kItem, position};
}

// A 0-based index as the cell searches take it; numbers too large for memory stay unreachable.
size_t ToIndex(double number) {
  return number < 1e15 ? static_cast<size_t>(number) : SIZE_MAX;
}

void ShowMissing(ErrorId message, double number) {
  ShowCatalogueError(message, kIconInformation, NumberToText(number));
}

// The row without its cell `index`, together with one separator next to it.
ustring WithoutCell(ustring_view row, size_t index) {
  const CellSpan cell = FindCell(row, index);
  if (!cell.exists) return ustring(row);
  size_t begin = cell.begin;
  size_t end = cell.end;
  if (end < row.size()) {
    ++end;
  } else if (begin > 0) {
    --begin;
  }
  ustring out(row.substr(0, begin));
  out += row.substr(end);
  return out;
}

void DeleteColumn(ustring& result, ustring array, double column) {
  NormalizeSeparators(array);
  std::vector<ustring> rows;
  for (const ustring_view row : SplitViews(array, kCRLF))
    rows.push_back(WithoutCell(row, ToIndex(column)));
  result = JoinTexts(rows, kCRLF);
}

// Removes piece `number` (1-based) of the text cut at a separator.
void DeletePiece(ustring& result, ustring_view text, ustring_view separator, double number,
                 ErrorId message) {
  std::vector<ustring_view> pieces = SplitViews(text, separator);
  if (!(number >= 1 && number <= static_cast<double>(pieces.size()))) {
    ShowMissing(message, number);
    return;
  }
  pieces.erase(pieces.begin() + static_cast<ptrdiff_t>(number - 1));
  result = JoinViews(pieces, separator);
}

// The value's cells become a new column: row i gets value cell i, rows missing for the value are
// appended, and short rows are padded so that the new cell stands in its column.
void InsertColumn(ustring& result, ustring table, const std::vector<ustring_view>& valueCells,
                  double column) {
  NormalizeSeparators(table);
  std::vector<ustring> rows = SplitLines(table);
  if (rows.size() < valueCells.size()) rows.resize(valueCells.size());
  const size_t index = ToIndex(column);
  double padding = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::vector<ustring_view> cells = SplitViews(rows[i], u",");
    const bool hasValue = i < valueCells.size();
    if (cells.size() > index) {
      if (hasValue) cells.insert(cells.begin() + static_cast<ptrdiff_t>(index), valueCells[i]);
    } else {
      padding += column + 1 - static_cast<double>(cells.size());
      if (padding > kMaxPadding) {
        ShowCatalogueError(ErrorId::NumberOutOfRange, kIconWarning);
        return;
      }
      cells.resize(index + 1);
      if (hasValue) cells[index] = valueCells[i];
    }
    rows[i] = JoinViews(cells, u",");
  }
  result = JoinTexts(rows, kCRLF);
}

// Inserts the value before piece `index` (0-based) of the text cut at a separator, or after the
// last piece when there are fewer.
void InsertPiece(ustring& result, ustring_view text, ustring_view separator, ustring_view value,
                 double index) {
  std::vector<ustring_view> pieces = SplitViews(text, separator);
  if (index < static_cast<double>(pieces.size())) {
    pieces.insert(pieces.begin() + static_cast<ptrdiff_t>(index), value);
  } else {
    pieces.push_back(value);
  }
  result = JoinViews(pieces, separator);
}

// One cell of 配列処理: the expression's value with それ standing for the cell.
ustring ProcessCell(ustring_view cell, ustring_view expression) {
  LastResult().Set(UnescapeCell(cell));
  return EscapeCell(EvaluateCopy(expression));
}

}  // namespace

void ArrayDeleteFunction(ustring& result, CallArguments& args) {
  // The position stays raw: the number before "列目" or "行目" is evaluated on its own.
  ustring array = args.Evaluate(0);
  const ustring positionText = TrimBlanks(args.Written(1));
  const Position position = ReadPosition(positionText);
  switch (position.kind) {
    case PositionKind::kColumn: {
      const double column = RoundHalfEven(EvaluateToNumber(position.number) - 1);
      if (!(column >= 0)) return ShowMissing(ErrorId::NoSuchColumn, column + 1);
      return DeleteColumn(result, std::move(array), column);
    }
    case PositionKind::kRow:
      return DeletePiece(result, array, kCRLF, RoundHalfEven(EvaluateToNumber(position.number)),
                         ErrorId::NoSuchRow);
    case PositionKind::kItem:
      NormalizeSeparators(array);
      return DeletePiece(result, array, u",", RoundHalfEven(EvaluateToNumber(position.number)),
                         ErrorId::NoSuchColumn);
  }
}

void ArrayInsertFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  ustring table = args.TakeText(0);
  const ustring positionText = args.TakeText(1);
  ustring value = args.TakeText(2);
  NormalizeSeparators(value);
  const Position position = ReadPosition(positionText);
  const double index = RoundHalfEven(ToNumber(position.number) - 1);
  if (position.kind == PositionKind::kColumn) {
    if (!(index >= 0)) return ShowMissing(ErrorId::NoSuchColumn, index + 1);
    return InsertColumn(result, std::move(table), SplitViews(value, u","), index);
  }
  if (table.empty()) {
    result = std::move(value);
    return;
  }
  const bool rows = position.kind == PositionKind::kRow;
  if (!(index >= 0))
    return ShowMissing(rows ? ErrorId::NoSuchRow : ErrorId::NoSuchColumn, index + 1);
  if (rows) return InsertPiece(result, table, kCRLF, value, index);
  NormalizeSeparators(table);
  InsertPiece(result, table, u",", value, index);
}

void ArrayProcessFunction(ustring& result, CallArguments& args) {
  ustring array = args.Evaluate(0);
  const ustring positionText = args.Evaluate(1);
  const ustring expression = TrimBlanks(args.Written(2));
  const Position position = ReadPosition(positionText);
  const BusyPointerScope busy;
  NormalizeSeparators(array);
  ustring lastItem;
  switch (position.kind) {
    case PositionKind::kColumn: {
      const double column = RoundHalfEven(ToNumber(position.number) - 1);
      if (!(column >= 0)) return ShowMissing(ErrorId::NoSuchColumn, column + 1);
      std::vector<ustring> rows = SplitLines(array);
      const double last = static_cast<double>(rows.size() - 1);
      for (size_t i = 0; i < rows.size(); ++i) {
        const CellSpan cell = FindCell(rows[i], ToIndex(column));
        if (!cell.exists) {
          ShowCatalogueError(ErrorId::NotSpecifiedCorrectly, kIconInformation, u"対象となる場所");
          return;
        }
        const ustring_view text = ustring_view(rows[i]).substr(cell.begin, cell.end - cell.begin);
        lastItem = UnescapeCell(text);
        rows[i].replace(cell.begin, cell.end - cell.begin, ProcessCell(text, expression));
        ReportProgress(static_cast<double>(i), last);
      }
      ReportProgress(last, last);
      result = JoinTexts(rows, kCRLF);
      break;
    }
    case PositionKind::kRow: {
      const double row = RoundHalfEven(EvaluateToNumber(position.number));
      std::vector<ustring> rows = SplitLines(array);
      if (!(row >= 1 && row <= static_cast<double>(rows.size()))) {
        return ShowMissing(ErrorId::NoSuchRow, row);
      }
      ustring& text = rows[static_cast<size_t>(row) - 1];
      const std::vector<ustring_view> cells = SplitViews(text, u",");
      std::vector<ustring> processed;
      processed.reserve(cells.size());
      const double last = static_cast<double>(cells.size() - 1);
      for (size_t i = 0; i < cells.size(); ++i) {
        lastItem = UnescapeCell(cells[i]);
        processed.push_back(ProcessCell(cells[i], expression));
        ReportProgress(static_cast<double>(i), last);
      }
      ReportProgress(last, last);
      text = JoinTexts(processed, u",");
      result = JoinTexts(rows, kCRLF);
      break;
    }
    case PositionKind::kItem: {
      // The whole-array form takes its expression in 「」, so it loses one pair of them here.
      const ustring body = StripEnclosing(expression, u'「', u'」');
      std::vector<ustring> cells = SplitCells(array);
      const double last = static_cast<double>(cells.size() - 1);
      for (size_t i = 0; i < cells.size(); ++i) {
        LastResult().Set(cells[i]);
        lastItem = std::move(cells[i]);
        cells[i] = EvaluateCopy(body);
        ReportProgress(static_cast<double>(i), last);
      }
      ReportProgress(last, last);
      result = JoinCells(cells, u",");
      break;
    }
  }
  // A progress procedure may have changed それ; the current item of the last step stays.
  LastResult().Set(std::move(lastItem));
}

}  // namespace wagora
