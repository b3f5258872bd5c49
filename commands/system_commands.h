// The system commands: restarting, shutting down, logging off and standing by.
#pragma once

#include <span>

#include "engine/cmd_data.h"

namespace wagora {

// 再起動, 強制終了, ログオフ and スタンバイ.
extern const std::span<const HandlerRow> kSystemCommandTable;

// 終了 with the argument ウィンドウズ: shuts the computer down and powers it off, when the
// protection setting allows it. The flow command 終了 calls it through the hook the host installs.
void ShutDownCommand(StatementRecord& record, RunContext& context);

// Runs before a request is really made: a packaged program removes the files it extracted, since
// the request may end this process before its own end could.
void SetSystemRequestPreparation(void (*prepare)());

}  // namespace wagora
