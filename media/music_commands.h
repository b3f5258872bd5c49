// 演奏 and the settings 音色 and テンポ: melodies in the note language on the MIDI synthesizer.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora::media {

extern const std::span<const HandlerRow> kMusicCommandTable;  // 演奏
extern const std::span<const HandlerRow> kMusicSettingTable;  // 音色, テンポ

// Ends a melody that is playing and closes the MIDI output; the media commands' stop calls it
// too, as it closes the output that 演奏 opened.
void CloseMelodyOutput();
// The end of a run: the output is closed and the instrument is 1 again for the next run (the
// tempo stays, as it does between runs).
void EndMusic();

}  // namespace wagora::media
