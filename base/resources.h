// The numbered resource tables: lines key=value, looked up by key.
#pragma once

#include "base/text.h"

namespace wagora {

// The rest of the first line "key=" of a table; empty when the key or the table is missing.
ustring LookupResourceTable(int number, ustring_view key);
// The same value read as an integer; -1 when the key is missing.
long LookupResourceNumber(int number, ustring_view key);
// The whole table text, wrapped in one CR LF on each side; empty when there is no such table.
const ustring& ResourceTableText(int number);

}  // namespace wagora
