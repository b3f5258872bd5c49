// The pending-event pass and the waits built on it.
#include "engine/event_pass.h"

#include "engine/wgt.h"
#include "platform/os.h"

namespace wagora {

namespace {

constexpr uint8_t KindBit(PassKind kind) {
  return static_cast<uint8_t>(1u << static_cast<unsigned>(kind));
}

constexpr uint8_t kEveryPass = KindBit(PassKind::kBusy) | KindBit(PassKind::kPause) |
                               KindBit(PassKind::kTimedWait) | KindBit(PassKind::kWait);

// The kinds of pass that run each source, indexed by EventSource (the rule of the header).
constexpr uint8_t kSourceRunsIn[kEventSourceCount] = {
    kEveryPass,                                                // timers
    KindBit(PassKind::kPause) | KindBit(PassKind::kWait),      // the channel
    KindBit(PassKind::kTimedWait) | KindBit(PassKind::kWait),  // scripted events
};

EventSourceHooks sources[kEventSourceCount];

}  // namespace

void SetEventSource(EventSource source, EventSourceHooks hooks) {
  sources[static_cast<size_t>(source)] = hooks;
}

bool PendingEventPass(PassKind kind) {
  Wgt& engine = Engine();
  engine.Ui().PumpEvents();
  const uint8_t bit = KindBit(kind);
  for (int i = 0; i < kEventSourceCount; ++i) {
    if (engine.StopRequested) return false;
    if ((kSourceRunsIn[i] & bit) && sources[i].deliver) sources[i].deliver();
  }
  return !engine.StopRequested;
}

bool EventsCanArrive() {
  if (Engine().Ui().CanDeliverEvents()) return true;
  for (const EventSourceHooks& source : sources) {
    if (source.canDeliver && source.canDeliver()) return true;
  }
  return false;
}

void WaitUntil(PassKind kind, int intervalMs, const std::function<bool()>& over) {
  const Wgt& engine = Engine();
  while (!engine.StopRequested && !over()) {
    if (!PendingEventPass(kind) || over()) break;
    platform::SleepMs(intervalMs);
  }
}

}  // namespace wagora
