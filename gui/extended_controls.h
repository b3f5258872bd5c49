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

// The item commands 追加, 挿入, 検索, クリア and 戻 (item_commands.cpp).
extern const std::span<const HandlerRow> kItemCommandTable;

}  // namespace wagora::gui
