// The title of a MIDI file, read from its first track.
#include "media/midi_file_title.h"

#include <algorithm>

#include "encoding/cp932.h"
#include "platform/file_system.h"

namespace wagora::media {

namespace {

// The header chunk is 14 bytes; a file not longer than a header and a little is no song.
constexpr size_t kHeaderBytes = 14;
constexpr size_t kShortestFile = 20;
// Only the start of the track is searched: a title stands before the notes.
constexpr size_t kSearchedBytes = 5000;
// A file is read no further than this: its first track's start is all that is needed.
constexpr size_t kReadLimit = 16 * 1024 * 1024;

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k) value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

}  // namespace

ustring ReadMidiTitle(const std::string& path) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kReadLimit) != 0 || bytes.size() <= kShortestFile)
    return {};
  if (bytes.compare(0, 4, "MThd") != 0) return u"MIDIファイルではありません";
  if (bytes.size() < kHeaderBytes + 8 || bytes.compare(kHeaderBytes, 4, "MTrk") != 0)
    return u"トラックが見つかりません";
  const size_t start = kHeaderBytes + 8;
  const size_t length =
      std::min<size_t>(BigEndian32(bytes, kHeaderBytes + 4), bytes.size() - start);
  const std::string_view track(bytes.data() + start, length);
  const size_t searched = std::min(track.size(), kSearchedBytes);
  for (size_t i = 0; i + 2 < searched; ++i) {
    if (static_cast<unsigned char>(track[i]) != 0xFF) continue;
    const unsigned char type = static_cast<unsigned char>(track[i + 1]);
    if (type != 0x03 && type != 0x01) continue;
    // The text's length is a variable-length quantity: seven bits a byte, the high bit set on
    // every byte but the last.
    size_t at = i + 2;
    uint64_t textLength = 0;
    for (int k = 0; k < 4 && at < track.size(); ++k) {
      const unsigned char byte = static_cast<unsigned char>(track[at++]);
      textLength = (textLength << 7) | (byte & 0x7F);
      if (!(byte & 0x80)) break;
    }
    if (textLength > track.size() - at) return {};
    return DecodeCp932(track.substr(at, textLength));
  }
  return {};
}

}  // namespace wagora::media
