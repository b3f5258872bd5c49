// Script variables kept by name, without regard to Latin letter case.
#include "values/variables.h"

#include "engine/name_table.h"

namespace wagora {

namespace {
NameTable<ustring>& Globals() {
  static NameTable<ustring> table;
  return table;
}
}  // namespace

std::optional<ustring> ReadVariable(ustring_view name) {
  if (const ustring* value = Globals().Find(name)) return *value;
  return std::nullopt;
}

void StoreVariable(ustring_view name, ustring value) {
  if (ustring* existing = Globals().Find(name)) {
    *existing = std::move(value);
  } else {
    Globals().Add(name, std::move(value));
  }
}

void ResetVariables() {
  Globals().Clear();
}

}  // namespace wagora
