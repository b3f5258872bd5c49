// MIDI files as the media commands' "sequencer" device.
#include "media/midi_sequencer.h"

#include <filesystem>

#include "media/mci_strings.h"
#include "media/midi_medium.h"

namespace wagora::media {

namespace {

class SequencerMedium : public platform::Medium {
 public:
  bool Open(const std::string& path, std::string& detail) {
    ustring failure;
    if (midi_.Open(path, failure)) return true;
    detail = ToUtf8(failure);
    return false;
  }

  bool Play(int64_t fromMs, int64_t toMs, std::string& error) override {
    if (fromMs >= 0) midi_.Seek(static_cast<double>(fromMs));
    // The synthesizer plays a file to its end; a stop short of it is not kept.
    static_cast<void>(toMs);
    paused_ = false;
    ustring failure;
    if (midi_.Play(failure)) return true;
    error = ToUtf8(failure);
    return false;
  }
  void Pause() override {
    midi_.Pause();
    paused_ = true;
  }
  void Resume() override {
    paused_ = false;
    ustring ignored;
    midi_.Resume(ignored);
  }
  // Stops where it stands: the next Play without a start goes on from there.
  void Stop() override {
    midi_.Pause();
    paused_ = false;
  }
  bool Seek(int64_t ms) override {
    if (ms < 0 || static_cast<double>(ms) > midi_.LengthMs()) return false;
    midi_.Seek(static_cast<double>(ms));
    return true;
  }

  int64_t PositionMs() override { return static_cast<int64_t>(midi_.PositionMs()); }
  int64_t LengthMs() override { return static_cast<int64_t>(midi_.LengthMs()); }
  platform::MediumMode Mode() override {
    if (midi_.Playing()) return platform::MediumMode::kPlaying;
    return paused_ && !midi_.Ended() ? platform::MediumMode::kPaused
                                     : platform::MediumMode::kStopped;
  }
  bool Ended() override { return midi_.Ended(); }

  // The synthesizer's loudness is the user's; a MIDI file keeps its own velocities.
  void SetVolume(double, double) override {}
  bool SetRate(double rate) override { return rate == 1.0; }
  bool VideoSize(int&, int&) override { return false; }
  void SetVideoRectangle(int, int, int, int) override {}

 private:
  MidiMedium midi_;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<platform::Medium> OpenSequencerMedium(const std::string& path,
                                                      const platform::VideoTarget&, int& error,
                                                      std::string& detail) {
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) {
    error = kMciFileNotFound;
    return nullptr;
  }
  auto medium = std::make_unique<SequencerMedium>();
  if (!medium->Open(path, detail)) {
    error = kMciInvalidFile;
    return nullptr;
  }
  error = kMciOk;
  return medium;
}

}  // namespace wagora::media
