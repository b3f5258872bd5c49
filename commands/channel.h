// The inter-program channel of a run: 開始 enables it, 送信 posts to it, the waits poll it.
#pragma once

#include <span>

#include "base/text.h"
#include "engine/api.h"

namespace wagora {

// Enables the channel with the procedure that receives and the channel's name (開始).
void StartChannel(ustring_view procedure, ustring_view channel);
bool ChannelEnabled();

// Posts a message (送信); false when the channel is not enabled. A message longer than 255
// bytes in code page 932 is not posted, silently.
bool SendChannelMessage(ustring_view message);

// Takes a message that arrived since the last one taken and calls the receiving procedure.
// Does nothing when the channel is not enabled. The pending-event passes of 休憩, 待機 and
// 起動して待 run it, as the event source that host/ installs.
void PollChannel();

// The last message taken (the function プログラム間メッセージ).
const ustring& LastChannelMessage();

// プログラム間メッセージ, the last message taken.
extern const std::span<const FunctionRow> kChannelFunctionTable;

// End of a run: the channel's files go and the channel is disabled.
void EndChannel();

}  // namespace wagora
