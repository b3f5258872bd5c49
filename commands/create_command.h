// 作れ: folders and shortcuts here, windows, controls and menus through the object layer.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kCreateCommandTable;

// Makes the window, control or menu that `kindText` names (ボタン1, ウィンドウ2, メニュー…),
// registered under `alias` when one is given, and shown when `visible`. It reports what it cannot
// make itself. The object layer installs it; 作れ is its caller for the forms that are no file.
using ObjectCreator = void (*)(const ustring& kindText, const ustring& alias, bool visible);
void SetObjectCreator(ObjectCreator creator);

}  // namespace wagora
