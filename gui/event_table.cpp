// The registered event rows, family by family.
#include "gui/event_table.h"

#include <vector>

namespace wagora::gui {

namespace {

std::vector<std::span<const EventRow>>& Registered() {
  static std::vector<std::span<const EventRow>> families;
  return families;
}

}  // namespace

void RegisterEventRows(std::span<const EventRow> rows) {
  Registered().push_back(rows);
}

namespace event_table_detail {

std::span<const std::span<const EventRow>> Families() {
  return Registered();
}

}  // namespace event_table_detail

}  // namespace wagora::gui
