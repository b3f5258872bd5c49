// The pending-event pass and the waits built on it: the one place where a run gives time to what
// happens outside the statement it is running.
#pragma once

#include <cstdint>
#include <functional>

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
//      window events run nested inside it. Every kind of pass.
//   2. Timers that the window system does not keep itself. Every kind of pass, because the
//      timers it keeps are window events and fire in step 1 of every pass.
//   3. The inter-program channel: a message that arrived is taken and its procedure called.
//      Only in kPause and kWait passes: 待て and the loops never poll the channel.
//   4. Scripted events (the events file): at most one event, whose procedures run to their end.
//      Only in kTimedWait and kWait passes: scripted events are delivered only while the script
//      waits, never during the other passes, so a script's set-up always completes before the
//      first of them and an event never arrives in the middle of a loop or of long work.
// Steps 2 to 4 are event sources installed at start-up by host/, which knows the families that
// keep them (the engine names none); a source not installed is skipped.
enum class PassKind : uint8_t { kBusy, kPause, kTimedWait, kWait };

// The event sources of steps 2 to 4, in the order a pass runs them.
enum class EventSource : uint8_t { kTimers, kChannel, kScriptedEvents };
inline constexpr int kEventSourceCount = 3;

struct EventSourceHooks {
  // Delivers what is due from the source.
  void (*deliver)() = nullptr;
  // Whether anything can still come from the source (a timer on, the channel enabled, scripted
  // events left); 待機 stops waiting when nothing can come from anywhere.
  bool (*canDeliver)() = nullptr;
};

// Installs a source; empty hooks remove it.
void SetEventSource(EventSource source, EventSourceHooks hooks);

// Runs one pass of the given kind. False when a stop is requested.
bool PendingEventPass(PassKind kind);

// Whether a kWait pass could still deliver anything: a window can still raise events or an
// installed source can still deliver.
bool EventsCanArrive();

// Waits with passes of the given kind: the wait ends as soon as a stop is requested or `over`
// answers true. `over` is asked before the first pass and after every pass; each pass that does
// not end the wait is followed by a sleep of `intervalMs`.
void WaitUntil(PassKind kind, int intervalMs, const std::function<bool()>& over);

}  // namespace wagora
