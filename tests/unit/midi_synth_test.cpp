// The synthesizer and its player: time runs on a silent output as it does with sound, pausing and
// moving keep the position, and a melody rendered to a wave file is heard.
#include "platform/midi_synth.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "media/music_notation.h"
#include "platform/midi_player.h"

namespace wagora::platform {
namespace {

using namespace std::chrono_literals;

class MidiPlayerTest : public ::testing::Test {
 protected:
  // The tests must behave the same on machines with and without a sound card.
  void SetUp() override { setenv("WAGOTO_AUDIO", "null", 1); }
  void TearDown() override { CloseMidiOutput(); }

  static bool WaitFor(const MidiPlayer& player, bool (MidiPlayer::*state)() const, bool wanted) {
    for (int i = 0; i < 300 && (player.*state)() != wanted; ++i) std::this_thread::sleep_for(10ms);
    return (player.*state)() == wanted;
  }
};

TEST_F(MidiPlayerTest, SilentOutputKeepsTime) {
  MidiPlayer player;
  player.Load({{0, 0x90, 60, 100}, {150, 0x80, 60, 0}}, 200);
  EXPECT_DOUBLE_EQ(player.LengthMs(), 200);
  EXPECT_FALSE(player.Ended());
  std::string failure;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(player.Play(failure)) << failure;
  EXPECT_FALSE(MidiOutputAudible());
  std::this_thread::sleep_for(60ms);
  EXPECT_GT(player.PositionMs(), 40);
  EXPECT_LT(player.PositionMs(), 200);
  ASSERT_TRUE(WaitFor(player, &MidiPlayer::Ended, true));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 195ms);
  EXPECT_FALSE(player.Playing());
  EXPECT_DOUBLE_EQ(player.PositionMs(), 200);
  // Played again after its end, it starts from the beginning.
  ASSERT_TRUE(player.Play(failure));
  EXPECT_LT(player.PositionMs(), 100);
  player.Stop();
  EXPECT_DOUBLE_EQ(player.PositionMs(), 0);
}

TEST_F(MidiPlayerTest, PauseAndSeekHoldThePosition) {
  MidiPlayer player;
  player.Load({{0, 0xC0, 5, 0}, {0, 0x90, 60, 100}, {5000, 0x80, 60, 0}}, 5000);
  std::string failure;
  ASSERT_TRUE(player.Play(failure));
  std::this_thread::sleep_for(50ms);
  player.Pause();
  const double held = player.PositionMs();
  EXPECT_GT(held, 30);
  std::this_thread::sleep_for(50ms);
  EXPECT_DOUBLE_EQ(player.PositionMs(), held);
  EXPECT_FALSE(player.Playing());
  player.Seek(4000);
  EXPECT_DOUBLE_EQ(player.PositionMs(), 4000);
  ASSERT_TRUE(player.Play(failure));
  std::this_thread::sleep_for(30ms);
  EXPECT_GT(player.PositionMs(), 4010);
  // Beyond the end is the end.
  player.Seek(9000);
  ASSERT_TRUE(WaitFor(player, &MidiPlayer::Ended, true));
  EXPECT_DOUBLE_EQ(player.PositionMs(), 5000);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MidiSynth, RendersAMelodyToAWaveFile) {
  const media::Melody melody = media::ReadMelody(u"ド レ ミ,（ド ミ ソ）1", 240, 0);
  const std::string path = "/tmp/wagora-melody-" + std::to_string(getpid()) + ".wav";
  std::string failure;
  ASSERT_TRUE(RenderMidiToWave(melody.messages, melody.ms, path, failure)) << failure;
  const std::string bytes = ReadBytes(path);
  std::remove(path.c_str());
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  // 0.75 s of melody and half a second of tail, 44.1 kHz, two channels of 16 bits.
  EXPECT_NEAR(static_cast<double>(bytes.size() - 44), 1.25 * 44100 * 4, 8);
  // Heard: loud samples while the notes play, and all of it from the start.
  int loudest = 0;
  for (size_t at = 44; at + 1 < bytes.size() && at < 44 + 44100 * 4 / 2; at += 2) {
    const int sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                            (static_cast<uint8_t>(bytes[at + 1]) << 8));
    loudest = std::max(loudest, std::abs(sample));
  }
  EXPECT_GT(loudest, 1000);
}

TEST(MidiSynth, RenderingToAFolderThatIsNotThereFails) {
  std::string failure;
  EXPECT_FALSE(RenderMidiToWave({}, 10, "/nonexistent-folder/x.wav", failure));
  EXPECT_FALSE(failure.empty());
}

}  // namespace
}  // namespace wagora::platform
