// The media module's entry point: the library object that the runtime loads on first use.
#include "platform/gst/audio_tags.h"
#include "platform/gst/gst_player.h"
#include "platform/media_library.h"

namespace wagora::platform::gst {

namespace {

// Forwards each call unchanged, either to the playbin player or to the audio tag functions, and
// keeps no state of its own.
class GstMediaLibrary final : public MediaLibrary {
 public:
  std::unique_ptr<Medium> Open(const std::string& path, const VideoTarget& video,
                               OpenFailure& failure, std::string& error) override {
    return OpenPlaybin(path, video, failure, error);
  }
  bool ReadTags(const std::string& path, AudioTags& tags, AudioFormat& format) override {
    return ReadAudioTags(path, tags, format);
  }
  bool WriteTags(const std::string& path, const AudioTags& tags, std::string& error) override {
    return WriteAudioTags(path, tags, error);
  }
};

}  // namespace

}  // namespace wagora::platform::gst

// Returns null when GStreamer cannot start, and the reason is dropped. Otherwise it returns the
// address of one function-local static, the same on every call, which the caller does not own.
extern "C" __attribute__((visibility("default"))) wagora::platform::MediaLibrary*
WagoraCreateMediaLibrary() {
  std::string error;
  if (!wagora::platform::gst::StartGstreamer(error)) return nullptr;
  // Constructed only on the first call that gets past a successful start.
  static wagora::platform::gst::GstMediaLibrary library;
  return &library;
}
