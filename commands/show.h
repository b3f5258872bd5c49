// The handler table of 表示 and its relatives.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kShowCommandTable;

// 表示 of a window: the object layer shows the window that `name` names and answers true; any
// other text is shown in a message box.
using WindowShower = bool (*)(const ustring& name);
void SetWindowShower(WindowShower shower);

}  // namespace wagora
