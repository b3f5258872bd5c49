// The properties of the media words. The CD, MIDI and movie words ask the media command strings
// (the CD's answers are cut at the positions of its time format, tracks:minutes:seconds:frames);
// the MP3 word asks the MP3 library.
#include "media/media_properties.h"

#include <cmath>

#include "engine/api.h"
#include "media/mci_strings.h"
#include "media/media_state.h"

namespace wagora::media {

namespace {

// The media words a path can start with; kMedia is never dispatched as itself, since Resolve
// replaces it with the word of the open medium.
enum class Word : uint8_t { kCd, kMidi, kVideo, kMp3, kMedia };

// Full-width forms must match exactly, ASCII forms match in any case, and the video word has only
// its two Japanese forms; any other head is no media word.
std::optional<Word> WordOf(ustring_view head) {
  if (head == u"ＣＤ" || EqualsIgnoreCase(head, u"CD")) return Word::kCd;
  if (head == u"ＭＩＤＩ" || EqualsIgnoreCase(head, u"MIDI")) return Word::kMidi;
  if (head == u"ビデオ" || head == u"動画") return Word::kVideo;
  if (head == u"ＭＰ３" || EqualsIgnoreCase(head, u"MP3")) return Word::kMp3;
  if (head == u"メディア") return Word::kMedia;
  return std::nullopt;
}

// メディア stands for the word of the medium open now; nothing when none is.
std::optional<Word> Resolve(Word word) {
  if (word != Word::kMedia) return word;
  switch (CurrentMediaKind()) {
    case MediaKind::kCd:
      return Word::kCd;
    case MediaKind::kMidi:
      return Word::kMidi;
    case MediaKind::kOther:
      return Word::kVideo;
    case MediaKind::kMp3:
      return Word::kMp3;
    case MediaKind::kNone:
      break;
  }
  return std::nullopt;
}

// Cuts at the first の, so "ＭＰ３のタイトル" gives kMp3 and "タイトル". A path without の, or one that starts
// with it, is no media property. A path ending in の gives an empty property, which each reader
// then reports as unknown.
bool Split(ustring_view path, Word& word, ustring_view& property) {
  const size_t cut = path.find(u'の');
  if (cut == ustring_view::npos || cut == 0) return false;
  const auto found = WordOf(path.substr(0, cut));
  if (!found) return false;
  word = *found;
  property = path.substr(cut + 1);
  return true;
}

// Characters `from` (counted from 1) on, `count` of them, of a text as Mid cuts it.
ustring Mid(ustring_view text, size_t from, size_t count) {
  // `from` counts from 1. A start past the end gives empty text, and substr keeps only what
  // remains, so Mid("01:02:30:00", 4, 5) is "02:30".
  if (from - 1 >= text.size()) return {};
  return ustring(text.substr(from - 1, count));
}

// Two-digit whole minutes, ":", two-digit seconds.
ustring MinutesSeconds(double seconds) {
  // Fractions are dropped and negatives held at 0, and minutes are not capped at two digits: 754.9
  // gives "12:34", 6000 gives "100:00".
  const auto whole = static_cast<long long>(std::max(0.0, std::trunc(seconds)));
  ustring minutes = IntToText(whole / 60), rest = IntToText(whole % 60);
  if (minutes.size() < 2) minutes.insert(0, 1, u'0');
  if (rest.size() < 2) rest.insert(0, 1, u'0');
  return minutes + u":" + rest;
}

// A failed command yields an empty answer after its error is reported; that, or any other answer
// that is no number, reads as 0.
double AnswerNumber(ustring_view command) {
  return ParseNumber(SendMciWithAnswer(command)).value_or(0);
}

void ReportUnknown(ustring_view property) {
  ShowCatalogueError(ErrorId::UnknownSettingItem, kIconWarning, property);
}

// The CD was set to the tmsf time format when it was opened, so a position answers "TT:MM:SS:FF".
// Characters 1 to 2 are the track and 4 to 8 are minutes:seconds. 時間 asks the length of the track
// found in the position.
void ReadCd(ustring_view property, ustring& value) {
  if (property == u"状態") {
    value = StatusWord();
  } else if (property == u"現在時間") {
    value = Mid(SendMciWithAnswer(u"status cdaudio position"), 4, 5);
  } else if (property == u"時間") {
    const ustring track = Mid(SendMciWithAnswer(u"status cdaudio position"), 1, 2);
    value = Mid(SendMciWithAnswer(u"status cdaudio length track " + track), 4, 5);
  } else if (property == u"総時間") {
    value = Mid(SendMciWithAnswer(u"status cdaudio length"), 1, 5);
  } else if (property == u"トラック数") {
    value = SendMciWithAnswer(u"status cdaudio number of tracks");
  } else if (property == u"現在トラック") {
    value = Mid(SendMciWithAnswer(u"status cdaudio position"), 1, 2);
  } else {
    ReportUnknown(property);
    // An unknown CD property reads "True" after its warning, while the other words leave the value
    // that ReadMediaProperty cleared.
    value = u"True";
  }
}

// The MIDI word counts in tenths of seconds, the movie word in seconds.
void ReadTimed(ustring_view property, double unitMs, bool midi, ustring& value) {
  if (property == u"状態") {
    value = StatusWord();
  } else if (property == u"位置") {
    value = NumberToText(AnswerNumber(u"status wgtmedia position") / unitMs);
  } else if (property == u"長さ") {
    value = NumberToText(AnswerNumber(u"status wgtmedia length") / unitMs);
  } else if (property == u"現在時間") {
    value = MinutesSeconds(AnswerNumber(u"status wgtmedia position") / 1000);
  } else if (property == u"時間") {
    value = MinutesSeconds(AnswerNumber(u"status wgtmedia length") / 1000);
  } else if (midi && property == u"タイトル") {
    value = MidiTitle();
  } else {
    ReportUnknown(property);
  }
}

// The length prefers the seconds the format reports and otherwise uses the medium's milliseconds,
// held at 0. Both lengths and positions are cut to whole seconds by integer division, and both
// read 0 with nothing open.
double Mp3Seconds(bool length) {
  Mp3State& mp3 = Mp3();
  if (!mp3.medium) return 0;
  if (length) {
    if (mp3.format.lengthSeconds > 0) return mp3.format.lengthSeconds;
    return std::max<int64_t>(mp3.medium->LengthMs(), 0) / 1000;
  }
  return static_cast<double>(mp3.medium->PositionMs() / 1000);
}

void ReadMp3(ustring_view property, ustring& value) {
  Mp3State& mp3 = Mp3();
  // Only the time strings and the genre check that a medium is open; the other properties read the
  // stored state as it stands.
  const bool open = mp3.medium != nullptr;
  if (property == u"ファイル名") {
    value = FromUtf8(mp3.path);
  } else if (property == u"状態") {
    value = StatusWord();
  } else if (property == u"位置") {
    value = NumberToText(Mp3Seconds(false));
  } else if (property == u"長さ" || property == u"秒") {
    value = NumberToText(Mp3Seconds(true));
  } else if (property == u"現在時間") {
    value = open ? MinutesSeconds(Mp3Seconds(false)) : ustring();
  } else if (property == u"時間") {
    value = open ? MinutesSeconds(Mp3Seconds(true)) : ustring();
  } else if (property == u"タイトル") {
    value = FromUtf8(mp3.tags.title);
  } else if (property == u"アーティスト") {
    value = FromUtf8(mp3.tags.artist);
  } else if (property == u"アルバム") {
    value = FromUtf8(mp3.tags.album);
  } else if (property == u"コメント") {
    value = FromUtf8(mp3.tags.comment);
  } else if (property == u"リリース年") {
    value = FromUtf8(mp3.tags.year);
  } else if (property == u"ジャンル") {
    // A negative genre stands for none and reads empty.
    value = open && mp3.tags.genre >= 0 ? IntToText(mp3.tags.genre) : ustring();
  } else if (property == u"サンプルレート" || property == u"レート") {
    value = IntToText(mp3.format.sampleRate);
  } else if (property == u"ビットレート") {
    value = IntToText(mp3.format.bitRate);
  } else if (property == u"再生速度") {
    value = NumberToText(mp3.speed);
  } else if (property == u"ピッチ") {
    // The pitch always reads 100, because writing it is refused.
    value = u"100";
  } else if (property == u"スピーカ") {
    // Any channel count other than 2 reads モノラル.
    value = mp3.format.channels == 2 ? u"ステレオ" : u"モノラル";
  } else if (property == u"ボリューム左") {
    value = NumberToText(mp3.volumeLeft);
  } else if (property == u"ボリューム右") {
    value = NumberToText(mp3.volumeRight);
  } else {
    ReportUnknown(property);
  }
}

void SetFailed() {
  ShowCatalogueError(ErrorId::Mp3SettingFailed, kIconWarning);
}

// The member pointer lets one routine write any text tag. A copy is written to the file first, and
// mp3.tags changes only after the write succeeds, so a failed write leaves the read values
// matching the file.
void WriteTag(std::string platform::AudioTags::*field, const ustring& value) {
  Mp3State& mp3 = Mp3();
  if (!mp3.medium) return SetFailed();
  platform::AudioTags changed = mp3.tags;
  changed.*field = ToUtf8(value);
  std::string failure, error;
  platform::MediaLibrary* library = platform::Media(failure);
  if (!library || !library->WriteTags(mp3.path, changed, error)) return SetFailed();
  mp3.tags = changed;
}

void WriteMp3(ustring_view property, const ustring& value) {
  Mp3State& mp3 = Mp3();
  // A value that is no number counts as 0 for every numeric property.
  const double number = ParseNumber(value).value_or(0);
  if (property == u"ファイル名") {
    // Setting the file name stops whatever medium is open and opens the new MP3 without playing
    // it.
    OpenMp3(value);
    return;
  }
  if (property == u"タイトル") return WriteTag(&platform::AudioTags::title, value);
  if (property == u"アーティスト") return WriteTag(&platform::AudioTags::artist, value);
  if (property == u"アルバム") return WriteTag(&platform::AudioTags::album, value);
  if (property == u"コメント") return WriteTag(&platform::AudioTags::comment, value);
  if (property == u"リリース年") {
    // The year is the truncated number cut to at most five characters: 1999.7 is written as
    // "1999".
    return WriteTag(&platform::AudioTags::year, NumberToText(std::trunc(number)).substr(0, 5));
  }
  if (property == u"ジャンル") {
    // The genre must lie in 0 to 255, and a NaN fails this range test too. It is then committed
    // like WriteTag: the file first, the state after.
    if (!mp3.medium || !(number >= 0 && number < 256)) return SetFailed();
    platform::AudioTags changed = mp3.tags;
    changed.genre = static_cast<int>(number);
    std::string failure, error;
    platform::MediaLibrary* library = platform::Media(failure);
    if (!library || !library->WriteTags(mp3.path, changed, error)) return SetFailed();
    mp3.tags = changed;
    return;
  }
  const bool volume =
      property == u"ボリューム" || property == u"ボリューム左" || property == u"ボリューム右";
  if (volume) {
    // ボリューム sets both sides, while the left and right forms set one. Levels are held to 0 to 100
    // and scaled to 0 to 1 for the medium.
    const double level = std::clamp(number, 0.0, 100.0);
    if (property != u"ボリューム右") mp3.volumeLeft = level;
    if (property != u"ボリューム左") mp3.volumeRight = level;
    if (mp3.medium) mp3.medium->SetVolume(mp3.volumeLeft / 100, mp3.volumeRight / 100);
    return;
  }
  if (property == u"位置") {
    if (!mp3.medium) return;
    // Seconds become milliseconds, with negatives held at 0. While the medium plays it is
    // restarted from the new point; otherwise the position is only moved, so a paused or stopped
    // MP3 stays so.
    const bool playing = mp3.medium->Mode() == platform::MediumMode::kPlaying;
    std::string error;
    if (playing) {
      mp3.medium->Play(static_cast<int64_t>(std::max(0.0, number) * 1000), -1, error);
    } else {
      mp3.medium->Seek(static_cast<int64_t>(std::max(0.0, number) * 1000));
    }
    return;
  }
  if (property == u"再生速度") {
    // The speed is in percent, so 100 is rate 1.0. Zero, a negative, NaN or a rate the medium
    // refuses fails and keeps the old speed.
    if (!mp3.medium || !(number > 0) || !mp3.medium->SetRate(number / 100)) return SetFailed();
    mp3.speed = number;
    return;
  }
  // The decoder's output rate and the pitch apart from the speed cannot be changed here.
  if (property == u"レート" || property == u"ピッチ" || property == u"モード") return SetFailed();
  ReportUnknown(property);
}

void WriteTimed(ustring_view property, const ustring& value, int unitMs, bool midi) {
  // For MIDI and movies only the position can be written. MIDI 12.5 becomes "play wgtmedia from
  // 1250"; the movie's stop waits for completion, the MIDI stop does not.
  if (property != u"位置") return ReportUnknown(property);
  const double number = ParseNumber(value).value_or(0);
  SendMciWithAnswer(midi ? u"stop wgtmedia" : u"stop wgtmedia wait");
  SendMciWithAnswer(u"play wgtmedia from " + NumberToText(std::trunc(number * unitMs)));
}

void WriteCd(ustring_view property, const ustring& rawValue, const ustring& value) {
  if (property == u"現在時間") {
    const ustring position = SendMciWithAnswer(u"status cdaudio position");
    // The raw value keeps its colons: with the position "03:01:10:05" and the value "02:30:00",
    // this plays from "03:02:30:00" in the current track.
    SendMciWithAnswer(u"play cdaudio from " + Mid(position, 1, 3) + rawValue);
  } else if (property == u"現在トラック") {
    // The track is rounded half to even, so 2.5 plays track 2 and 3.5 plays track 4.
    const double track = RoundHalfEven(ParseNumber(value).value_or(0));
    SendMciWithAnswer(u"play cdaudio from " + NumberToText(track) + u":00:00:00");
  } else {
    ReportUnknown(property);
  }
}

}  // namespace

// This returns true for any media word, even when メディア finds nothing open; the value is then left
// empty.
bool ReadMediaProperty(ustring_view path, ustring& value) {
  Word written;
  ustring_view property;
  if (!Split(path, written, property)) return false;
  value.clear();
  const auto word = Resolve(written);
  if (!word) return true;
  switch (*word) {
    case Word::kCd:
      ReadCd(property, value);
      break;
    case Word::kMidi:
      ReadTimed(property, 100, true, value);
      break;
    case Word::kVideo:
      ReadTimed(property, 1000, false, value);
      break;
    case Word::kMp3:
      ReadMp3(property, value);
      break;
    case Word::kMedia:
      break;
  }
  return true;
}

bool WriteMediaProperty(ustring_view path, const ustring& rawValue) {
  Word written;
  ustring_view property;
  if (!Split(path, written, property)) return false;
  const auto word = Resolve(written);
  // This returns before evaluating, so with nothing open the raw value is never evaluated.
  if (!word) return true;
  switch (*word) {
    case Word::kCd:
      // A position is written as the CD counts it ("02:30:00"), not as an expression.
      WriteCd(property, rawValue, property == u"現在時間" ? ustring() : EvaluateCopy(rawValue));
      break;
    case Word::kMidi:
      WriteTimed(property, EvaluateCopy(rawValue), 100, true);
      break;
    case Word::kVideo:
      WriteTimed(property, EvaluateCopy(rawValue), 1000, false);
      break;
    case Word::kMp3:
      WriteMp3(property, EvaluateCopy(rawValue));
      break;
    case Word::kMedia:
      break;
  }
  return true;
}

}  // namespace wagora::media
