// One medium that plays: a sound, a movie or a piece of music opened from a file. The media layer
// drives every kind of medium through this interface, whatever library plays it underneath.
#pragma once

#include <cstdint>
#include <string>

namespace wagora::platform {

enum class MediumMode : uint8_t {
  kStopped,  // opened, stopped by the script, or played to its end
  kPlaying,
  kPaused,
};

// Where a medium shows its pictures. Sounds have none; a movie without a window of its own is
// decoded all the same (its clock runs), but nothing is shown.
struct VideoTarget {
  uint64_t nativeWindow = 0;  // the window system's handle of the window to draw in; 0 for none
  bool showPictures = false;  // false on machines without a display
};

class Medium {
 public:
  virtual ~Medium() = default;

  // Starts playing at `fromMs` (or where the medium stands, when negative) and stops at `toMs`
  // (or at its end, when negative). False with the reason when the medium cannot play.
  virtual bool Play(int64_t fromMs, int64_t toMs, std::string& error) = 0;
  virtual void Pause() = 0;
  // Goes on from where Pause left it.
  virtual void Resume() = 0;
  // Stops where it stands; Play without a start goes on from there.
  virtual void Stop() = 0;
  // Moves to `ms` without playing; false when the medium cannot move there.
  virtual bool Seek(int64_t ms) = 0;

  // Where the medium stands and how long it is, in milliseconds (its length is -1 while unknown).
  virtual int64_t PositionMs() = 0;
  virtual int64_t LengthMs() = 0;
  // Looks for the end of the medium first: a medium that reached its end reads kStopped.
  virtual MediumMode Mode() = 0;
  // Whether the medium has reached its end since it last started to play.
  virtual bool Ended() = 0;

  // Loudness of each side, 0 silent to 1 as recorded.
  virtual void SetVolume(double left, double right) = 0;
  // Playback speed, 1 as recorded; false when the medium cannot play at that speed.
  virtual bool SetRate(double rate) = 0;

  // The size of the medium's pictures; false for a medium without pictures.
  virtual bool VideoSize(int& width, int& height) = 0;
  // Where in its window the pictures are drawn.
  virtual void SetVideoRectangle(int x, int y, int width, int height) = 0;
};

}  // namespace wagora::platform
