// The handler tables of the general commands.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kGeneralCommandTable;
// Settings: タイトル, マウスカーソル, 作業フォルダ, 起動時設定.
extern const std::span<const HandlerRow> kGeneralSettingTable;

// The command event of the control interface: a host that drives the engine (an editor with a
// debugger) installs it to hear 報告 and the pausing of the program. It answers true when the
// host cancelled the event.
using HostCommandHandler = bool (*)(ustring_view name, ustring_view text);
void SetHostCommandHandler(HostCommandHandler handler);

}  // namespace wagora
