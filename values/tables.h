// Arrays, dictionaries and byte lists as texts: cell escapes, dictionary lines, CSV.
#pragma once

#include <string>
#include <vector>

#include "base/text.h"

namespace wagora {

// A cell that must hold a separator or a line break is stored escaped.
ustring EscapeCell(ustring_view text);
ustring UnescapeCell(ustring_view text);

// Joins cells, escaping each one that does not read as a number.
ustring JoinCells(const std::vector<ustring>& cells, ustring_view separator);
// Splits a row at "," ("、" and "，" count too) and unescapes each cell that is not a number.
std::vector<ustring> SplitCells(ustring_view text);

// Splits at CR LF.
std::vector<ustring> SplitLines(ustring_view text);

// The value of `key` in a dictionary text (line breaks restored); empty when absent.
ustring DictionaryGet(ustring_view dictionary, ustring_view key);
// The dictionary text with `key` set (replaced in place, or appended).
ustring DictionaryPut(ustring_view dictionary, ustring_view key, ustring_view value);

ustring TableToCsv(ustring_view table);
ustring CsvToTable(ustring_view csv);

ustring BytesToByteList(std::string_view bytes);
std::string ByteListToBytes(ustring_view text);

}  // namespace wagora
