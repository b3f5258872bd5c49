// One timed MIDI channel message: what melodies, MIDI files, the synthesizer and its players pass
// between them.
#pragma once

#include <cstdint>

namespace wagora::platform {

struct MidiMessage {
  double ms = 0;  // from the start of the piece
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  bool operator==(const MidiMessage&) const = default;
};

// The data bytes that follow a channel status: program changes and channel pressure have one.
inline int MidiDataBytes(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

}  // namespace wagora::platform
