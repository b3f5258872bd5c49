// A MIDI file as a medium: opened, played with its tempo changes on the synthesizer, paused,
// resumed, moved and stopped, with its position and length in milliseconds.
#pragma once

#include <string>

#include "base/text.h"
#include "platform/midi_player.h"

namespace wagora::media {

class MidiMedium {
 public:
  // Reads the file; false, with a sentence for the user in `failure`, when it cannot be read or
  // is no MIDI file. What was open before is stopped either way.
  bool Open(const std::string& path, ustring& failure);
  // Starts or goes on playing; false with the output's failure (no synthesizer).
  bool Play(ustring& failure);
  void Pause() { player_.Pause(); }
  bool Resume(ustring& failure) { return Play(failure); }
  // Silences it and goes back to the beginning.
  void Stop() { player_.Stop(); }
  void Seek(double ms) { player_.Seek(ms); }

  double PositionMs() const { return player_.PositionMs(); }
  double LengthMs() const { return player_.LengthMs(); }
  bool Playing() const { return player_.Playing(); }
  // Whether it has played to its end; Play then starts it again from the beginning.
  bool Ended() const { return player_.Ended(); }
  // The title the media properties show (first track name), read when it was opened.
  const ustring& Title() const { return title_; }

 private:
  platform::MidiPlayer player_;
  ustring title_;
};

}  // namespace wagora::media
