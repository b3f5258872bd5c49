// The media library: plays sound and movie files and reads and writes the tags of audio files.
// It lives in a module of its own, loaded when a script first uses media, so that scripts which
// never play anything do not pay for loading the media frameworks at start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/medium.h"

namespace wagora::platform {

// What an audio file says about itself.
struct AudioTags {
  std::string title;  // UTF-8, as all texts here
  std::string artist;
  std::string album;
  std::string comment;
  std::string year;
  int genre = -1;  // the number of the genre in the classic list of genres; -1 for none
};
struct AudioFormat {
  int sampleRate = 0;  // samples per second
  int bitRate = 0;     // kilobits per second
  int channels = 0;
  int lengthSeconds = 0;
};

// Why a medium could not be opened, so that callers can answer in their own words.
enum class OpenFailure : uint8_t {
  kNone,
  kLibraryMissing,  // the media module or its frameworks cannot be loaded
  kNotFound,        // no such file
  kUnreadable,      // a file no installed decoder reads
};

class MediaLibrary {
 public:
  virtual ~MediaLibrary() = default;

  // Opens a file ready to play (stopped at its start). Null with the failure and the library's
  // own description when it cannot.
  virtual std::unique_ptr<Medium> Open(const std::string& path, const VideoTarget& video,
                                       OpenFailure& failure, std::string& error) = 0;
  // Reads the tags and the format of an audio file; false when it has neither.
  virtual bool ReadTags(const std::string& path, AudioTags& tags, AudioFormat& format) = 0;
  // Writes the tags into the file; the file is replaced whole, never left half-written.
  virtual bool WriteTags(const std::string& path, const AudioTags& tags, std::string& error) = 0;
};

// The library, loaded on the first call; null when the module or its frameworks cannot be loaded
// (then `failure` says why).
MediaLibrary* Media(std::string& failure);

}  // namespace wagora::platform

// The module's one entry point.
extern "C" wagora::platform::MediaLibrary* WagoraCreateMediaLibrary();
