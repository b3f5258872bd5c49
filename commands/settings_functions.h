// The functions that read the settings stores: 設定 and the registry listings.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

// 設定, 設定ファイル and the registry listings.
extern const std::span<const FunctionRow> kSettingsFunctionTable;

}  // namespace wagora
