// The title of a MIDI file: the name of its first track, as players show it.
#pragma once

#include <string>

#include "base/text.h"

namespace wagora::media {

// The first track name (or text) event of the file's first track, read as Shift-JIS; a message
// for a file that is no MIDI file or has no track; empty when the track holds no name.
ustring ReadMidiTitle(const std::string& path);

}  // namespace wagora::media
