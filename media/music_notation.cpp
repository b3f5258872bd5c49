// The note language of 演奏 read into timed MIDI messages. The melody is laid out in time here,
// once, so that it plays from a schedule and can be written to a file exactly as it would sound.
#include "media/music_notation.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "values/tables.h"

namespace wagora::media {

namespace {

using platform::MidiMessage;

struct NoteName {
  ustring_view name;
  int value;
};
constexpr NoteName kNoteNames[] = {
    {u"ド", 0}, {u"レ", 2}, {u"ミ", 4}, {u"ファ", 5}, {u"ソ", 7}, {u"ラ", 9}, {u"シ", 11},
};

int NoteValue(ustring_view name) {
  for (const NoteName& note : kNoteNames) {
    if (note.name == name) return note.value;
  }
  return -1;
}

// Full-width digits and periods as their ASCII forms, for lengths and numbers typed in either.
ustring HalfWidth(ustring_view text) {
  ustring out(text);
  for (char16_t& c : out) {
    if (c >= u'０' && c <= u'９') c = static_cast<char16_t>(u'0' + (c - u'０'));
    if (c == u'．') c = u'.';
  }
  return out;
}

// A whole number written with digits only (either width); nothing for anything else.
std::optional<int> ReadCount(ustring_view text) {
  const ustring half = HalfWidth(text);
  if (half.empty() || half.size() > 9) return std::nullopt;
  int value = 0;
  for (const char16_t c : half) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

std::vector<ustring> SplitAtBlanks(ustring_view text) {
  std::vector<ustring> tokens;
  size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t')) ++start;
    size_t end = start;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\t') ++end;
    if (end > start) tokens.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return tokens;
}

// A message with the place it takes among the messages of the same moment: the end of a note that
// sounded before comes first, so that a voice repeating a note strikes it again.
struct Placed {
  MidiMessage message;
  bool endsEarlierNote = false;
};

// One part of the melody: its tokens and the state its tokens change.
struct Voice {
  std::vector<ustring> tokens;
  int index = 0;  // the voice's number, 0 to 5
  int channel = 0;
  int velocity = 127;
  int base = 60;
  int defaultLength = 4;
};

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// Lays one voice out in time. A voice stops where `limit` falls: the melody is over when its
// leading voice (the one with the most tokens) has sounded its last token. Tokens due at that
// very moment are still read (a voice setting takes effect, a bad token is reported), but they
// sound nothing.
class VoiceReader {
 public:
  VoiceReader(Voice& voice, double beatMs, double limit, std::vector<Placed>& out,
              std::vector<NotationError>& errors)
      : voice_(voice), beatMs_(beatMs), limit_(limit), out_(out), errors_(errors) {}

  // Reads every token; answers when the voice's last sound ends.
  double Read() {
    const std::vector<ustring>& tokens = voice_.tokens;
    size_t i = 0;
    while (i < tokens.size() && now_ <= limit_) {
      const ustring& token = tokens[i];
      if (StartsWith(token, u"（")) {
        i = Chord(i);
      } else if (StartsWith(token, u"｛")) {
        i = Group(i);
      } else {
        Token(token, std::nullopt);
        ++i;
      }
    }
    return std::min(now_, limit_);
  }

 private:
  void Error(NotationProblem problem, ustring_view token) {
    errors_.push_back({problem, ustring(token)});
  }

  void Send(double ms, uint8_t status, int data1, int data2, bool endsEarlierNote = false) {
    out_.push_back(
        {{ms, status, static_cast<uint8_t>(data1), static_cast<uint8_t>(data2)}, endsEarlierNote});
  }

  // The length of a note in milliseconds: a text with "＾" adds up its parts; a number sets the
  // voice's default length (1 whole, 2 half, 4 quarter ... 32; others last nothing) and a "."
  // makes it half as long again; an empty text is the default length.
  std::optional<double> Length(ustring_view text) {
    if (text.find(u'＾') != ustring_view::npos) {
      double sum = 0;
      size_t start = 0;
      while (true) {
        const size_t mark = text.find(u'＾', start);
        const auto part =
            Length(text.substr(start, mark == ustring_view::npos ? mark : mark - start));
        if (!part) return std::nullopt;
        sum += *part;
        if (mark == ustring_view::npos) return sum;
        start = mark + 1;
      }
    }
    bool dotted = false;
    if (!text.empty()) {
      ustring digits = HalfWidth(text);
      if (digits.back() == u'.') {
        dotted = true;
        digits.pop_back();
      }
      const auto number = ReadCount(digits);
      if (!number) return std::nullopt;
      voice_.defaultLength = *number;
    }
    double quarters = 0;
    switch (voice_.defaultLength) {
      case 1:
        quarters = 4;
        break;
      case 2:
        quarters = 2;
        break;
      case 4:
        quarters = 1;
        break;
      case 8:
        quarters = 0.5;
        break;
      case 16:
        quarters = 0.25;
        break;
      case 32:
        quarters = 0.125;
        break;
      default:
        quarters = 0;
        break;
    }
    return beatMs_ * quarters * (dotted ? 1.5 : 1);
  }

  // A note token's key number and the length text after its name and its ＃ and ｂ.
  std::optional<int> Note(ustring_view token, ustring& lengthText) {
    int value = token.size() >= 2 ? NoteValue(token.substr(0, 2)) : -1;
    size_t used = 2;
    if (value < 0 && !token.empty()) {
      value = NoteValue(token.substr(0, 1));
      used = 1;
    }
    if (value < 0) return std::nullopt;
    int shift = 0;
    lengthText.clear();
    for (const char16_t c : token.substr(used)) {
      if (c == u'＃') {
        ++shift;
      } else if (c == u'ｂ') {
        --shift;
      } else {
        lengthText += c;
      }
    }
    const int key = value + voice_.base + shift;
    if (key < 0 || key > 127) return std::nullopt;
    return key;
  }

  // Starts a note now; it ends after `length`, or where the melody ends.
  void Sound(int key, double length) {
    if (now_ >= limit_) return;
    Send(now_, static_cast<uint8_t>(0x90 + voice_.channel), key, voice_.velocity);
    Send(std::min(now_ + length, limit_), static_cast<uint8_t>(0x80 + voice_.channel), key,
         voice_.velocity, length > 0);
  }

  // One token that is no chord or group. Inside a group every sound lasts `fixed`.
  void Token(ustring_view token, std::optional<double> fixed) {
    const ustring_view rest = token.substr(1);
    if (token.front() == u'＠') {
      const auto channel = ReadCount(rest);
      if (!channel || *channel > 15) return Error(NotationProblem::kWrongScale, token);
      voice_.channel = *channel;
    } else if (token.front() == u'＃') {
      const auto program = ReadCount(rest);
      if (!program || *program > 127) return Error(NotationProblem::kWrongScale, token);
      // The change goes to the channel the voice plays on, which ＠ may have moved.
      Send(now_, static_cast<uint8_t>(0xC0 + voice_.channel), *program, 0);
    } else if (token == u"上" || token == u"下") {
      voice_.base += token == u"上" ? 12 : -12;
    } else if (StartsWith(token, u"音量")) {
      const auto velocity = ReadCount(token.substr(2));
      if (!velocity) return Error(NotationProblem::kWrongScale, token);
      voice_.velocity = std::min(*velocity, 127);
    } else if (StartsWith(token, u"休み")) {
      const auto length = fixed ? fixed : Length(token.substr(2));
      if (!length) return Error(NotationProblem::kWrongScale, token);
      now_ += *length;
    } else {
      ustring lengthText;
      const auto key = Note(token, lengthText);
      const auto length = fixed ? fixed : key ? Length(lengthText) : std::nullopt;
      if (!key || !length) return Error(NotationProblem::kWrongScale, token);
      Sound(*key, *length);
      now_ += *length;
    }
  }

  // The tokens from `first` to the one that holds `close`, with the opening mark, `close` and the
  // length after it taken off; the index of that token, or the size when it is missing.
  size_t Enclosed(size_t first, char16_t close, std::vector<ustring>& inner, ustring& lengthText) {
    const std::vector<ustring>& tokens = voice_.tokens;
    size_t last = first;
    while (last < tokens.size() && tokens[last].find(close) == ustring::npos) ++last;
    if (last == tokens.size()) return last;
    for (size_t k = first; k <= last; ++k) {
      ustring token = tokens[k];
      if (k == first) token.erase(0, 1);
      if (k == last) {
        const size_t at = token.find(close);
        lengthText = token.substr(at + 1);
        token.erase(at);
      }
      if (!token.empty()) inner.push_back(token);
    }
    return last;
  }

  // "（ド ミ ソ）2": the notes start together and end together.
  size_t Chord(size_t first) {
    std::vector<ustring> inner;
    ustring lengthText;
    const size_t last = Enclosed(first, u'）', inner, lengthText);
    if (last == voice_.tokens.size()) {
      Error(NotationProblem::kMissingParenthesis, voice_.tokens[first]);
      return first + 1;
    }
    const auto length = Length(lengthText);
    if (!length) {
      Error(NotationProblem::kWrongScale, voice_.tokens[last]);
      return last + 1;
    }
    for (const ustring& token : inner) {
      ustring ignored;
      if (const auto key = Note(token, ignored)) {
        Sound(*key, *length);
      } else {
        Error(NotationProblem::kWrongScale, token);
      }
    }
    now_ += *length;
    return last + 1;
  }

  // "｛ド レ ミ｝4": the tokens share the length, one after the other.
  size_t Group(size_t first) {
    std::vector<ustring> inner;
    ustring lengthText;
    const size_t last = Enclosed(first, u'｝', inner, lengthText);
    if (last == voice_.tokens.size()) {
      Error(NotationProblem::kMissingBrace, voice_.tokens[first]);
      return first + 1;
    }
    const auto length = Length(lengthText);
    if (!length) {
      Error(NotationProblem::kWrongScale, voice_.tokens[last]);
      return last + 1;
    }
    const double each = inner.empty() ? 0 : *length / static_cast<double>(inner.size());
    for (const ustring& token : inner) {
      if (now_ > limit_) break;
      Token(token, each);
    }
    return last + 1;
  }

  Voice& voice_;
  double beatMs_;
  double limit_;
  std::vector<Placed>& out_;
  std::vector<NotationError>& errors_;
  double now_ = 0;
};

}  // namespace

Melody ReadMelody(ustring_view text, int tempo, int instrument) {
  Melody melody;
  ustring written = TrimAllBlanks(text);
  for (char16_t& c : written) {
    if (c == u'\u3000') c = u' ';
    if (c == u'^') c = u'＾';
  }
  if (written.empty()) return melody;

  std::vector<ustring> parts = SplitCells(written);
  if (parts.size() > kMelodyVoices) parts.resize(kMelodyVoices);
  const double beatMs = 60000.0 / (tempo > 0 ? tempo : 120);
  const int program = std::clamp(instrument, 0, 127);

  std::vector<Voice> voices(parts.size());
  std::vector<Placed> placed;
  size_t leading = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    Voice& voice = voices[i];
    voice.index = voice.channel = static_cast<int>(i);
    voice.tokens = SplitAtBlanks(parts[i]);
    if (voice.tokens.size() > voices[leading].tokens.size()) leading = i;
    placed.push_back({{0, static_cast<uint8_t>(0xC0 + i), static_cast<uint8_t>(program), 0}});
  }

  std::vector<std::vector<NotationError>> errors(voices.size());
  const double end = VoiceReader(voices[leading], beatMs, kNoLimit, placed, errors[leading]).Read();
  for (size_t i = 0; i < voices.size(); ++i) {
    if (i != leading) VoiceReader(voices[i], beatMs, end, placed, errors[i]).Read();
  }
  for (const auto& list : errors) {
    melody.errors.insert(melody.errors.end(), list.begin(), list.end());
  }

  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    if (a.message.ms != b.message.ms) return a.message.ms < b.message.ms;
    return a.endsEarlierNote && !b.endsEarlierNote;
  });
  melody.messages.reserve(placed.size());
  for (const Placed& p : placed) melody.messages.push_back(p.message);
  melody.ms = end;
  return melody;
}

}  // namespace wagora::media
