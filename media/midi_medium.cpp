// A MIDI file read whole when it is opened and handed to a player of its own.
#include "media/midi_medium.h"

#include <cerrno>

#include "media/midi_file.h"
#include "platform/file_system.h"

namespace wagora::media {

namespace {
// Far beyond any real song; a larger file is refused before it is read into memory.
constexpr size_t kLargestMidiFile = 64 << 20;
}  // namespace

bool MidiMedium::Open(const std::string& path, ustring& failure) {
  player_.Load({}, 0);
  title_.clear();
  std::string bytes;
  if (const int error = platform::ReadWholeFile(path, bytes, kLargestMidiFile); error != 0) {
    failure = FromUtf8(path) + (error == ENOENT ? u"が見つかりません。" : u"を読み込めません。");
    return false;
  }
  MidiSong song;
  if (!ParseMidiFile(bytes, song, failure)) return false;
  title_ = ReadMidiTitle(bytes);
  player_.Load(std::move(song.messages), song.ms);
  return true;
}

bool MidiMedium::Play(ustring& failure) {
  std::string why;
  if (player_.Play(why)) return true;
  failure = FromUtf8(why);
  return false;
}

}  // namespace wagora::media
