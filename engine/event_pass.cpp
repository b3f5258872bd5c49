// The pending-event pass and the waits built on it.
#include "engine/event_pass.h"

#include "engine/wgt.h"
#include "platform/os.h"

namespace wagora {

namespace {

EventSourceHooks sources[kEventSourceCount];

}  // namespace

void SetEventSource(EventSource source, EventSourceHooks hooks) {
  sources[static_cast<size_t>(source)] = hooks;
}

namespace event_pass_detail {

void PassWithSources(PassKind kind, platform::WindowSystem& windows) {
  const Wgt& engine = Engine();
  windows.PumpEvents();
  for (int i = 0; i < kEventSourceCount; ++i) {
    if (engine.StopRequested) return;
    if ((kSourceRunsIn[i] & KindBit(kind)) && sources[i].deliver) sources[i].deliver();
  }
}

}  // namespace event_pass_detail

void PendingEventPass(PassKind kind) {
  PendingEventPass(kind, Engine().Ui());
}

bool EventsCanArrive() {
  if (Engine().Ui().CanDeliverEvents()) return true;
  for (const EventSourceHooks& source : sources) {
    if (source.canDeliver && source.canDeliver()) return true;
  }
  return false;
}

namespace {

bool AnySourceDue(PassKind kind) {
  for (int i = 0; i < kEventSourceCount; ++i) {
    if ((event_pass_detail::kSourceRunsIn[i] & event_pass_detail::KindBit(kind)) &&
        sources[i].due && sources[i].due()) {
      return true;
    }
  }
  return false;
}

}  // namespace

void WaitUntil(PassKind kind, int intervalMs, const std::function<bool()>& over) {
  const Wgt& engine = Engine();
  while (!engine.StopRequested && !over()) {
    PendingEventPass(kind);
    if (engine.StopRequested || over()) break;
    // Only 待機 takes scripted events back to back; the timed waits keep their pace, so that what
    // they let in stays what their time allows.
    if (!(kind == PassKind::kWait && AnySourceDue(kind))) platform::SleepMs(intervalMs);
  }
}

}  // namespace wagora
