// MIDI files as the media commands' "sequencer" device: the music side's MIDI medium behind the
// media library's medium interface, so that 再生, the command strings and the media properties
// play .mid files on the synthesizer with their tempo maps.
#pragma once

#include <memory>
#include <string>

#include "platform/medium.h"

namespace wagora::media {

// Opens a MIDI file; null with an error code of the command strings and the reason otherwise.
std::unique_ptr<platform::Medium> OpenSequencerMedium(const std::string& path,
                                                      const platform::VideoTarget& video,
                                                      int& error, std::string& detail);

}  // namespace wagora::media
