// The inter-program channel: one message at a time, shared through the channel files.
#include "commands/channel.h"

#include "encoding/cp932.h"
#include "engine/api.h"
#include "platform/channel_files.h"
#include "platform/os.h"

namespace wagora {

namespace {

// A message was a desktop atom, whose name holds at most 255 bytes.
constexpr size_t kMaxMessageBytes = 255;

struct ChannelState {
  bool enabled = false;
  ustring procedure;
  ustring name;
  ustring lastMessage;
  uint32_t lastTime = 0;  // the time stamp of the last message taken
};

ChannelState& State() {
  static ChannelState state;
  return state;
}

}  // namespace

void StartChannel(ustring_view procedure, ustring_view channel) {
  ChannelState& state = State();
  state.enabled = true;
  state.procedure = ustring(procedure);
  state.name = ustring(channel);
}

bool ChannelEnabled() {
  return State().enabled;
}

bool SendChannelMessage(ustring_view message) {
  ChannelState& state = State();
  if (!state.enabled) return false;
  std::string bytes = EncodeCp932(message);
  if (bytes.size() > kMaxMessageBytes) return true;
  platform::ChannelRecord record;
  record.size = static_cast<uint32_t>(bytes.size() + 1);
  record.message = std::move(bytes);
  record.time = platform::TickCount();
  // Nobody is told when the channel cannot be written, as nobody was when the desktop refused.
  platform::WriteChannel(state.name, record);
  return true;
}

void PollChannel() {
  ChannelState& state = State();
  if (!state.enabled) return;
  const auto record = platform::ReadChannel(state.name);
  if (!record || record->time == state.lastTime) return;
  // The message is read into a buffer of the stored length (which counts its closing zero) and
  // ends at its first zero byte.
  std::string_view bytes = record->message;
  bytes = bytes.substr(0, record->size > 0 ? record->size - 1 : 0);
  bytes = bytes.substr(0, bytes.find('\0'));
  state.lastMessage = DecodeCp932(bytes);
  state.lastTime = record->time;
  // The procedure is called like a statement's command: its を argument comes from the
  // statement that is waiting.
  const ustring procedure = state.procedure;
  RunProcedureAsCommandOf(procedure, CurrentStatement());
}

const ustring& LastChannelMessage() {
  return State().lastMessage;
}

void EndChannel() {
  ChannelState& state = State();
  if (!state.enabled) return;
  platform::RemoveChannel(state.name);
  state.enabled = false;
}

namespace {

void ChannelMessageFunction(ustring& result, CallArguments&) {
  result = LastChannelMessage();
}

const FunctionRow kFunctionRows[] = {
    {u"プログラム間メッセージ", ChannelMessageFunction},
};

}  // namespace

const std::span<const FunctionRow> kChannelFunctionTable(kFunctionRows);

}  // namespace wagora
