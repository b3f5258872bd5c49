// Cells of table texts read in place: one cell of a row, and one column of a whole table.
#pragma once

#include <vector>

#include "base/text.h"

namespace wagora {

// "、" and "，" separate cells like ",".
inline bool IsCellSeparator(char16_t c) {
  return c == u',' || c == u'、' || c == u'，';
}

// Where a cell lies in a row: [begin, end), or nothing when the row has fewer cells.
struct CellSpan {
  size_t begin = 0;
  size_t end = 0;
  bool exists = false;
};

// The cell with the 0-based `index` of a row (the row is not split into a vector).
CellSpan FindCell(ustring_view row, size_t index);

// The cells an array operation works on, as views into `table`. Column 0: the table cut at every
// separator (line breaks stay inside the cells). Column c >= 1: the c-th cell of every row (cut at
// CR LF), the empty text for a row that has no such cell. Because no cell holds a separator, the
// views read the same as cells of a normalised copy would. A negative column gives no cells.
std::vector<ustring_view> ColumnCells(ustring_view table, long column);

// The pieces of a text cut at every occurrence of `separator`, as views into it.
std::vector<ustring_view> SplitViews(ustring_view text, ustring_view separator);

// Pieces joined with a separator.
ustring JoinViews(const std::vector<ustring_view>& pieces, ustring_view separator);
ustring JoinTexts(const std::vector<ustring>& pieces, ustring_view separator);

}  // namespace wagora
