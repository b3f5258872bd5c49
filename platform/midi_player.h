// Plays timed MIDI messages on the synthesizer from a thread of its own, so that the music keeps
// time while the script runs other statements. The clock is the machine's monotonic clock: with a
// silent output the position runs on exactly as with sound.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi_message.h"

namespace wagora::platform {

class MidiPlayer {
 public:
  MidiPlayer() = default;
  ~MidiPlayer();
  MidiPlayer(const MidiPlayer&) = delete;
  MidiPlayer& operator=(const MidiPlayer&) = delete;

  // Takes a piece (messages in time order, ending at `ms`) in place of the one before, stopped at
  // its beginning.
  void Load(std::vector<MidiMessage> messages, double ms);
  // Plays from the current position; false with the reason when the output cannot be opened.
  bool Play(std::string& failure);
  // Holds the position and silences the notes; Play goes on from there.
  void Pause();
  // Silences the notes and goes back to the beginning.
  void Stop();
  // Moves to `ms`, keeping whether it plays; the instruments and controllers set before that
  // point are sent again, so that the music goes on as it sounded there.
  void Seek(double ms);

  double PositionMs() const;
  double LengthMs() const;
  bool Playing() const;
  // Whether the piece has played to its end (and stopped there).
  bool Ended() const;

 private:
  using Clock = std::chrono::steady_clock;
  void Run();
  double PositionLocked() const;
  void SendSettingsBefore(double ms);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool quit_ = false;
  std::vector<MidiMessage> messages_;
  double length_ = 0;
  bool playing_ = false;
  bool ended_ = false;
  size_t next_ = 0;           // the first message not sent yet
  Clock::time_point origin_;  // when position 0 was (or would have been) while playing
  double heldAt_ = 0;         // the position while not playing
};

}  // namespace wagora::platform
