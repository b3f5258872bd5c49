// The player's thread: it sleeps until the next message is due, sends what is due, and marks the
// end of the piece.
#include "platform/midi_player.h"

#include <algorithm>

#include "platform/midi_synth.h"

namespace wagora::platform {

// quit_ is set under the lock before the notify, so Run sees it when it wakes; the join waits
// until Run has returned.
MidiPlayer::~MidiPlayer() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// The caller holds mutex_. While playing, the position is the time since origin_, capped at
// length_: started 3000 ms ago on a 2500 ms piece, it reads 2500.
double MidiPlayer::PositionLocked() const {
  if (!playing_) return heldAt_;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - origin_).count();
  return std::min(ms, length_);
}

void MidiPlayer::Load(std::vector<MidiMessage> messages, double ms) {
  Stop();
  std::lock_guard lock(mutex_);
  messages_ = std::move(messages);
  // The length is at least the last message's time: `ms` 1000 with a last message at 1200 gives
  // 1200.
  length_ = std::max(ms, messages_.empty() ? 0.0 : messages_.back().ms);
  next_ = 0;
  heldAt_ = 0;
  ended_ = false;
}

bool MidiPlayer::Play(std::string& failure) {
  // Opening the output comes first, so a failure leaves the player's state as it was.
  if (!OpenMidiOutput(failure)) return false;
  {
    std::lock_guard lock(mutex_);
    if (playing_) return true;
    // A piece that played to its end starts again from 0, instead of ending again at once.
    if (ended_) {
      heldAt_ = 0;
      next_ = 0;
      ended_ = false;
    }
    // origin_ is set back by the held position so the clock goes on from it: held at 1500 ms,
    // origin_ is now minus 1500 ms.
    origin_ = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double, std::milli>(heldAt_));
    playing_ = true;
    // The thread is started by the first Play only; later calls just wake it.
    if (!thread_.joinable()) thread_ = std::thread(&MidiPlayer::Run, this);
  }
  wake_.notify_all();
  return true;
}

void MidiPlayer::Pause() {
  {
    std::lock_guard lock(mutex_);
    if (!playing_) return;
    heldAt_ = PositionLocked();
    playing_ = false;
  }
  wake_.notify_all();
  SilenceMidiOutput();
}

void MidiPlayer::Stop() {
  {
    std::lock_guard lock(mutex_);
    playing_ = false;
    ended_ = false;
    heldAt_ = 0;
    next_ = 0;
  }
  wake_.notify_all();
  SilenceMidiOutput();
}

// The caller holds the lock. Only controllers, program changes and pitch bends are sent again, so
// no note starts partway through.
void MidiPlayer::SendSettingsBefore(double ms) {
  for (const MidiMessage& message : messages_) {
    if (message.ms >= ms) break;
    const uint8_t kind = message.status & 0xF0;
    if (kind == 0xB0 || kind == 0xC0 || kind == 0xE0) SendMidi(message);
  }
}

void MidiPlayer::Seek(double ms) {
  SilenceMidiOutput();
  {
    std::lock_guard lock(mutex_);
    const double to = std::clamp(ms, 0.0, length_);
    // lower_bound finds the first message at or after `to`, so with messages at 400 and 500 a seek
    // to 500 sends the 500 one next.
    next_ = static_cast<size_t>(
        std::lower_bound(messages_.begin(), messages_.end(), to,
                         [](const MidiMessage& m, double at) { return m.ms < at; }) -
        messages_.begin());
    SendSettingsBefore(to);
    heldAt_ = to;
    ended_ = false;
    if (playing_) {
      origin_ = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double, std::milli>(to));
    }
  }
  wake_.notify_all();
}

double MidiPlayer::PositionMs() const {
  std::lock_guard lock(mutex_);
  return PositionLocked();
}

double MidiPlayer::LengthMs() const {
  std::lock_guard lock(mutex_);
  return length_;
}

bool MidiPlayer::Playing() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

bool MidiPlayer::Ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

void MidiPlayer::Run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (!playing_) {
      wake_.wait(lock);
      continue;
    }
    const double now = PositionLocked();
    // Messages are sent with the lock held, so that a pause or a stop never lets one through
    // after the notes were silenced.
    while (next_ < messages_.size() && messages_[next_].ms <= now) SendMidi(messages_[next_++]);
    // The piece ends only once every message is sent and the clock has reached length_, so silence
    // after the last message still plays.
    if (next_ == messages_.size() && now >= length_) {
      playing_ = false;
      ended_ = true;
      heldAt_ = length_;
      continue;
    }
    // Sleeps until the next message is due or the piece ends; any notify wakes it early and the
    // loop works out the position again.
    const double due = next_ < messages_.size() ? std::min(messages_[next_].ms, length_) : length_;
    wake_.wait_until(lock, origin_ + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double, std::milli>(due)));
  }
}

}  // namespace wagora::platform
