// Timers made by scripts (タイマー1を作れ): each ticks its procedure タイマー1が時間になった with
// its window as the event's object, and has the properties 時間 (or 間隔) and 有効 alone.
#pragma once

#include "gui/registry.h"

namespace wagora::gui {

// Whether a name made by 作れ is a timer's: it begins with タイマー.
bool IsTimerWord(ustring_view name);
// Makes the timer (enabled, with no interval yet) or returns the one of that name.
ObjectRef CreateTimer(ustring_view name, ustring_view alias);
// The timer of a name, or none; cheap while the script has no timer.
ObjectRef FindTimer(ustring_view name);
void DeleteTimer(const ObjectRef& timer);
bool TimerExists(platform::TimerId timer);

// Property reads and writes of timers: false when `path` names no timer, so that the caller
// goes on with windows and controls.
bool ReadTimerProperty(ustring_view path, ustring& value);
bool WriteTimerProperty(ustring_view path, const ustring& rawValue);

// The tick of a platform timer: runs its procedure.
void TimerTicked(platform::TimerId timer);
// Whether a timer of the script is on and can still tick.
bool AnyTimerOn();

}  // namespace wagora::gui
