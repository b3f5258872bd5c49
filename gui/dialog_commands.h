// The commands that open the common dialogs: 選択 (a file, a folder, a colour, a font or the page
// settings), and 検索 and 置き換え, which open the find dialogs on a text box.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora::gui {

extern const std::span<const HandlerRow> kDialogCommandTable;

}  // namespace wagora::gui
