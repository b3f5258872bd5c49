// The one media state of the runtime: what is open (a CD, a MIDI file, another medium or an MP3),
// whether it plays, and whether it plays over and over. The commands 再生, 一時停止, 再開 and
// 停止 and the properties of ＭＰ３, ＭＩＤＩ, ビデオ and ＣＤ act on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/text.h"
#include "platform/media_library.h"

namespace wagora::media {

enum class MediaKind : uint8_t { kCd = 0, kMidi = 1, kOther = 2, kMp3 = 3, kNone = 4 };
enum class PauseState : uint8_t { kPlaying = 0, kStopped = 1, kPaused = 2 };

MediaKind CurrentMediaKind();
PauseState CurrentPauseState();
// Whether the MP3 now open plays through the MP3 library (rather than the command strings).
bool Mp3ThroughLibrary();

// The media command strings use this alias for files and "cdaudio" for the CD.
inline constexpr char16_t kMediaAlias[] = u"wgtmedia";

// What 再生 asks for, its arguments already evaluated.
struct PlayRequest {
  ustring file;  // as written, trimmed; a name without a folder is in the current folder
  bool repeat = false;
  // A CD: its drive (empty for the default) and the track to start from.
  bool cd = false;
  ustring drive;
  std::optional<int64_t> track;
  // The window or control that shows a movie (its ハンドル), or -1.
  int64_t parentHandle = -1;
};
// The outcome of 再生 for its caller: whether a medium of the media control service plays now
// (and so may be sized to its window).
enum class PlayOutcome : uint8_t { kFailed, kPlaying, kPlayingThroughService };
PlayOutcome PlayMedium(const PlayRequest& request);

// 停止: stops and closes what is open; also at the end of every run.
void StopMedia();
// 一時停止: pauses what plays, resumes what is paused.
void TogglePause();
// 再開.
void ResumeMedia();

// The status word: "再生中", "一時停止中", "停止中", the service's own word for any other mode,
// and empty when nothing is open.
ustring StatusWord();

// The MP3 opened through the MP3 library: its medium, tags and format (null medium when none).
struct Mp3State {
  std::unique_ptr<platform::Medium> medium;
  std::string path;
  platform::AudioTags tags;
  platform::AudioFormat format;
  double volumeLeft = 100;  // percent
  double volumeRight = 100;
  double speed = 100;  // percent of the recorded speed
};
Mp3State& Mp3();
// Opens an MP3 through the library (replacing what is open) without playing it; false after
// reporting why.
bool OpenMp3(const ustring& file);

// The title of the MIDI file last started.
const ustring& MidiTitle();

// Runs `hook` at every stop of a medium: the music side closes its MIDI output there.
void AddMediaStopHook(void (*hook)());

// The end of a run: media stop, the devices the script opened close.
void EndMediaRun();

}  // namespace wagora::media
