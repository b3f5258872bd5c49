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
enum EventRule : uint16_t {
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
  kWithItemNumber = 1 << 8,   // `what` holds "%", replaced by the event's item number from 1;
                              // only for events that name an item
  kWithItemText = 1 << 9,     // `what` holds "%", replaced by the text the event carries
};

struct EventRow {
  platform::WidgetEventKind event;
  uint32_t kinds;            // platform::KindSet of the kinds the row is for
  std::u16string_view what;  // the word that ends the procedure's name; empty for none
  uint16_t rules = kRuleNone;
};

// Adds a family's rows after those registered before, once per process.
void RegisterEventRows(std::span<const EventRow> rows);

// A family's hook around the rows of an event of its kinds: called before the rows run (`after`
// false) and after them, to keep what the event carries for the procedures to read and to give
// the platform the procedures' answer (a refused label edit).
using EventHook = void (*)(platform::WidgetEvent& event, platform::WidgetKind kind, bool after);
void RegisterEventHook(uint32_t kinds, EventHook hook);
void RunEventHooks(platform::WidgetEvent& event, platform::WidgetKind kind, bool after);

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
