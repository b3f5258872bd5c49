// Tags and format of audio files through TagLib.
#pragma once

#include <string>

#include "platform/media_library.h"

namespace wagora::platform::gst {

bool ReadAudioTags(const std::string& path, AudioTags& tags, AudioFormat& format);
bool WriteAudioTags(const std::string& path, const AudioTags& tags, std::string& error);

}  // namespace wagora::platform::gst
