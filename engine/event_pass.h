// The pending-event pass and the waits built on it: the one place where a run gives time to what
// happens outside the statement it is running.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window_system.h"

namespace wagora {

// A run has no message loop of its own: events reach the script only through pending-event
// passes, and every statement that lets them in calls PendingEventPass or WaitUntil below.
//
// When a pass runs, and which kind of pass it is:
//   kBusy       every turn of an endless or limit loop; now and then during long work (packing
//               and unpacking archives, Base64 decoding, HTTP transfers); around the keys that
//               入力 sends; once before a run's first statement.
//   kPause      休憩, once.
//   kTimedWait  every turn of 待て.
//   kWait       every turn of 待機 and of 起動して待.
//
// What a pass does, in this order. A stop request (終了, Cancel in an error box) left by any
// step ends the pass there, so nothing of the script runs after it asked to end.
//   1. Window events: the window system delivers what it has queued, and the procedures of
//      window events run nested inside it. Timers are kept by the window system (in both
//      backends) and tick here, so they fire in every kind of pass, as a toolkit's timers do.
//   2. The inter-program channel: a message that arrived is taken and its procedure called.
//      Only in kPause and kWait passes: 待て and the loops never poll the channel.
//   3. Scripted events (the events file): at most one event, whose procedures run to their end.
//      Only in kTimedWait and kWait passes: scripted events are delivered only while the script
//      waits, never during the other passes, so a script's set-up always completes before the
//      first of them and an event never arrives in the middle of a loop or of long work.
// Steps 2 and 3 are event sources that host/ installs at start-up, as it knows the families that
// keep them (the engine names none); a source not installed is skipped. A further source takes
// its place in EventSource and in the table of kinds below.
enum class PassKind : uint8_t { kBusy, kPause, kTimedWait, kWait };
inline constexpr int kPassKindCount = 4;

// The event sources of steps 2 and 3, in the order a pass runs them.
enum class EventSource : uint8_t { kChannel, kScriptedEvents };
inline constexpr int kEventSourceCount = 2;

struct EventSourceHooks {
  // Delivers what is due from the source.
  void (*deliver)() = nullptr;
  // Whether anything can still come from the source (the channel enabled, scripted events
  // left); 待機 stops waiting when nothing can come from anywhere.
  bool (*canDeliver)() = nullptr;
  // Whether the source's next pass will deliver something at once (scripted events left): a wait
  // then runs that pass straight away instead of sleeping first, so that an events file plays
  // at the speed of its procedures.
  bool (*due)() = nullptr;
};

// Installs a source; empty hooks remove it.
void SetEventSource(EventSource source, EventSourceHooks hooks);

namespace event_pass_detail {

constexpr uint8_t KindBit(PassKind kind) {
  return static_cast<uint8_t>(1u << static_cast<unsigned>(kind));
}

// The kinds of pass that run each source, indexed by EventSource: the rule above.
inline constexpr uint8_t kSourceRunsIn[kEventSourceCount] = {
    KindBit(PassKind::kPause) | KindBit(PassKind::kWait),      // the channel
    KindBit(PassKind::kTimedWait) | KindBit(PassKind::kWait),  // scripted events
};

constexpr bool RunsSources(PassKind kind) {
  for (const uint8_t kinds : kSourceRunsIn) {
    if (kinds & KindBit(kind)) return true;
  }
  return false;
}

void PassWithSources(PassKind kind, platform::WindowSystem& windows);

}  // namespace event_pass_detail

// Runs one pass of the given kind with the run's window system; the caller looks at the stop
// request afterwards. It is inline because a loop runs one at every turn: a pass that runs no
// source is the window events' own call and nothing more.
inline void PendingEventPass(PassKind kind, platform::WindowSystem& windows) {
  if (event_pass_detail::RunsSources(kind)) {
    event_pass_detail::PassWithSources(kind, windows);
  } else {
    windows.PumpEvents();
  }
}

// The same, for a caller that does not hold the engine.
void PendingEventPass(PassKind kind);

// Whether a kWait pass could still deliver anything: a window or a timer can still raise events,
// or an installed source can still deliver.
bool EventsCanArrive();

// Waits with passes of the given kind: the wait ends as soon as a stop is requested or `over`
// answers true. `over` is asked before the first pass and after every pass; each pass that does
// not end the wait is followed by a sleep of `intervalMs`.
void WaitUntil(PassKind kind, int intervalMs, const std::function<bool()>& over);

}  // namespace wagora
