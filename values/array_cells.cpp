// Cells of table texts read in place.
#include "values/array_cells.h"

namespace wagora {

// Each pass of the outer loop skips one cell and the separator after it. For "a,b、c" and index 2,
// begin ends at 4 and end at 5, giving {4, 5, true}, the "c"; index 3 runs off the end and gives
// exists false.
CellSpan FindCell(ustring_view row, size_t index) {
  size_t begin = 0;
  for (size_t i = 0; i < index; ++i) {
    while (begin < row.size() && !IsCellSeparator(row[begin])) ++begin;
    // A row ending in a separator still has an empty last cell: the check fails only when no
    // separator is left to step over.
    if (begin >= row.size()) return {};
    ++begin;
  }
  size_t end = begin;
  while (end < row.size() && !IsCellSeparator(row[end])) ++end;
  return {begin, end, true};
}

std::vector<ustring_view> ColumnCells(ustring_view table, long column) {
  std::vector<ustring_view> cells;
  if (column < 0) return cells;
  // Column 0 ignores line breaks: "a,b\r\nc" gives "a" and "b\r\nc".
  if (column == 0) {
    size_t begin = 0;
    for (size_t i = 0; i < table.size(); ++i) {
      if (IsCellSeparator(table[i])) {
        cells.push_back(table.substr(begin, i - begin));
        begin = i + 1;
      }
    }
    cells.push_back(table.substr(begin));
    return cells;
  }
  // Column c is the 0-based cell c - 1 of each row.
  for (const ustring_view row : SplitViews(table, kCRLF)) {
    const CellSpan cell = FindCell(row, static_cast<size_t>(column - 1));
    cells.push_back(cell.exists ? row.substr(cell.begin, cell.end - cell.begin) : ustring_view());
  }
  return cells;
}

std::vector<ustring_view> SplitViews(ustring_view text, ustring_view separator) {
  std::vector<ustring_view> pieces;
  // An empty separator leaves the text whole; otherwise n occurrences give n + 1 pieces, and two
  // adjacent separators an empty piece.
  if (separator.empty()) return {text};
  size_t begin = 0;
  while (true) {
    const size_t end = text.find(separator, begin);
    if (end == ustring_view::npos) break;
    pieces.push_back(text.substr(begin, end - begin));
    begin = end + separator.size();
  }
  pieces.push_back(text.substr(begin));
  return pieces;
}

ustring JoinViews(const std::vector<ustring_view>& pieces, ustring_view separator) {
  size_t length = 0;
  // One separator is counted per piece, one more than the join uses, so the reserve is never
  // short.
  for (const ustring_view piece : pieces) length += piece.size() + separator.size();
  ustring out;
  out.reserve(length);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += separator;
    out += pieces[i];
  }
  return out;
}

ustring JoinTexts(const std::vector<ustring>& pieces, ustring_view separator) {
  // The strings are viewed, not copied again, and joined by the same code as JoinViews.
  std::vector<ustring_view> views(pieces.begin(), pieces.end());
  return JoinViews(views, separator);
}

}  // namespace wagora
