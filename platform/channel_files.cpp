// The inter-program channel as files: one folder per user, files replaced by rename.
#include "platform/channel_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file_system.h"

namespace wagora::platform {

namespace {

// A channel name may hold any character; file names may not hold "/" and are limited in
// length. Names compare without regard to letter case, as the desktop's property names did.
std::string FileStem(ustring_view channel) {
  const std::string utf8 = ToUtf8(FoldCase(channel));
  std::string stem = "WGT_";
  for (const unsigned char c : utf8) {
    if (c == '/' || c == '%' || c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      stem += '%';
      stem += kHex[c >> 4];
      stem += kHex[c & 15];
    } else {
      stem += static_cast<char>(c);
    }
  }
  constexpr size_t kMaxStem = 200;  // room for "Size" and the temporary suffix within 255
  if (stem.size() > kMaxStem) {
    uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    for (const unsigned char c : utf8) hash = (hash ^ c) * 1099511628211ULL;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    stem = stem.substr(0, kMaxStem - 17) + "#" + digits;
  }
  return stem;
}

bool MakeOwnFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  // Only a real folder of this user will do: under /tmp anyone could have put something there.
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

std::optional<uint32_t> ReadNumber(const std::string& path) {
  std::string text;
  if (ReadRegularFile(path, text) != 0) return std::nullopt;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (end == text.c_str()) return std::nullopt;
  return static_cast<uint32_t>(value);
}

}  // namespace

std::string ChannelFolder() {
  std::string base;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    base = std::string(runtime) + "/wagoto";
  } else {
    base = "/tmp/wagoto-" + std::to_string(getuid());
  }
  const std::string folder = base + "/channels";
  MakeOwnFolder(base);
  MakeOwnFolder(folder);
  return folder;
}

bool WriteChannel(ustring_view channel, const ChannelRecord& record) {
  const std::string stem = ChannelFolder() + "/" + FileStem(channel);
  // Without its time the channel reads as empty while the other two files change; a reader
  // can then never pair the new message with the old time.
  unlink((stem + "Time").c_str());
  // Messages are passed between running programs, not kept: they need not wait for the disk.
  return WriteFileAtomically(stem, record.message, 0600, false) &&
         WriteFileAtomically(stem + "Size", std::to_string(record.size), 0600, false) &&
         WriteFileAtomically(stem + "Time", std::to_string(record.time), 0600, false);
}

std::optional<ChannelRecord> ReadChannel(ustring_view channel) {
  const std::string stem = ChannelFolder() + "/" + FileStem(channel);
  const auto before = ReadNumber(stem + "Time");
  if (!before) return std::nullopt;
  std::string message;
  if (ReadRegularFile(stem, message) != 0) return std::nullopt;
  ChannelRecord record;
  record.size = ReadNumber(stem + "Size").value_or(0);
  const auto after = ReadNumber(stem + "Time");
  if (!after || *after != *before) return std::nullopt;
  record.time = *after;
  record.message = std::move(message);
  return record;
}

void RemoveChannel(ustring_view channel) {
  const std::string stem = ChannelFolder() + "/" + FileStem(channel);
  for (const char* suffix : {"Time", "", "Size"}) unlink((stem + suffix).c_str());
}

}  // namespace wagora::platform
