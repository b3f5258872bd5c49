// Standard MIDI Files read and written. Reading is lenient where players are (a track that ends
// early stops there) but refuses bytes that are no MIDI file at all.
#include "media/midi_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "encoding/cp932.h"

namespace wagora::media {

namespace {

using platform::MidiMessage;

uint32_t BigEndian(std::string_view bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// A variable-length quantity: seven bits a byte, at most four bytes. False past the end.
bool ReadQuantity(std::string_view data, size_t& at, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= data.size()) return false;
    const uint8_t byte = static_cast<uint8_t>(data[at++]);
    value = (value << 7) | (byte & 0x7F);
    if (!(byte & 0x80)) return true;
  }
  return false;
}

void WriteQuantity(std::string& out, uint32_t value) {
  char bytes[5];
  int count = 0;
  bytes[count++] = static_cast<char>(value & 0x7F);
  while (value >>= 7) bytes[count++] = static_cast<char>((value & 0x7F) | 0x80);
  while (count > 0) out += bytes[--count];
}

void WriteBigEndian(std::string& out, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One event of a track at its tick: a channel message, or a tempo change (microseconds a quarter
// note in `tempo`).
struct TrackEvent {
  uint64_t tick = 0;
  uint32_t tempo = 0;  // 0 for a channel message
  MidiMessage message;
};

// Reads one track's events into `events` and answers the tick where the track ends.
uint64_t ReadTrack(std::string_view data, std::vector<TrackEvent>& events) {
  size_t at = 0;
  uint64_t tick = 0;
  uint8_t running = 0;
  while (at < data.size()) {
    uint32_t delta = 0;
    if (!ReadQuantity(data, at, delta) || at >= data.size()) break;
    tick += delta;
    uint8_t status = static_cast<uint8_t>(data[at]);
    if (status == 0xFF || status == 0xF0 || status == 0xF7) {
      ++at;
      uint8_t type = 0;
      if (status == 0xFF) {
        if (at >= data.size()) break;
        type = static_cast<uint8_t>(data[at++]);
      }
      uint32_t length = 0;
      if (!ReadQuantity(data, at, length) || length > data.size() - at) break;
      if (status == 0xFF && type == 0x51 && length == 3) {
        const uint32_t tempo = BigEndian(data, at, 3);
        if (tempo > 0) events.push_back({tick, tempo, {}});
      }
      at += length;
      running = 0;
      if (status == 0xFF && type == 0x2F) break;  // the end of the track
      continue;
    }
    if (status & 0x80) {
      ++at;
      if (status >= 0xF0) break;  // a system message has no place in a file
      running = status;
    } else if (running == 0) {
      break;  // data with no status before it: the rest of the track cannot be read
    } else {
      status = running;
    }
    const int count = platform::MidiDataBytes(status);
    if (data.size() - at < static_cast<size_t>(count)) break;
    MidiMessage message{0, status, static_cast<uint8_t>(data[at] & 0x7F), 0};
    if (count == 2) message.data2 = static_cast<uint8_t>(data[at + 1] & 0x7F);
    at += count;
    events.push_back({tick, 0, message});
  }
  return tick;
}

}  // namespace

bool ParseMidiFile(std::string_view bytes, MidiSong& song, ustring& failure) {
  song = {};
  if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd") {
    failure = u"MIDIファイルではありません。";
    return false;
  }
  const uint32_t headerLength = BigEndian(bytes, 4, 4);
  if (headerLength < 6 || headerLength > bytes.size() - 8) {
    failure = u"MIDIファイルの見出しが壊れています。";
    return false;
  }
  const uint16_t division = static_cast<uint16_t>(BigEndian(bytes, 12, 2));
  // Ticks a millisecond: by quarter notes and the tempo, or by SMPTE frames.
  double ticksPerQuarter = 0;
  double ticksPerMs = 0;
  if (division & 0x8000) {
    const int frames = -static_cast<int8_t>(division >> 8);
    const double fps = frames == 29 ? 29.97 : frames;
    ticksPerMs = fps * (division & 0xFF) / 1000.0;
  } else {
    ticksPerQuarter = division;
  }
  if (ticksPerQuarter <= 0 && ticksPerMs <= 0) {
    failure = u"MIDIファイルの時間の単位が正しくありません。";
    return false;
  }

  std::vector<TrackEvent> events;
  uint64_t lastTick = 0;
  int tracks = 0;
  size_t at = 8 + headerLength;
  while (bytes.size() - at >= 8) {
    const std::string_view id = bytes.substr(at, 4);
    const uint32_t length = BigEndian(bytes, at + 4, 4);
    at += 8;
    // A chunk longer than the file keeps what is there, as players do with a cut file.
    const std::string_view data = bytes.substr(at, std::min<size_t>(length, bytes.size() - at));
    if (id == "MTrk") {
      ++tracks;
      lastTick = std::max(lastTick, ReadTrack(data, events));
    }
    at += data.size();
  }
  if (tracks == 0) {
    failure = u"MIDIファイルにトラックがありません。";
    return false;
  }

  // The tracks merged in time; at the same tick the earlier track and event come first.
  std::stable_sort(events.begin(), events.end(),
                   [](const TrackEvent& a, const TrackEvent& b) { return a.tick < b.tick; });
  uint32_t tempo = 500000;  // 120 beats a minute until the file says otherwise
  uint64_t tick = 0;
  double ms = 0;
  const auto advance = [&](uint64_t to) {
    const double ticks = static_cast<double>(to - tick);
    ms += ticksPerMs > 0 ? ticks / ticksPerMs : ticks * tempo / ticksPerQuarter / 1000.0;
    tick = to;
  };
  for (const TrackEvent& event : events) {
    advance(event.tick);
    if (event.tempo != 0) {
      tempo = event.tempo;
    } else {
      MidiMessage message = event.message;
      message.ms = ms;
      song.messages.push_back(message);
    }
  }
  advance(lastTick);
  song.ms = ms;
  return true;
}

std::string WriteMidiFile(const std::vector<MidiMessage>& messages, double ms, int tempo) {
  constexpr int kDivision = 480;
  // A tempo event holds at most 2^24 - 1 microseconds a beat (about 3.6 beats a minute): a slower
  // tempo is written as a whole number of times faster, each beat counted as that many, so that
  // the notes stay on the ticks of their beats.
  const double beatMicros = 60000000.0 / (tempo > 0 ? tempo : 120);
  const double parts = std::ceil(beatMicros / 0xFFFFFF);
  const uint32_t microsPerBeat = static_cast<uint32_t>(std::lround(beatMicros / parts));
  const auto ticks = [&](double at) {
    return static_cast<uint64_t>(
        std::llround(std::max(0.0, at) * 1000.0 * kDivision / microsPerBeat));
  };
  std::string track;
  // A delta time holds 28 bits: a longer silence is bridged by empty text events.
  const auto writeDelta = [&track](uint64_t delta) {
    constexpr uint64_t kLongest = 0x0FFFFFFF;
    for (; delta > kLongest; delta -= kLongest) {
      WriteQuantity(track, kLongest);
      track += std::string("\xFF\x01\x00", 3);
    }
    WriteQuantity(track, static_cast<uint32_t>(delta));
  };
  writeDelta(0);
  track += "\xFF\x51\x03";
  WriteBigEndian(track, microsPerBeat, 3);
  uint64_t last = 0;
  for (const MidiMessage& message : messages) {
    const uint64_t tick = std::max(last, ticks(message.ms));
    writeDelta(tick - last);
    last = tick;
    track += static_cast<char>(message.status);
    track += static_cast<char>(message.data1 & 0x7F);
    if (platform::MidiDataBytes(message.status) == 2) {
      track += static_cast<char>(message.data2 & 0x7F);
    }
  }
  writeDelta(std::max(last, ticks(ms)) - last);
  track += std::string("\xFF\x2F\x00", 3);

  std::string file = "MThd";
  WriteBigEndian(file, 6, 4);
  WriteBigEndian(file, 0, 2);  // format 0: one track
  WriteBigEndian(file, 1, 2);
  WriteBigEndian(file, kDivision, 2);
  file += "MTrk";
  WriteBigEndian(file, static_cast<uint32_t>(track.size()), 4);
  return file + track;
}

ustring ReadMidiTitle(std::string_view bytes) {
  if (bytes.size() <= 20) return {};
  if (bytes.substr(0, 4) != "MThd") return u"MIDIファイルではありません";
  if (bytes.substr(14, 4) != "MTrk") return u"トラックが見つかりません";
  const std::string_view data =
      bytes.substr(22, std::min<size_t>(BigEndian(bytes, 18, 4), bytes.size() - 22));
  const size_t searched = std::min<size_t>(data.size(), 5000);
  for (size_t i = 0; i + 1 < searched; ++i) {
    if (static_cast<uint8_t>(data[i]) != 0xFF || (data[i + 1] != 0x03 && data[i + 1] != 0x01)) {
      continue;
    }
    size_t at = i + 2;
    uint32_t length = 0;
    if (!ReadQuantity(data, at, length) || length > data.size() - at) return {};
    return DecodeCp932(data.substr(at, length));
  }
  return {};
}

}  // namespace wagora::media
