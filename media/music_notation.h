// The note language of 演奏: a melody text read into the timed MIDI messages it plays.
#pragma once

#include <vector>

#include "base/text.h"
#include "platform/midi_message.h"

namespace wagora::media {

// Parts after the sixth of a melody play nothing.
inline constexpr int kMelodyVoices = 6;

// What is wrong with a piece of a melody; each is reported with the token it is about.
enum class NotationProblem {
  kWrongScale,          // not a note, rest, chord, group or voice setting
  kMissingParenthesis,  // a chord "（" without its "）"
  kMissingBrace,        // a group "｛" without its "｝"
};
struct NotationError {
  NotationProblem problem;
  ustring token;
  bool operator==(const NotationError&) const = default;
};

struct Melody {
  // In the order they are sent: by time, a note's end before a note that starts when it ends.
  std::vector<platform::MidiMessage> messages;
  double ms = 0;  // when the melody is over
  std::vector<NotationError> errors;
};

// Reads a melody (the evaluated text of 演奏) at `tempo` beats a minute (0 means 120) with the
// instrument (program number) every voice starts with. Bad tokens are listed in `errors` and
// skipped; the rest of the melody still plays.
Melody ReadMelody(ustring_view text, int tempo, int instrument);

}  // namespace wagora::media
