// The media state and the commands that drive it. Files other than MP3s, the MIDI files and the
// CD are driven through the media command strings under the alias "wgtmedia", exactly as scripts
// could drive them with 命令; MP3 files go through the MP3 library (the media library's medium
// with TagLib's tags) so that their tags and format can be read and written.
#include "media/media_state.h"

#include <vector>

#include "engine/api.h"
#include "media/mci_strings.h"
#include "media/midi_file_title.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/text_services.h"

namespace wagora::media {

namespace {

MediaKind kind = MediaKind::kNone;
PauseState pauseState = PauseState::kStopped;
ustring fileName;
bool repeat = false;
// Set when the MP3 library cannot be loaded at all: MP3 files then play through the strings for
// the rest of the process.
bool mp3LibraryUnusable = false;
bool mp3ThroughLibrary = false;
Mp3State mp3;
ustring midiTitle;
// The sound of the wave service, which plays beside whatever medium is open.
std::unique_ptr<platform::Medium> waveSound;

// How often a wave played to its end is looked at.
constexpr int kWaveWaitPollMs = 10;
// The window style of a movie drawn inside a window: a child window.
constexpr char16_t kChildStyle[] = u" style 1073741824";

ustring Quoted(ustring_view file) {
  return u"\"" + ustring(file) + u"\"";
}

ustring Extension(ustring_view file) {
  const size_t dot = file.rfind(u'.');
  if (dot == ustring_view::npos) return {};
  return u"." + FoldCase(file.substr(dot + 1));
}

bool FileExists(ustring_view file) {
  return platform::StatusOf(platform::NativePath(file)).isFile;
}

void ReportMediaFailure(int error) {
  ShowCatalogueError(ErrorId::MediaControlFailed, kIconError, MciErrorText(error));
}

ustring ModeToWord(ustring_view mode) {
  if (mode == u"playing") return u"再生中";
  if (mode == u"paused") return u"一時停止中";
  if (mode == u"stopped") return u"停止中";
  return ustring(mode);
}

ustring MediumModeWord(platform::MediumMode mode) {
  switch (mode) {
    case platform::MediumMode::kPlaying:
      return u"再生中";
    case platform::MediumMode::kPaused:
      return u"一時停止中";
    case platform::MediumMode::kStopped:
      break;
  }
  return u"停止中";
}

// The device the strings name for the medium now open.
ustring DeviceName() {
  return kind == MediaKind::kCd ? ustring(u"cdaudio") : ustring(kMediaAlias);
}

void RestartIfEnded();

std::vector<void (*)()>& StopHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

void SetRepeat(bool on) {
  repeat = on;
  SetRepeatPlaybackCheck(on ? RestartIfEnded : nullptr);
}

// Restarts a medium played with repeat that has come to its end. The status is asked quietly:
// a medium that the script closed with its own command strings would otherwise report its
// absence before every statement; repeating ends with it instead.
void RestartIfEnded() {
  if (!repeat || kind == MediaKind::kNone) return;
  ustring mode;
  if (kind == MediaKind::kMp3 && mp3ThroughLibrary) {
    if (!mp3.medium) return SetRepeat(false);
    if (mp3.medium->Mode() != platform::MediumMode::kStopped) return;
    std::string error;
    mp3.medium->Stop();
    mp3.medium->Play(0, -1, error);
  } else {
    if (SendMci(u"status " + DeviceName() + u" mode", mode) != kMciOk) return SetRepeat(false);
    if (mode != u"stopped") return;
    SendMciQuietly(kind == MediaKind::kCd ? u"play cdaudio" : u"play wgtmedia from 0");
  }
  pauseState = PauseState::kPlaying;
}

// The wave service: plays a wave file beside any open medium; with `wait` the command returns
// when the sound has ended.
void PlayWave(const ustring& file, bool wait) {
  if (!FileExists(file)) {
    ShowCatalogueError(ErrorId::FileNotFound, kIconError, file);
    return;
  }
  std::string failure;
  platform::MediaLibrary* library = platform::Media(failure);
  if (!library) return ReportMediaFailure(kMciCannotLoadDriver);
  waveSound.reset();
  platform::OpenFailure why = platform::OpenFailure::kNone;
  std::string detail;
  waveSound = library->Open(platform::NativePath(file), {}, why, detail);
  if (!waveSound) return ReportMediaFailure(kMciInvalidFile);
  if (!waveSound->Play(0, -1, detail)) return ReportMediaFailure(kMciInvalidFile);
  if (wait) {
    WaitUntil(PassKind::kBusy, kWaveWaitPollMs, [] { return waveSound->Ended(); });
    waveSound.reset();
  }
}

// System sounds are the desktop's sound theme's sounds; a name the theme lacks plays nothing, as
// no default sound is played in its place.
void PlaySystemSound(ustring_view name) {
  static const struct {
    const char16_t* name;
    const char* sound;
  } kSounds[] = {
      {u"systemasterisk", "dialog-information"},
      {u"systemexclamation", "dialog-warning"},
      {u"systemhand", "dialog-error"},
      {u"systemquestion", "dialog-question"},
      {u"systemdefault", "bell"},
      {u".default", "bell"},
      {u"systemstart", "service-login"},
      {u"systemexit", "service-logout"},
      {u"mailbeep", "message-new-email"},
      {u"systemnotification", "message"},
  };
  const ustring key = FoldCase(name);
  for (const auto& row : kSounds) {
    if (key != row.name) continue;
    for (const char* extension : {".oga", ".ogg", ".wav"}) {
      const std::string path =
          std::string("/usr/share/sounds/freedesktop/stereo/") + row.sound + extension;
      if (!platform::StatusOf(path).isFile) continue;
      std::string failure, detail;
      platform::MediaLibrary* library = platform::Media(failure);
      if (!library) return;
      platform::OpenFailure why = platform::OpenFailure::kNone;
      waveSound = library->Open(path, {}, why, detail);
      if (waveSound) waveSound->Play(0, -1, detail);
      return;
    }
  }
}

void ApplyMp3Volume() {
  if (mp3.medium) mp3.medium->SetVolume(mp3.volumeLeft / 100.0, mp3.volumeRight / 100.0);
}

// Opens an MP3 through the library; false (after reporting a bad file) when it cannot, and the
// caller then plays the file through the strings.
bool OpenThroughLibrary(const ustring& file) {
  if (mp3LibraryUnusable) return false;
  std::string failure;
  platform::MediaLibrary* library = platform::Media(failure);
  if (!library) {
    mp3LibraryUnusable = true;
    return false;
  }
  platform::OpenFailure why = platform::OpenFailure::kNone;
  std::string detail;
  const std::string path = platform::NativePath(file);
  std::unique_ptr<platform::Medium> medium = library->Open(path, {}, why, detail);
  if (!medium) {
    // Only a library that cannot be used at all is given up for good; one bad file must not
    // take the tags of every later MP3 away.
    if (why == platform::OpenFailure::kLibraryMissing) mp3LibraryUnusable = true;
    const ustring what = why == platform::OpenFailure::kNotFound
                             ? file + u"が見つかりません。"
                             : file + u" (" + FromUtf8(detail) + u")";
    ShowCatalogueError(ErrorId::Mp3PlaybackFailed, kIconWarning, what);
    return false;
  }
  mp3 = Mp3State();
  mp3.medium = std::move(medium);
  mp3.path = path;
  library->ReadTags(path, mp3.tags, mp3.format);
  mp3ThroughLibrary = true;
  ApplyMp3Volume();
  return true;
}

void StopOnce() {
  switch (kind) {
    case MediaKind::kNone:
      return;
    case MediaKind::kCd:
      SendMciQuietly(u"stop cdaudio wait");
      SendMciQuietly(u"close cdaudio");
      break;
    case MediaKind::kMp3:
      if (mp3ThroughLibrary) {
        mp3 = Mp3State();
        mp3ThroughLibrary = false;
        break;
      }
      [[fallthrough]];
    case MediaKind::kMidi:
    case MediaKind::kOther:
      SendMciQuietly(u"stop wgtmedia wait");
      SendMciQuietly(u"close wgtmedia");
      break;
  }
  pauseState = PauseState::kStopped;
}

}  // namespace

MediaKind CurrentMediaKind() {
  return kind;
}
PauseState CurrentPauseState() {
  return pauseState;
}
bool Mp3ThroughLibrary() {
  return kind == MediaKind::kMp3 && mp3ThroughLibrary;
}
Mp3State& Mp3() {
  return mp3;
}
const ustring& MidiTitle() {
  return midiTitle;
}

PlayOutcome PlayMedium(const PlayRequest& request) {
  StopMedia();
  int error = kMciOk;
  bool throughService = false;
  ustring file = request.file;
  if (request.cd) {
    const ustring open = request.drive.empty()
                             ? ustring(u"open cdaudio")
                             : u"open " + platform::ToHalfWidth(request.drive) + u": type cdaudio";
    error = SendMciQuietly(open);
    if (error == kMciOk) {
      kind = MediaKind::kCd;
      SendMciQuietly(u"set cdaudio time format tmsf");
      ustring play = u"play cdaudio";
      if (request.track) play += u" from " + IntToText(*request.track);
      error = SendMciQuietly(play);
    }
  } else {
    const ustring extension = Extension(file);
    const bool systemSound =
        file.size() >= 4 && EqualsIgnoreCase(file.substr(file.size() - 4), u"_win");
    if (file.find_first_of(u"\\/") == ustring::npos && !systemSound)
      file = FromUtf8(platform::CurrentFolder()) + file;
    if (extension == u".wav") {
      PlayWave(file, request.repeat);
      return PlayOutcome::kPlaying;
    }
    if (systemSound) {
      PlaySystemSound(ustring_view(file).substr(0, file.size() - 4));
      return PlayOutcome::kPlaying;
    }
    if (!FileExists(file)) {
      ShowCatalogueError(ErrorId::FileNotFound, kIconError, file);
      return PlayOutcome::kFailed;
    }
    const bool isMp3 = extension == u".mp3" || extension == u".mp2" || extension == u".mp1" ||
                       extension == u".rmp";
    if (extension == u".mid" || extension == u".rim" || extension == u".midi" ||
        extension == u".rmi") {
      midiTitle = ReadMidiTitle(platform::NativePath(file));
      error = SendMciQuietly(u"open " + Quoted(file) + u" type sequencer alias wgtmedia");
      if (error == kMciOk) {
        kind = MediaKind::kMidi;
        error = SendMciQuietly(u"play wgtmedia");
        SendMciQuietly(u"set wgtmedia time format milliseconds");
      }
    } else if (isMp3 && OpenThroughLibrary(file)) {
      kind = MediaKind::kMp3;
      std::string detail;
      if (!mp3.medium->Play(0, -1, detail)) error = kMciInvalidFile;
    } else {
      ustring open = u"open " + Quoted(file) + u" alias wgtmedia";
      if (!isMp3 && request.parentHandle >= 0)
        open += u" parent " + IntToText(request.parentHandle) + kChildStyle;
      error = SendMciQuietly(open);
      if (error == kMciOk) {
        kind = isMp3 ? MediaKind::kMp3 : MediaKind::kOther;
        SendMciQuietly(u"set wgtmedia time format milliseconds");
        error = SendMciQuietly(u"play wgtmedia from 0");
        throughService = true;
      }
    }
  }
  if (error != kMciOk) {
    ReportMediaFailure(error);
    return PlayOutcome::kFailed;
  }
  pauseState = PauseState::kPlaying;
  fileName = file;
  if (request.repeat) SetRepeat(true);
  return throughService ? PlayOutcome::kPlayingThroughService : PlayOutcome::kPlaying;
}

void StopMedia() {
  if (kind == MediaKind::kNone) return;
  StopOnce();
  for (const auto hook : StopHooks()) hook();
  if (repeat) SetRepeat(false);
  kind = MediaKind::kNone;
}

void TogglePause() {
  if (kind == MediaKind::kNone || pauseState == PauseState::kStopped) return;
  const bool pausing = pauseState == PauseState::kPlaying;
  if (Mp3ThroughLibrary()) {
    pausing ? mp3.medium->Pause() : mp3.medium->Resume();
  } else {
    SendMciQuietly((pausing ? u"pause " : u"resume ") + DeviceName());
  }
  pauseState = pausing ? PauseState::kPaused : PauseState::kPlaying;
}

void ResumeMedia() {
  switch (kind) {
    case MediaKind::kNone:
      return;
    case MediaKind::kMidi:
      SendMciQuietly(u"play wgtmedia");
      break;
    case MediaKind::kOther:
      SendMciQuietly(u"resume wgtmedia");
      break;
    case MediaKind::kCd:
      SendMciQuietly(u"play cdaudio");
      break;
    case MediaKind::kMp3:
      if (mp3ThroughLibrary) {
        mp3.medium->Resume();
      } else {
        SendMciQuietly(u"resume wgtmedia");
      }
      break;
  }
  pauseState = PauseState::kPlaying;
}

ustring StatusWord() {
  if (kind == MediaKind::kNone) return {};
  if (Mp3ThroughLibrary()) return MediumModeWord(mp3.medium->Mode());
  return ModeToWord(SendMciWithAnswer(u"status " + DeviceName() + u" mode"));
}

bool OpenMp3(const ustring& file) {
  StopMedia();
  ustring path = file;
  if (path.find_first_of(u"\\/") == ustring::npos)
    path = FromUtf8(platform::CurrentFolder()) + path;
  if (!FileExists(path)) {
    ShowCatalogueError(ErrorId::FileNotFound, kIconError, path);
    return false;
  }
  if (!OpenThroughLibrary(path)) return false;
  kind = MediaKind::kMp3;
  pauseState = PauseState::kStopped;
  fileName = path;
  return true;
}

void AddMediaStopHook(void (*hook)()) {
  StopHooks().push_back(hook);
}

void EndMediaRun() {
  StopMedia();
  waveSound.reset();
  CloseAllMciDevices();
}

}  // namespace wagora::media
