// The registered event rows, family by family.
#include "gui/event_table.h"

#include <vector>

namespace wagora::gui {

namespace {

// Families are kept in registration order, and only their spans are stored. Each family's rows
// must therefore outlive the process's use of them.
std::vector<std::span<const EventRow>>& Registered() {
  static std::vector<std::span<const EventRow>> families;
  return families;
}

struct Hook {
  uint32_t kinds;
  EventHook hook;
};

std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}

}  // namespace

void RegisterEventHook(uint32_t kinds, EventHook hook) {
  Hooks().push_back({kinds, hook});
}

// Every hook whose kind set holds this kind's bit runs, in registration order.
void RunEventHooks(platform::WidgetEvent& event, platform::WidgetKind kind, bool after) {
  for (const Hook& hook : Hooks()) {
    if (hook.kinds & platform::KindBit(kind)) hook.hook(event, kind, after);
  }
}

// Registering the same rows twice would make each of them run twice for every matching event.
void RegisterEventRows(std::span<const EventRow> rows) {
  Registered().push_back(rows);
}

namespace event_table_detail {

std::span<const std::span<const EventRow>> Families() {
  return Registered();
}

}  // namespace event_table_detail

}  // namespace wagora::gui
