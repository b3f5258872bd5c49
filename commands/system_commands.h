// The system commands: restarting, shutting down, logging off and standing by.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

// 再起動, 強制終了, ログオフ and スタンバイ.
extern const std::span<const HandlerRow> kSystemCommandTable;

// 終了 with the argument ウィンドウズ: shuts the computer down and powers it off, when the
// protection setting allows it. The flow command 終了 calls it through the hook the host installs.
void ShutDownCommand(StatementRecord& record, RunContext& context);

// Runs when logind has accepted a request that ends the session or the computer's operation: a
// packaged program removes the files it extracted, since the end may come before its own could.
void SetEndingAcceptedHandler(void (*handler)());

}  // namespace wagora
