// 選択ウィンドウ: the common-dialog object as scripts name it, with its property words.
#pragma once

#include <memory>

#include "gui/plain_objects.h"

namespace wagora::gui {

inline constexpr std::u16string_view kDialogWord = u"選択ウィンドウ";

// The one object of the process; every run finds the settings the last one left.
std::shared_ptr<PlainObject> DialogObject();

}  // namespace wagora::gui
