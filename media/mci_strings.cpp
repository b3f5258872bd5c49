// The media command strings, interpreted here: each device is a medium of the media library
// (or of the opener its type registered) under its alias, and the commands act on it. Only files
// are devices: there is no audio CD player, so "cdaudio" answers as a device that is not there.
#include "media/mci_strings.h"

#include <algorithm>
#include <vector>

#include "engine/api.h"
#include "platform/media_library.h"
#include "platform/os.h"

namespace wagora::media {

namespace {

// A video rectangle as the where and put commands write it: position, then size.
struct Rectangle {
  int x = 0, y = 0, width = 0, height = 0;
};

// One open device. `id` is the number that open answers with; `medium` owns the open file;
// `volume` and `muted` together set the level given to the medium; `destination` counts only once
// `hasDestination` is set by a put.
struct Device {
  ustring alias;
  ustring type;
  std::string path;
  int id = 0;
  std::unique_ptr<platform::Medium> medium;
  int volume = 1000;  // the service's scale, 0 to 1000
  bool muted = false;
  bool hasDestination = false;
  Rectangle destination;
};

// Devices in opening order. Their aliases never repeat, case ignored, because open refuses a
// duplicate. Ids count up from 1 and are not reset when devices are closed.
std::vector<Device> devices;
int nextDeviceId = 1;
NativeWindowOf nativeWindowOf = nullptr;

// Openers keyed by lowered type; SetMediumOpener keeps at most one per type.
struct OpenerRow {
  ustring type;
  MediumOpener opener;
};
std::vector<OpenerRow> openers;

// How long "play ... wait" looks at its medium between passes of window events.
constexpr int kPlayWaitPollMs = 10;

// Texts by error code; a code missing here gets the general text of MciErrorText.
const struct {
  int code;
  const char16_t* text;
} kErrorTexts[] = {
    {kMciUnrecognizedKeyword, u"ドライバは指定されたコマンド パラメータを認識できません。"},
    {kMciUnrecognizedCommand, u"ドライバは指定されたコマンドを認識できません。"},
    {kMciInvalidDeviceName, u"指定されたデバイスは開かれていないか、MCI で認識されません。"},
    {kMciCannotLoadDriver, u"指定されたデバイス ドライバを読み込めません。"},
    {kMciMissingCommandString, u"コマンドが指定されていません。"},
    {kMciMissingStringArgument, u"指定されたコマンドには文字列パラメータが必要です。"},
    {kMciBadInteger, u"指定された整数値はこのコマンドでは無効です。"},
    {kMciMissingParameter, u"指定されたコマンドにはパラメータが必要です。"},
    {kMciUnsupportedFunction, u"この MCI デバイスは指定されたコマンドをサポートしていません。"},
    {kMciFileNotFound, u"指定されたファイルが見つかりません。パスとファイル名を確認してください。"},
    {kMciOutOfRange, u"指定されたパラメータ値が範囲外です。"},
    {kMciDuplicateAlias,
     u"指定されたエイリアスは既に使われています。別のエイリアスを使ってください。"},
    {kMciMissingDeviceName, u"デバイス名を指定してください。"},
    {kMciBadTimeFormat, u"指定された時間形式は無効です。"},
    {kMciNoClosingQuote, u"パラメータ値の終わりに二重引用符がありません。"},
    {kMciInvalidFile,
     u"指定されたファイルはこの MCI デバイスで再生できません。ファイルが壊れているか、"
     u"形式が正しくありません。"},
    {kMciDeviceNotInstalled, u"指定されたデバイスはシステムにインストールされていません。"},
};

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\u3000';
}

// Cuts a command string into words at blanks; a word in double quotes keeps its blanks.
bool SplitWords(ustring_view text, std::vector<ustring>& words) {
  size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == u'"') {
      // A quoted word runs to the next quote even with no blank after it: "\"a b\"c" gives "a b",
      // then "c". An unclosed quote fails the whole split.
      const size_t close = text.find(u'"', i + 1);
      if (close == ustring_view::npos) return false;
      words.emplace_back(text.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return true;
}

// Linear search with case ignored, so "Music" finds the device opened as "music".
Device* FindDevice(ustring_view alias) {
  for (Device& device : devices) {
    if (EqualsIgnoreCase(device.alias, alias)) return &device;
  }
  return nullptr;
}

// A whole number of the command string: digits only, as the service reads them.
bool ReadInteger(ustring_view word, int64_t& value) {
  // Twelve digits at most keep `value * 10` well within int64. A sign or any other character
  // fails, so a negative number is never read.
  if (word.empty() || word.size() > 12) return false;
  value = 0;
  for (const char16_t c : word) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  return true;
}

ustring Lower(ustring_view word) {
  return FoldCase(word);
}

// The device type a file's extension implies.
ustring TypeOfFile(ustring_view path) {
  // An unknown extension, or no dot at all, falls back to "mpegvideo".
  const size_t dot = path.rfind(u'.');
  const ustring extension = dot == ustring_view::npos ? ustring() : Lower(path.substr(dot + 1));
  if (extension == u"mid" || extension == u"midi" || extension == u"rmi") return u"sequencer";
  if (extension == u"wav") return u"waveaudio";
  if (extension == u"avi") return u"avivideo";
  return u"mpegvideo";
}

// Every word after the element is a keyword. type, alias, parent and style take the next word as
// their value, and an unknown keyword fails the open before anything is opened. The element keeps
// its case for the path, while comparisons use its lowered form.
int OpenCommand(const std::vector<ustring>& words, ustring& answer) {
  if (words.size() < 2) return kMciMissingDeviceName;
  ustring element = words[1];
  ustring type, alias;
  int64_t parent = -1;
  for (size_t i = 2; i < words.size(); ++i) {
    const ustring word = Lower(words[i]);
    if (word == u"type" || word == u"alias" || word == u"parent" || word == u"style") {
      if (i + 1 >= words.size()) return kMciMissingParameter;
      const ustring& value = words[++i];
      if (word == u"type") {
        type = Lower(value);
      } else if (word == u"alias") {
        alias = value;
      } else if (word == u"parent") {
        if (!ReadInteger(value, parent)) return kMciBadInteger;
      } else {
        // A window style: the movie is always drawn as a child of its parent here. A style may
        // be named by a word as well as by a number.
        int64_t style = 0;
        if (!ReadInteger(value, style) && Lower(value) != u"child" && Lower(value) != u"popup" &&
            Lower(value) != u"overlapped")
          return kMciBadInteger;
      }
    } else if (word == u"shareable" || word == u"wait" || word == u"notify") {
      // Every device can be shared here, and opening always completes before the answer.
    } else {
      return kMciUnrecognizedKeyword;
    }
  }
  // "type!file" names both at once.
  if (const size_t bang = element.find(u'!'); bang != ustring::npos && type.empty()) {
    type = Lower(element.substr(0, bang));
    element = element.substr(bang + 1);
  }
  const ustring lowerElement = Lower(element);
  if (type == u"cdaudio" || lowerElement == u"cdaudio" || type == u"videodisc" ||
      lowerElement == u"videodisc")
    return kMciInvalidDeviceName;
  if (lowerElement == u"new") return kMciUnsupportedFunction;
  // The alias defaults to the element as written, after any type prefix was cut, so "open
  // song.mid" is then addressed as "song.mid".
  if (alias.empty()) alias = element;
  // The duplicate check runs before any file is opened, so a clash opens no medium.
  if (FindDevice(alias)) return kMciDuplicateAlias;
  if (type.empty()) type = TypeOfFile(element);

  const std::string path = platform::NativePath(element);
  platform::VideoTarget video;
  video.showPictures = !Ui().IsHeadless();
  // The parent is looked up only when a resolver has been set; without one the window stays unset,
  // and the next step turns pictures off.
  if (parent >= 0 && nativeWindowOf) video.nativeWindow = nativeWindowOf(parent);
  // A movie whose window cannot be found is decoded without being shown, as it would be in a
  // window the user cannot see.
  if (parent >= 0 && video.nativeWindow == 0) video.showPictures = false;

  std::unique_ptr<platform::Medium> medium;
  std::string detail;
  int error = kMciOk;
  // An opener registered for the type is used before the media library. An opener that returns
  // null without setting an error counts as an invalid file.
  const auto own = std::find_if(openers.begin(), openers.end(),
                                [&](const OpenerRow& row) { return row.type == type; });
  if (own != openers.end()) {
    medium = own->opener(path, video, error, detail);
    if (!medium && error == kMciOk) error = kMciInvalidFile;
  } else {
    std::string failure;
    platform::MediaLibrary* library = platform::Media(failure);
    if (!library) return kMciCannotLoadDriver;
    platform::OpenFailure why = platform::OpenFailure::kNone;
    medium = library->Open(path, video, why, detail);
    switch (why) {
      case platform::OpenFailure::kNone:
        break;
      case platform::OpenFailure::kLibraryMissing:
        error = kMciCannotLoadDriver;
        break;
      case platform::OpenFailure::kNotFound:
        error = kMciFileNotFound;
        break;
      case platform::OpenFailure::kUnreadable:
        error = kMciInvalidFile;
        break;
    }
  }
  // Every path that ends without a medium answers an error code, never kMciOk.
  if (!medium) return error == kMciOk ? kMciInvalidFile : error;
  Device& device = devices.emplace_back();
  device.alias = alias;
  device.type = type;
  device.path = path;
  device.id = nextDeviceId++;
  device.medium = std::move(medium);
  answer = IntToText(device.id);
  return kMciOk;
}

// Reads "from N" and "to N"; the other words a play may carry are flags.
int PlayCommand(Device& device, const std::vector<ustring>& words) {
  // -1 stands for a missing "from" or "to" and goes to Play as it is. Bounds are checked only
  // against a known, non-negative length, and "from 500 to 200" answers out of range.
  int64_t from = -1, to = -1;
  bool wait = false;
  for (size_t i = 2; i < words.size(); ++i) {
    const ustring word = Lower(words[i]);
    if (word == u"from" || word == u"to") {
      if (i + 1 >= words.size()) return kMciMissingParameter;
      int64_t value = 0;
      if (!ReadInteger(words[++i], value)) return kMciBadInteger;
      (word == u"from" ? from : to) = value;
    } else if (word == u"wait") {
      wait = true;
    } else if (word != u"notify") {
      return kMciUnrecognizedKeyword;
    }
  }
  const int64_t length = device.medium->LengthMs();
  if (length >= 0 && (from > length || to > length)) return kMciOutOfRange;
  if (to >= 0 && from >= 0 && to < from) return kMciOutOfRange;
  std::string detail;
  if (!device.medium->Play(from, to, detail)) return kMciInvalidFile;
  // With wait, WaitUntil is given the poll interval and a check that turns true once the medium is
  // no longer playing.
  if (wait) {
    platform::Medium* medium = device.medium.get();
    WaitUntil(PassKind::kBusy, kPlayWaitPollMs,
              [medium] { return medium->Mode() != platform::MediumMode::kPlaying; });
  }
  return kMciOk;
}

int SeekCommand(Device& device, const std::vector<ustring>& words) {
  // Only "to start", "to end" or "to N" are read; "end" with an unknown length seeks to 0, and a
  // medium that refuses the seek answers unsupported function.
  if (words.size() < 4 || Lower(words[2]) != u"to") return kMciMissingParameter;
  const ustring where = Lower(words[3]);
  int64_t target = 0;
  if (where == u"start") {
    target = 0;
  } else if (where == u"end") {
    target = std::max<int64_t>(device.medium->LengthMs(), 0);
  } else if (!ReadInteger(where, target)) {
    return kMciBadInteger;
  } else if (const int64_t length = device.medium->LengthMs(); length >= 0 && target > length) {
    return kMciOutOfRange;
  }
  return device.medium->Seek(target) ? kMciOk : kMciUnsupportedFunction;
}

ustring ModeWord(platform::MediumMode mode) {
  switch (mode) {
    case platform::MediumMode::kPlaying:
      return u"playing";
    case platform::MediumMode::kPaused:
      return u"paused";
    case platform::MediumMode::kStopped:
      break;
  }
  return u"stopped";
}

int StatusCommand(Device& device, const std::vector<ustring>& words, ustring& answer) {
  if (words.size() < 3) return kMciMissingParameter;
  ustring item;
  // wait and notify are dropped and the rest is joined in lower case by single blanks, so "status
  // a Time Format wait" matches "time format".
  for (size_t i = 2; i < words.size(); ++i) {
    const ustring word = Lower(words[i]);
    if (word == u"wait" || word == u"notify") continue;
    if (!item.empty()) item += u' ';
    item += word;
  }
  platform::Medium& medium = *device.medium;
  if (item == u"mode") {
    answer = ModeWord(medium.Mode());
  } else if (item == u"length" || item == u"length track 1") {
    answer = IntToText(std::max<int64_t>(medium.LengthMs(), 0));
  } else if (item == u"position" || item == u"position track 1") {
    answer = IntToText(medium.PositionMs());
  } else if (item == u"start position") {
    answer = u"0";
  } else if (item == u"ready" || item == u"media present") {
    answer = u"true";
  } else if (item == u"time format") {
    answer = u"milliseconds";
  } else if (item == u"number of tracks" || item == u"current track") {
    answer = u"1";
  } else if (item == u"volume") {
    answer = IntToText(device.volume);
  } else if (StartsWith(item, u"length track ") || StartsWith(item, u"position track ")) {
    return kMciOutOfRange;
  } else {
    return kMciUnrecognizedKeyword;
  }
  return kMciOk;
}

// Muting gives both channels 0 without changing `volume`, so unmuting brings back the level set
// earlier: a volume of 500 gives 0.5 on each side.
void ApplyVolume(Device& device) {
  const double level = device.muted ? 0.0 : device.volume / 1000.0;
  device.medium->SetVolume(level, level);
}

int SetCommand(Device& device, const std::vector<ustring>& words) {
  ustring item;
  for (size_t i = 2; i < words.size(); ++i) {
    const ustring word = Lower(words[i]);
    if (word == u"wait" || word == u"notify") continue;
    if (!item.empty()) item += u' ';
    item += word;
  }
  // Milliseconds is the only time format; any other named format is refused.
  if (item == u"time format milliseconds" || item == u"time format ms") return kMciOk;
  if (StartsWith(item, u"time format ")) return kMciBadTimeFormat;
  if (item == u"audio all off" || item == u"audio all on") {
    device.muted = item == u"audio all off";
    ApplyVolume(device);
    return kMciOk;
  }
  // The video switch is accepted but changes nothing.
  if (item == u"video on" || item == u"video off") return kMciOk;
  if (item.empty()) return kMciMissingParameter;
  if (StartsWith(item, u"door ")) return kMciUnsupportedFunction;
  return kMciUnrecognizedKeyword;
}

int SetAudioCommand(Device& device, const std::vector<ustring>& words) {
  // setaudio a volume to N, with N from 0 to 1000.
  if (words.size() < 5 || Lower(words[2]) != u"volume" || Lower(words[3]) != u"to")
    return kMciMissingParameter;
  int64_t volume = 0;
  // ReadInteger reads digits only, so the volume is never negative and only its top needs a check:
  // 1200 answers out of range.
  if (!ReadInteger(words[4], volume)) return kMciBadInteger;
  if (volume > 1000) return kMciOutOfRange;
  device.volume = static_cast<int>(volume);
  ApplyVolume(device);
  return kMciOk;
}

ustring RectangleText(const Rectangle& r) {
  return IntToText(r.x) + u" " + IntToText(r.y) + u" " + IntToText(r.width) + u" " +
         IntToText(r.height);
}

// A medium without a video size has no picture, so where answers unsupported function. Destination
// falls back to the source rectangle until a put sets one, for example "0 0 640 480".
int WhereCommand(Device& device, const std::vector<ustring>& words, ustring& answer) {
  if (words.size() < 3) return kMciMissingParameter;
  Rectangle source;
  if (!device.medium->VideoSize(source.width, source.height)) return kMciUnsupportedFunction;
  const ustring item = Lower(words[2]);
  if (item == u"source") {
    answer = RectangleText(source);
  } else if (item == u"destination") {
    answer = RectangleText(device.hasDestination ? device.destination : source);
  } else {
    return kMciUnrecognizedKeyword;
  }
  return kMciOk;
}

// The "window" or "destination" word is optional; exactly four integers must follow "at", and any
// words after them are ignored.
int PutCommand(Device& device, const std::vector<ustring>& words) {
  // put a window at x y w h, or put a destination at x y w h.
  size_t at = 2;
  if (at < words.size() && (Lower(words[at]) == u"window" || Lower(words[at]) == u"destination"))
    ++at;
  if (at >= words.size() || Lower(words[at]) != u"at") return kMciMissingParameter;
  if (words.size() < at + 5) return kMciMissingParameter;
  int64_t v[4];
  for (int k = 0; k < 4; ++k) {
    if (!ReadInteger(words[at + 1 + k], v[k])) return kMciBadInteger;
  }
  device.destination = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                        static_cast<int>(v[3])};
  device.hasDestination = true;
  device.medium->SetVideoRectangle(device.destination.x, device.destination.y,
                                   device.destination.width, device.destination.height);
  return kMciOk;
}

int InfoCommand(Device& device, const std::vector<ustring>& words, ustring& answer) {
  if (words.size() < 3) return kMciMissingParameter;
  const ustring item = Lower(words[2]);
  if (item == u"product") {
    answer = u"GStreamer";
  } else if (item == u"file") {
    answer = FromUtf8(device.path);
  } else {
    return kMciUnrecognizedKeyword;
  }
  return kMciOk;
}

// Unlike status and set, wait and notify are not dropped here, so they become part of the item.
int CapabilityCommand(Device& device, const std::vector<ustring>& words, ustring& answer) {
  ustring item;
  for (size_t i = 2; i < words.size(); ++i) {
    if (!item.empty()) item += u' ';
    item += Lower(words[i]);
  }
  int width = 0, height = 0;
  if (item == u"can play" || item == u"can pause" || item == u"can seek" || item == u"uses files") {
    answer = u"true";
  } else if (item == u"can record" || item == u"can eject" || item == u"can save") {
    answer = u"false";
  } else if (item == u"compound device" || item == u"has audio") {
    answer = u"true";
  } else if (item == u"has video" || item == u"can stretch") {
    answer = device.medium->VideoSize(width, height) ? u"true" : u"false";
  } else if (item == u"device type") {
    answer = device.type;
  } else if (item.empty()) {
    return kMciMissingParameter;
  } else {
    return kMciUnrecognizedKeyword;
  }
  return kMciOk;
}

// Removes by alias, case ignored; erasing the Device also destroys its medium.
void CloseDevice(ustring_view alias) {
  std::erase_if(devices,
                [&](const Device& device) { return EqualsIgnoreCase(device.alias, alias); });
}

}  // namespace

// open and sysinfo are handled before any device is looked up. Every other verb must be known
// before a device name is asked for, so "fly" answers unrecognized command even without a name.
int SendMci(ustring_view command, ustring& answer) {
  answer.clear();
  std::vector<ustring> words;
  if (!SplitWords(command, words)) return kMciNoClosingQuote;
  if (words.empty()) return kMciMissingCommandString;
  const ustring verb = Lower(words[0]);
  if (verb == u"open") return OpenCommand(words, answer);
  if (verb == u"sysinfo") {
    // Only files are devices here; there are no devices of a type to count.
    answer = u"0";
    return kMciOk;
  }
  static const char16_t* const kVerbs[] = {
      u"play",     u"pause", u"resume", u"stop",   u"close", u"seek",       u"status", u"set",
      u"setaudio", u"where", u"put",    u"window", u"info",  u"capability", u"cue",    u"update"};
  if (std::none_of(std::begin(kVerbs), std::end(kVerbs),
                   [&](const char16_t* known) { return verb == known; }))
    return kMciUnrecognizedCommand;
  if (words.size() < 2) return kMciMissingDeviceName;
  // "close all" drops every device at once, so a device whose alias is "all" cannot be closed on
  // its own.
  if (verb == u"close" && Lower(words[1]) == u"all") {
    devices.clear();
    return kMciOk;
  }
  Device* device = FindDevice(words[1]);
  if (!device) return kMciInvalidDeviceName;
  if (verb == u"play") return PlayCommand(*device, words);
  if (verb == u"pause") {
    device->medium->Pause();
  } else if (verb == u"resume") {
    device->medium->Resume();
  } else if (verb == u"stop") {
    device->medium->Stop();
  } else if (verb == u"close") {
    CloseDevice(words[1]);
  } else if (verb == u"seek") {
    return SeekCommand(*device, words);
  } else if (verb == u"status") {
    return StatusCommand(*device, words, answer);
  } else if (verb == u"set") {
    return SetCommand(*device, words);
  } else if (verb == u"setaudio") {
    return SetAudioCommand(*device, words);
  } else if (verb == u"where") {
    return WhereCommand(*device, words, answer);
  } else if (verb == u"put") {
    return PutCommand(*device, words);
  } else if (verb == u"info") {
    return InfoCommand(*device, words, answer);
  } else if (verb == u"capability") {
    return CapabilityCommand(*device, words, answer);
  }
  // window, cue and update change nothing that can be seen here.
  return kMciOk;
}

ustring MciErrorText(int code) {
  for (const auto& row : kErrorTexts) {
    if (row.code == code) return row.text;
  }
  return u"不明なエラーです。";
}

// On failure the catalogue message is shown with the error's text, and the answer is an empty
// text.
ustring SendMciWithAnswer(ustring_view command) {
  ustring answer;
  const int error = SendMci(command, answer);
  if (error == kMciOk) return answer;
  ShowCatalogueError(ErrorId::MediaControlFailed, kIconError, MciErrorText(error));
  return {};
}

// The answer is dropped and no message is shown; only the code comes back.
int SendMciQuietly(ustring_view command) {
  ustring answer;
  return SendMci(command, answer);
}

void CloseAllMciDevices() {
  devices.clear();
}

// The type is lowered to match the lowered type that OpenCommand looks for; a null opener only
// removes the registration.
void SetMediumOpener(ustring_view type, MediumOpener opener) {
  const ustring key = Lower(type);
  std::erase_if(openers, [&](const OpenerRow& row) { return row.type == key; });
  if (opener) openers.push_back({key, opener});
}

void SetNativeWindowResolver(NativeWindowOf resolver) {
  nativeWindowOf = resolver;
}

// The medium belongs to its device; the pointer stays valid until that device is closed.
platform::Medium* MciMedium(ustring_view alias) {
  Device* device = FindDevice(alias);
  return device ? device->medium.get() : nullptr;
}

}  // namespace wagora::media
