// Media played by GStreamer's playbin. Its bus is read whenever the runtime asks about the medium,
// so no main loop of GLib is needed: the runtime's one thread asks, GStreamer's threads play.
#include "platform/gst/gst_player.h"

#include <gst/gst.h>
#include <gst/video/videooverlay.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace wagora::platform::gst {

namespace {

// How long opening may take to read the start of a file and choose its decoders; a file that
// needs longer is taken as unreadable rather than holding the script for ever.
constexpr GstClockTime kPrerollTimeout = 10 * GST_SECOND;
// How long a seek may take to settle before its position is read.
constexpr GstClockTime kSeekTimeout = 5 * GST_SECOND;

int64_t ToMs(gint64 nanoseconds) {
  return nanoseconds / static_cast<gint64>(GST_MSECOND);
}

// Whether the machine has somewhere to send sound. Without a sound server or a playback device
// (servers, CI) sound goes to a sink that discards it at the pace of a clock, so that positions,
// lengths and the end of a medium come as they would with real output. WAGOTO_AUDIO=null
// asks for that sink on any machine.
bool SoundOutputPresent() {
  if (const char* forced = std::getenv("WAGOTO_AUDIO")) {
    return std::string_view(forced) != "null";
  }
  std::error_code ignored;
  if (std::getenv("PULSE_SERVER")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    const std::filesystem::path folder(runtime);
    if (std::filesystem::exists(folder / "pulse" / "native", ignored) ||
        std::filesystem::exists(folder / "pipewire-0", ignored))
      return true;
  }
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("pcmC") && name.ends_with('p')) return true;
  }
  return false;
}

// A sink that plays nothing but keeps time as real output would.
GstElement* ClockedNullSink(const char* name) {
  GstElement* sink = gst_element_factory_make("fakesink", name);
  if (sink) g_object_set(sink, "sync", TRUE, nullptr);
  return sink;
}

std::string TakeErrorText(GstMessage* message) {
  GError* error = nullptr;
  gchar* debug = nullptr;
  gst_message_parse_error(message, &error, &debug);
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  g_free(debug);
  return text;
}

class PlaybinMedium final : public Medium {
 public:
  PlaybinMedium(GstElement* playbin, GstElement* videoSink)
      : playbin_(playbin), bus_(gst_element_get_bus(playbin)), videoSink_(videoSink) {}
  ~PlaybinMedium() override {
    gst_element_set_state(playbin_, GST_STATE_NULL);
    gst_object_unref(bus_);
    gst_object_unref(playbin_);
  }

  // Reads the start of the file and stops there, ready to play.
  bool Preroll(std::string& error) {
    const GstStateChangeReturn change = gst_element_set_state(playbin_, GST_STATE_PAUSED);
    if (change == GST_STATE_CHANGE_SUCCESS || change == GST_STATE_CHANGE_NO_PREROLL) return true;
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus_, kPrerollTimeout,
        static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
    if (!message) {
      error = "the file could not be read in time";
      return false;
    }
    const bool failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
    if (failed) error = TakeErrorText(message);
    gst_message_unref(message);
    return !failed;
  }

  bool Play(int64_t fromMs, int64_t toMs, std::string& error) override {
    Poll();
    // A medium at its end plays nothing more unless told where to start.
    if (fromMs < 0 && ended_) return true;
    if (fromMs >= 0 || toMs >= 0 || stopMs_ >= 0) {
      const int64_t start = fromMs >= 0 ? fromMs : PositionMs();
      if (!SeekRange(start, toMs)) {
        error = "the medium cannot move to that position";
        return false;
      }
    }
    if (gst_element_set_state(playbin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      error = PendingError();
      if (error.empty()) error = "the medium cannot play";
      return false;
    }
    ended_ = false;
    mode_ = MediumMode::kPlaying;
    return true;
  }

  void Pause() override {
    Poll();
    if (mode_ != MediumMode::kPlaying) return;
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
    mode_ = MediumMode::kPaused;
  }

  void Resume() override {
    Poll();
    if (mode_ != MediumMode::kPaused) return;
    gst_element_set_state(playbin_, GST_STATE_PLAYING);
    mode_ = MediumMode::kPlaying;
  }

  void Stop() override {
    Poll();
    if (mode_ == MediumMode::kStopped) return;
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
    mode_ = MediumMode::kStopped;
  }

  bool Seek(int64_t ms) override {
    Poll();
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
    mode_ = MediumMode::kStopped;
    return SeekRange(ms, -1);
  }

  int64_t PositionMs() override {
    Poll();
    if (ended_) return stopMs_ >= 0 ? stopMs_ : std::max<int64_t>(LengthMs(), 0);
    gint64 position = 0;
    if (!gst_element_query_position(playbin_, GST_FORMAT_TIME, &position) || position < 0) {
      return lastPositionMs_;
    }
    lastPositionMs_ = ToMs(position);
    return lastPositionMs_;
  }

  int64_t LengthMs() override {
    if (lengthMs_ < 0) {
      gint64 duration = 0;
      if (gst_element_query_duration(playbin_, GST_FORMAT_TIME, &duration) && duration >= 0) {
        lengthMs_ = ToMs(duration);
      }
    }
    return lengthMs_;
  }

  MediumMode Mode() override {
    Poll();
    return mode_;
  }

  bool Ended() override {
    Poll();
    return ended_;
  }

  void SetVolume(double left, double right) override {
    // playbin has one volume for every channel: the louder side decides.
    g_object_set(playbin_, "volume", std::clamp(std::max(left, right), 0.0, 1.0), nullptr);
  }

  bool SetRate(double rate) override {
    if (!(rate > 0)) return false;
    const double before = rate_;
    rate_ = rate;
    if (SeekRange(PositionMs(), stopMs_)) return true;
    rate_ = before;
    return false;
  }

  bool VideoSize(int& width, int& height) override {
    GstPad* pad = nullptr;
    g_signal_emit_by_name(playbin_, "get-video-pad", 0, &pad);
    if (!pad) return false;
    bool found = false;
    if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
      const GstStructure* structure = gst_caps_get_structure(caps, 0);
      found = gst_structure_get_int(structure, "width", &width) &&
              gst_structure_get_int(structure, "height", &height);
      gst_caps_unref(caps);
    }
    gst_object_unref(pad);
    return found;
  }

  void SetVideoRectangle(int x, int y, int width, int height) override {
    if (videoSink_ && GST_IS_VIDEO_OVERLAY(videoSink_)) {
      gst_video_overlay_set_render_rectangle(GST_VIDEO_OVERLAY(videoSink_), x, y, width, height);
      gst_video_overlay_expose(GST_VIDEO_OVERLAY(videoSink_));
    }
  }

 private:
  // Takes what the pipeline reported since the last look: its end, or an error that ends it.
  void Poll() {
    while (GstMessage* message = gst_bus_pop_filtered(
               bus_, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
      if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) lastError_ = TakeErrorText(message);
      gst_message_unref(message);
      ended_ = true;
      if (mode_ != MediumMode::kStopped) {
        gst_element_set_state(playbin_, GST_STATE_PAUSED);
        mode_ = MediumMode::kStopped;
      }
    }
  }

  std::string PendingError() {
    Poll();
    std::string error;
    error.swap(lastError_);
    return error;
  }

  bool SeekRange(int64_t fromMs, int64_t toMs) {
    const gint64 start = std::max<int64_t>(fromMs, 0) * GST_MSECOND;
    const gint64 stop = toMs >= 0 ? toMs * static_cast<gint64>(GST_MSECOND) : -1;
    if (!gst_element_seek(playbin_, rate_, GST_FORMAT_TIME,
                          static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                          GST_SEEK_TYPE_SET, start, GST_SEEK_TYPE_SET, stop)) {
      return false;
    }
    // The seek settles asynchronously; positions read before it has are those of before.
    gst_element_get_state(playbin_, nullptr, nullptr, kSeekTimeout);
    stopMs_ = toMs;
    ended_ = false;
    lastPositionMs_ = std::max<int64_t>(fromMs, 0);
    return true;
  }

  GstElement* playbin_;
  GstBus* bus_;
  GstElement* videoSink_;  // owned by the playbin
  MediumMode mode_ = MediumMode::kStopped;
  bool ended_ = false;
  int64_t stopMs_ = -1;
  int64_t lengthMs_ = -1;
  int64_t lastPositionMs_ = 0;
  double rate_ = 1.0;
  std::string lastError_;
};

// The sink that draws a movie's pictures into a window of the runtime, or null for none there.
GstElement* EmbeddedVideoSink(uint64_t nativeWindow) {
  for (const char* factory : {"xvimagesink", "ximagesink"}) {
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (!sink) continue;
    // A display without the video extension (a virtual frame buffer, some remote desktops)
    // refuses xvimagesink only when it starts: it is tried first, and the plain one otherwise.
    gst_object_ref_sink(sink);
    const bool usable = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    gst_element_set_state(sink, GST_STATE_NULL);
    if (!usable) {
      gst_object_unref(sink);
      continue;
    }
    gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink),
                                        static_cast<guintptr>(nativeWindow));
    g_object_set(sink, "force-aspect-ratio", FALSE, nullptr);
    // Handed over floating, as a new element is, for the playbin to take.
    g_object_force_floating(G_OBJECT(sink));
    return sink;
  }
  return nullptr;
}

}  // namespace

bool StartGstreamer(std::string& error) {
  static std::once_flag once;
  static std::string failure;
  static bool started = false;
  std::call_once(once, [] {
    GError* gerror = nullptr;
    started = gst_init_check(nullptr, nullptr, &gerror);
    if (!started) failure = gerror && gerror->message ? gerror->message : "GStreamer cannot start";
    if (gerror) g_error_free(gerror);
  });
  if (!started) error = failure;
  return started;
}

std::unique_ptr<Medium> OpenPlaybin(const std::string& path, const VideoTarget& video,
                                    OpenFailure& failure, std::string& error) {
  failure = OpenFailure::kNone;
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) {
    failure = OpenFailure::kNotFound;
    error = "no such file";
    return nullptr;
  }
  if (!StartGstreamer(error)) {
    failure = OpenFailure::kLibraryMissing;
    return nullptr;
  }
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  if (!playbin) {
    failure = OpenFailure::kLibraryMissing;
    error = "GStreamer's playbin is not installed";
    return nullptr;
  }
  GError* uriError = nullptr;
  gchar* uri = gst_filename_to_uri(path.c_str(), &uriError);
  if (!uri) {
    failure = OpenFailure::kNotFound;
    error = uriError && uriError->message ? uriError->message : "bad file name";
    if (uriError) g_error_free(uriError);
    gst_object_unref(playbin);
    return nullptr;
  }
  g_object_set(playbin, "uri", uri, nullptr);
  g_free(uri);
  static const bool soundOutput = SoundOutputPresent();
  if (!soundOutput) g_object_set(playbin, "audio-sink", ClockedNullSink("audio"), nullptr);
  GstElement* videoSink = nullptr;
  if (!video.showPictures) {
    videoSink = ClockedNullSink("video");
  } else if (video.nativeWindow != 0) {
    // Without a sink that can draw into the window the movie still plays, unseen.
    videoSink = EmbeddedVideoSink(video.nativeWindow);
    if (!videoSink) videoSink = ClockedNullSink("video");
  }
  if (videoSink) g_object_set(playbin, "video-sink", videoSink, nullptr);
  auto medium = std::make_unique<PlaybinMedium>(playbin, videoSink);
  if (!medium->Preroll(error)) {
    failure = OpenFailure::kUnreadable;
    return nullptr;
  }
  return medium;
}

}  // namespace wagora::platform::gst
