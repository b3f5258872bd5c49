// Standard MIDI Files: a melody written and read back unchanged, files read by their tempo map,
// broken files refused or read as far as they go, and the title of the media properties.
#include "media/midi_file.h"

#include <gtest/gtest.h>

#include <string>

#include "media/music_notation.h"

namespace wagora::media {
namespace {

using platform::MidiMessage;

std::string Chunk(const std::string& id, const std::string& data) {
  std::string out = id;
  for (int i = 3; i >= 0; --i) out += static_cast<char>((data.size() >> (8 * i)) & 0xFF);
  return out + data;
}

std::string Header(int format, int tracks, int division) {
  return Chunk("MThd",
               std::string{0, static_cast<char>(format), 0, static_cast<char>(tracks),
                           static_cast<char>(division >> 8), static_cast<char>(division & 0xFF)});
}

TEST(MidiFile, MelodyRoundTrip) {
  // Very slow tempos too, slower than a tempo event can hold, with silences longer than a delta
  // time can hold.
  for (const int tempo : {0, 1, 3, 90, 120, 200, 32767}) {
    const Melody melody = ReadMelody(
        u"ド レ8 ｛ミ ファ ソ｝4 （ド ミ ソ）2. 休み ＃20 ＠3 音量90 ラ16,シ1", tempo, 7);
    const std::string bytes = WriteMidiFile(melody.messages, melody.ms, tempo);
    MidiSong song;
    ustring failure;
    ASSERT_TRUE(ParseMidiFile(bytes, song, failure)) << ToUtf8(failure);
    ASSERT_EQ(song.messages.size(), melody.messages.size());
    for (size_t i = 0; i < song.messages.size(); ++i) {
      SCOPED_TRACE(i);
      // Ticks of 1/480 of a beat: within a millisecond at these tempos.
      EXPECT_NEAR(song.messages[i].ms, melody.messages[i].ms, 1.0);
      EXPECT_EQ(song.messages[i].status, melody.messages[i].status);
      EXPECT_EQ(song.messages[i].data1, melody.messages[i].data1);
      EXPECT_EQ(song.messages[i].data2, melody.messages[i].data2);
    }
    EXPECT_NEAR(song.ms, melody.ms, 1.0);
  }
}

// A silence longer than a delta time holds (28 bits of ticks) is bridged.
TEST(MidiFile, LongSilenceRoundTrip) {
  const std::vector<MidiMessage> messages = {{0, 0x90, 60, 1}, {2e6, 0x80, 60, 0}};
  MidiSong song;
  ustring failure;
  ASSERT_TRUE(ParseMidiFile(WriteMidiFile(messages, 2e6, 32767), song, failure));
  ASSERT_EQ(song.messages.size(), 2u);
  EXPECT_NEAR(song.messages[1].ms, 2e6, 0.01);
  EXPECT_NEAR(song.ms, 2e6, 0.01);
}

// Format 1: a tempo track that slows from 120 to 60 beats a minute after one beat, and a note
// track in running status whose notes fall on the beats.
TEST(MidiFile, TempoMapDecidesTheTimes) {
  const std::string tempoTrack = std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7) +
                                 std::string("\x83\x60\xFF\x51\x03\x0F\x42\x40", 8) +
                                 std::string("\x00\xFF\x2F\x00", 4);
  const std::string noteTrack = std::string("\x00\x90\x3C\x64", 4) +      // tick 0: on
                                std::string("\x83\x60\x3C\x00", 4) +      // tick 480: on, vel 0
                                std::string("\x00\x3E\x50", 3) +          // tick 480: running
                                std::string("\x83\x60\x80\x3E\x40", 5) +  // tick 960: off
                                std::string("\x83\x60\xFF\x2F\x00", 5);   // tick 1440: end
  const std::string file = Header(1, 2, 480) + Chunk("MTrk", tempoTrack) + Chunk("MTrk", noteTrack);
  MidiSong song;
  ustring failure;
  ASSERT_TRUE(ParseMidiFile(file, song, failure));
  const std::vector<MidiMessage> expected = {
      {0, 0x90, 60, 100}, {500, 0x90, 60, 0}, {500, 0x90, 62, 80}, {1500, 0x80, 62, 64}};
  EXPECT_EQ(song.messages, expected);
  EXPECT_DOUBLE_EQ(song.ms, 2500);
}

TEST(MidiFile, SmpteDivisionCountsFrames) {
  // 25 frames a second of 40 ticks: a millisecond a tick.
  const std::string track = std::string("\x87\x68\x90\x3C\x64\x00\xFF\x2F\x00", 9);
  const std::string file =
      Header(0, 1, (static_cast<uint8_t>(-25) << 8) | 40) + Chunk("MTrk", track);
  MidiSong song;
  ustring failure;
  ASSERT_TRUE(ParseMidiFile(file, song, failure));
  ASSERT_EQ(song.messages.size(), 1u);
  EXPECT_DOUBLE_EQ(song.messages[0].ms, 1000);
}

TEST(MidiFile, BrokenFiles) {
  MidiSong song;
  ustring failure;
  // Not MIDI at all, a header that claims more than the file, no track: refused with a reason.
  for (const std::string& bytes :
       {std::string("RIFF....WAVEfmt "), std::string(), Header(0, 1, 480).substr(0, 12),
        Chunk("MThd", std::string(100, '\0')).substr(0, 20), Header(0, 0, 480),
        Header(0, 1, 0) + Chunk("MTrk", std::string("\x00\xFF\x2F\x00", 4))}) {
    failure.clear();
    EXPECT_FALSE(ParseMidiFile(bytes, song, failure));
    EXPECT_FALSE(failure.empty());
  }
  // A track cut in the middle of a message, or claiming more bytes than there are, keeps what
  // came before.
  const std::string notes = std::string("\x00\x90\x3C\x64\x60\x80\x3C", 7);
  for (const std::string& file :
       {Header(0, 1, 96) + Chunk("MTrk", notes),
        Header(0, 1, 96) + std::string("MTrk\x00\x00\x10\x00", 8) + notes}) {
    ASSERT_TRUE(ParseMidiFile(file, song, failure));
    ASSERT_EQ(song.messages.size(), 1u);
    EXPECT_EQ(song.messages[0], (MidiMessage{0, 0x90, 60, 100}));
  }
  // Data with no status before it ends the track there.
  ASSERT_TRUE(ParseMidiFile(Header(0, 1, 96) + Chunk("MTrk", std::string("\x00\x3C\x64", 3)), song,
                            failure));
  EXPECT_TRUE(song.messages.empty());
}

TEST(MidiFile, Title) {
  // "曲名" in code page 932 as the track name.
  const std::string named =
      Header(0, 1, 480) +
      Chunk("MTrk", std::string("\x00\xFF\x03\x04\x8B\xC8\x96\xBC\x00\xFF\x2F\x00", 12));
  EXPECT_EQ(ReadMidiTitle(named), u"曲名");
  const std::string text =
      Header(0, 1, 480) + Chunk("MTrk", std::string("\x00\xFF\x01\x02hi\x00\xFF\x2F\x00", 10));
  EXPECT_EQ(ReadMidiTitle(text), u"hi");
  const std::string none = Header(0, 1, 480) + Chunk("MTrk", std::string("\x00\xFF\x2F\x00", 4));
  EXPECT_EQ(ReadMidiTitle(none), u"");
  EXPECT_EQ(ReadMidiTitle("short"), u"");
  EXPECT_EQ(ReadMidiTitle(std::string(30, 'x')), u"MIDIファイルではありません");
  EXPECT_EQ(ReadMidiTitle(Header(0, 1, 480) + Chunk("XXXX", std::string(10, '\0'))),
            u"トラックが見つかりません");
  // A name longer than the track is no name.
  const std::string cut =
      Header(0, 1, 480) + Chunk("MTrk", std::string("\x00\xFF\x03\x40\x41\x42", 6));
  EXPECT_EQ(ReadMidiTitle(cut), u"");
}

}  // namespace
}  // namespace wagora::media
