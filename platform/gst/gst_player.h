// Media played by GStreamer's playbin: every format its installed plug-ins read.
#pragma once

#include <memory>
#include <string>

#include "platform/media_library.h"

namespace wagora::platform::gst {

// Starts GStreamer once; false with the reason when it cannot start.
bool StartGstreamer(std::string& error);

std::unique_ptr<Medium> OpenPlaybin(const std::string& path, const VideoTarget& video,
                                    OpenFailure& failure, std::string& error);

}  // namespace wagora::platform::gst
