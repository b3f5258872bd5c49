// The extended controls as a family of the GUI layer: tool bars, progress bars, status bars,
// sliders, tab strips, list views, tree views and grids, with their kind words, property words,
// item words, events and item commands.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora::gui {

// Registers the family's kinds, words and events; once per process, from InstallGui.
void RegisterExtendedControls();

// The family's parts, registered by RegisterExtendedControls.
void RegisterExtendedProperties();
void RegisterExtendedEvents();

// The item command 追加 (item_commands.cpp); 挿入, 検索 and クリア of items are served by the
// rich text, dialog and drawing families.
extern const std::span<const HandlerRow> kItemCommandTable;
// クリア of a control that is no canvas: a grid loses its rows, a text box its text, the others
// their items.
void ClearControl(platform::WidgetId widget);

}  // namespace wagora::gui
