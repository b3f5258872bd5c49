// The property words of windows and the intrinsic controls.
#pragma once

#include <span>

#include "gui/property_table.h"

namespace wagora::gui {

// The words every window and control has (位置, 名前, 色 ...), and those of windows alone.
std::span<const PropertyRow> CommonPropertyRows();
std::span<const PropertyRow> WindowPropertyRows();
// The words of each intrinsic control kind.
std::span<const PropertyRow> ControlPropertyRows();

// Registers them all: a kind's own rows and the window's before the common ones, so that a word
// both have (名前 of a window, 位置 with 中央) is read by the more particular row.
void InstallIntrinsicProperties();

}  // namespace wagora::gui
