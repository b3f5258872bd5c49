// A MIDI file as a medium: its length by its tempo changes, playing to its end on the silent
// output, and files that cannot be played.
#include "media/midi_medium.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "media/midi_file.h"
#include "platform/midi_synth.h"

namespace wagora::media {
namespace {

using namespace std::chrono_literals;

class MidiMediumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("WAGOTO_AUDIO", "null", 1);
    path_ = "/tmp/wagora-medium-" + std::to_string(getpid()) + ".mid";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    platform::CloseMidiOutput();
  }
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string path_;
};

TEST_F(MidiMediumTest, PlaysToItsEnd) {
  // Two eighth notes at 300 beats a minute: 200 ms in all.
  Write(WriteMidiFile(
      {{0, 0x90, 60, 100}, {100, 0x80, 60, 0}, {100, 0x90, 62, 100}, {200, 0x80, 62, 0}}, 200,
      300));
  MidiMedium medium;
  ustring failure;
  ASSERT_TRUE(medium.Open(path_, failure)) << ToUtf8(failure);
  EXPECT_NEAR(medium.LengthMs(), 200, 1);
  EXPECT_EQ(medium.Title(), u"");
  ASSERT_TRUE(medium.Play(failure));
  EXPECT_TRUE(medium.Playing());
  for (int i = 0; i < 300 && !medium.Ended(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(medium.Ended());
  EXPECT_NEAR(medium.PositionMs(), 200, 1);
  medium.Stop();
  EXPECT_EQ(medium.PositionMs(), 0);
}

// Format 1 with a tempo track slowing from 120 to 60 beats a minute after one beat, and a title:
// the length follows the tempo changes.
TEST_F(MidiMediumTest, LengthFollowsTheTempoMap) {
  const auto chunk = [](const std::string& id, const std::string& data) {
    std::string out = id;
    for (int i = 3; i >= 0; --i) out += static_cast<char>((data.size() >> (8 * i)) & 0xFF);
    return out + data;
  };
  const std::string tempos = std::string(
                                 "\x00\xFF\x03\x02"
                                 "ab"
                                 "\x00\xFF\x51\x03\x07\xA1\x20",
                                 13) +
                             std::string("\x83\x60\xFF\x51\x03\x0F\x42\x40\x00\xFF\x2F\x00", 12);
  const std::string notes = std::string("\x00\x90\x3C\x64\x87\x40\x80\x3C\x00\x00\xFF\x2F\x00", 13);
  Write(chunk("MThd", std::string("\x00\x01\x00\x02\x01\xE0", 6)) + chunk("MTrk", tempos) +
        chunk("MTrk", notes));
  MidiMedium medium;
  ustring failure;
  ASSERT_TRUE(medium.Open(path_, failure)) << ToUtf8(failure);
  // The note ends after two beats: one at 120 (500 ms) and one at 60 (1000 ms).
  EXPECT_DOUBLE_EQ(medium.LengthMs(), 1500);
  EXPECT_EQ(medium.Title(), u"ab");
}

TEST_F(MidiMediumTest, FilesThatCannotBePlayed) {
  MidiMedium medium;
  ustring failure;
  EXPECT_FALSE(medium.Open("/nonexistent/x.mid", failure));
  EXPECT_EQ(failure, u"/nonexistent/x.midが見つかりません。");
  Write("RIFF, not a MIDI file at all");
  EXPECT_FALSE(medium.Open(path_, failure));
  EXPECT_EQ(failure, u"MIDIファイルではありません。");
  EXPECT_EQ(medium.LengthMs(), 0);
}

}  // namespace
}  // namespace wagora::media
