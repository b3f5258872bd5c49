// Standard MIDI Files: reading one into timed messages by its tempo map, writing a melody as one,
// and the title that the media properties show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "platform/midi_message.h"

namespace wagora::media {

struct MidiSong {
  // The channel messages of every track, in the order they sound, at their times in milliseconds
  // by the file's tempo changes.
  std::vector<platform::MidiMessage> messages;
  double ms = 0;  // when the last track ends
};

// Reads the bytes of a Standard MIDI File (format 0, 1 or 2). False, with a sentence for the user
// in `failure`, when the bytes are not one.
bool ParseMidiFile(std::string_view bytes, MidiSong& song, ustring& failure);

// A Standard MIDI File (format 0) holding `messages` at `tempo` beats a minute, ending at `ms`.
std::string WriteMidiFile(const std::vector<platform::MidiMessage>& messages, double ms, int tempo);

// The title the media properties show for a MIDI file: the first track name or text event near
// the start of the first track, read from code page 932. Files that are not MIDI files get a
// sentence saying so.
ustring ReadMidiTitle(std::string_view bytes);

}  // namespace wagora::media
