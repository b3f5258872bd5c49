// The title of a MIDI file: the first name or text event of its first track, and what is said
// of files that are no MIDI files or hold no track.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "media/midi_file_title.h"

namespace wagora {
namespace {

// A header chunk of one track, then the track chunk with `events`; `declared` overrides the
// track's length (to make it lie).
std::string MidiFile(const std::string& events, long declared = -1) {
  std::string bytes("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
  const unsigned long length = declared >= 0 ? declared : events.size();
  bytes += "MTrk";
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((length >> shift) & 0xFF);
  return bytes + events;
}

const std::string kEnd("\0\xFF\x2F\0", 4);

TEST(MidiTitle, ReadsTheFirstNameOfTheFirstTrack) {
  // "夜" in Shift-JIS is 96 E9.
  const std::string sjisName("\0\xFF\x03\x07Song \x96\xE9", 11);
  const struct {
    const char* what;
    std::string bytes;
    std::u16string title;
  } cases[] = {
      {"track name", MidiFile(std::string("\0\xFF\x03\x04Tune", 8) + kEnd), u"Tune"},
      {"text event", MidiFile(std::string("\0\xFF\x01\x05Hello", 9) + kEnd), u"Hello"},
      {"Shift-JIS name", MidiFile(sjisName + kEnd), u"Song 夜"},
      {"first of two",
       MidiFile(std::string("\0\xFF\x03\x01"
                            "A\0\xFF\x03\x01"
                            "B",
                            10) +
                kEnd),
       u"A"},
      {"no name", MidiFile(std::string("\0\x90\x3C\x40", 4) + kEnd + "padding"), u""},
      {"name longer than the track", MidiFile(std::string("\0\xFF\x03\x7FTune", 8) + kEnd), u""},
      {"no MIDI file", "RIFF....WAVEfmt this is a wave", u"MIDIファイルではありません"},
      {"no track", std::string("MThd\0\0\0\6\0\0\0\1\0\x60XXXX\0\0\0\4abcd", 26),
       u"トラックが見つかりません"},
      {"too short to read", "MThd", u""},
  };
  const std::string path = "/tmp/wagora-midi-title-" + std::to_string(getpid()) + ".mid";
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(media::ReadMidiTitle(path), c.title) << c.what;
  }
  std::remove(path.c_str());
  EXPECT_EQ(media::ReadMidiTitle("/nonexistent/song.mid"), u"");
}

}  // namespace
}  // namespace wagora
