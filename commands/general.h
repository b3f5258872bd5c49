// The handler tables of the general commands.
#pragma once

#include <span>

#include "engine/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kGeneralCommandTable;
// Settings: タイトル, マウスカーソル, 作業フォルダ, 起動時設定.
extern const std::span<const HandlerRow> kGeneralSettingTable;

}  // namespace wagora
