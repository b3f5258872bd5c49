// The inter-program channel on disk: three small files per channel name, shared by every program
// of the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/text.h"

namespace wagora::platform {

// What a channel holds: the message (bytes in code page 932), its length plus one, and the
// millisecond clock of the moment it was sent.
struct ChannelRecord {
  std::string message;
  uint32_t size = 0;
  uint32_t time = 0;
};

// The folder of the channel files: $XDG_RUNTIME_DIR/wagoto/channels, or a folder of the user
// under /tmp when the session has no runtime folder. Created on demand (mode 0700).
std::string ChannelFolder();

// Writes the three files of a channel ("WGT_" and the name; the same with "Size" and "Time").
// Each file is replaced atomically and the time is written last, so that a reader that sees a
// new time also finds the message that goes with it. False when the folder cannot be written.
bool WriteChannel(ustring_view channel, const ChannelRecord& record);

// Reads a channel; nothing when it holds no message. A message that changed while it was read
// (a writer in between) reads as the time it was found with, so the next read takes it again.
std::optional<ChannelRecord> ReadChannel(ustring_view channel);

// Removes the three files of a channel.
void RemoveChannel(ustring_view channel);

}  // namespace wagora::platform
