// The picture commands on windows and picture boxes: 画像コピー, the half turn and mirrors
// (右回転, 左右回転, 上下回転) and ネガポジ.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora::gui {

extern const std::span<const HandlerRow> kPictureCommandTable;

}  // namespace wagora::gui
