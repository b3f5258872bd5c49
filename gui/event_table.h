// The rows that say which widget events of which kinds run which event procedures. Each family of
// controls registers its rows once at start-up; the event sink tries every row that matches an
// event, in the order the rows were registered.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/widgets.h"

namespace wagora::gui {

// Conditions and effects of a row, as bits.
enum EventRule : uint8_t {
  kRuleNone = 0,
  kShownWindowOnly = 1 << 0,  // only while the control's window is shown
  kLeftButton = 1 << 1,       // mouse events: only for the left button
  kRightButton = 1 << 2,      // mouse events: only for the right button
  kNotRightButton = 1 << 3,   // mouse events: for any button but the right one
  kWithKeyName = 1 << 4,      // `what` holds "%", which is replaced by the key's name
  kWindowKeys = 1 << 5,       // key events: the window's key procedures run (for a control,
                              // after its own row when a modifier is held; with an empty
                              // `what`, at once)
  kModifierHeld = 1 << 6,     // only when Shift, Control or Alt is held
  kNotLeftButton = 1 << 7,    // mouse events: for any button but the left one
};

struct EventRow {
  platform::WidgetEventKind event;
  uint32_t kinds;            // platform::KindSet of the kinds the row is for
  std::u16string_view what;  // the word that ends the procedure's name; empty for none
  uint8_t rules = kRuleNone;
};

// Adds a family's rows after those registered before, once per process.
void RegisterEventRows(std::span<const EventRow> rows);

// Calls `visit` with every row for the event and kind, in registration order; `visit` answers
// false to stop.
template <typename Visit>
void ForEachEventRow(platform::WidgetEventKind event, platform::WidgetKind kind, Visit&& visit);

namespace event_table_detail {
std::span<const std::span<const EventRow>> Families();
}

template <typename Visit>
void ForEachEventRow(platform::WidgetEventKind event, platform::WidgetKind kind, Visit&& visit) {
  const uint32_t bit = platform::KindBit(kind);
  for (const std::span<const EventRow> family : event_table_detail::Families()) {
    for (const EventRow& row : family) {
      if (row.event == event && (row.kinds & bit) && !visit(row)) return;
    }
  }
}

}  // namespace wagora::gui
