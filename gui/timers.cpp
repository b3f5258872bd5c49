// Timers of scripts. The platform keeps each timer off while its tick runs, so a timer never
// interrupts its own procedure; a procedure that switches its timer off leaves it off.
#include "gui/timers.h"

#include <cmath>
#include <map>

#include "engine/api.h"
#include "gui/event_sink.h"

namespace wagora::gui {

namespace {

// Names starting with this word are timer names. The word also forms each tick's event name.
constexpr std::u16string_view kTimerWord = u"タイマー";
// The longest interval a script is advised to use, and the longest the timer takes.
constexpr double kIntervalAdvised = 60000;
// An interval above the advised 60000 is reported but still taken; an interval above 65535 is
// dropped.
constexpr double kIntervalLongest = 65535;

// These are the values last given to the platform timer, plus the window it was made in and the
// number from its name.
struct ScriptTimer {
  GuiWindow* window = nullptr;
  int number = 0;
  int interval = 0;
  // A new timer is enabled but has interval 0, which AnyTimerOn counts as off.
  bool enabled = true;
};

struct Timers {
  std::map<platform::TimerId, ScriptTimer> timers;
  // One name is added per timer when it is made. DeleteTimer removes every name that points to the
  // deleted id.
  std::unordered_map<ustring, platform::TimerId> names;  // by NameKey
};

Timers& State() {
  static Timers timers;
  return timers;
}

ustring KeyOf(ustring_view name) {
  const ustring trimmed = TrimAllBlanks(name);
  // A name beginning with タイマー is keyed by its canonical numbered form, so differently written
  // forms of the same numbered name share a key. Any other name is keyed by its trimmed text.
  return IsTimerWord(trimmed) ? NameKey(Canonical(kTimerWord, trimmed).canonical)
                              : NameKey(trimmed);
}

void Apply(platform::TimerId id, const ScriptTimer& timer) {
  // This is called after each change, so the platform timer always matches the stored values.
  Ui().Widgets().SetTimer(id, timer.interval, timer.enabled);
}

// The timer a property path names, made その; null when the path names none.
ScriptTimer* TimerOfPath(ustring_view path, ustring& objectName, ustring& word) {
  Timers& state = State();
  // With no timers there is nothing to find, and the path is left to other lookups.
  if (state.timers.empty()) return nullptr;
  const size_t hit = FindNextOutside(path, u"の", 1);
  // hit is the position just after the の. For タイマー1の時間 it is 6, giving タイマー1 and 時間. A hit of 1 or
  // less leaves no name before the の.
  if (hit <= 1) return nullptr;
  objectName = TrimAllBlanks(path.substr(0, hit - 1));
  word = TrimAllBlanks(path.substr(hit));
  ObjectRef found;
  // Only the first character is tested: a name starting with そ or こ reads the pronoun object.
  if (!objectName.empty() && (objectName[0] == u'そ' || objectName[0] == u'こ')) {
    found = objectName[0] == u'そ' ? Sono() : Kono();
  } else {
    found = FindTimer(objectName);
  }
  // CreateTimer never stores id 0, so a reference that is not a timer (timer 0) finds nothing
  // here.
  const auto timer = state.timers.find(found.timer);
  if (timer == state.timers.end()) return nullptr;
  // その is set only when a timer was found.
  Sono() = found;
  return &timer->second;
}

bool IsIntervalWord(ustring_view word) {
  return word == u"時間" || word == u"間隔";
}

}  // namespace

bool IsTimerWord(ustring_view name) {
  return name.starts_with(kTimerWord);
}

ObjectRef CreateTimer(ustring_view name, ustring_view alias) {
  Timers& state = State();
  const NumberedName numbered = Canonical(kTimerWord, TrimAllBlanks(name));
  // An alias, when given, is the key in place of the numbered name. A key already present returns
  // its timer, made その, without creating another.
  const ustring key = NameKey(alias.empty() ? numbered.canonical : alias);
  if (const auto old = state.names.find(key); old != state.names.end()) {
    Sono() = {.window = state.timers[old->second].window, .timer = old->second};
    return Sono();
  }
  const platform::TimerId id = Ui().Widgets().CreateTimer();
  // A platform id of 0 means the timer could not be made.
  if (id == 0) {
    ShowCatalogueError(ErrorId::CannotCreateObject, kIconError, name);
    return {};
  }
  ScriptTimer timer;
  timer.window = &CurrentWindow();
  timer.number = numbered.number;
  state.timers[id] = timer;
  state.names[key] = id;
  // The new timer is applied at once, enabled with interval 0.
  Apply(id, timer);
  Sono() = {.window = timer.window, .timer = id};
  return Sono();
}

// Unlike the property paths, this lookup does not change その.
ObjectRef FindTimer(ustring_view name) {
  Timers& state = State();
  if (state.names.empty()) return {};
  const auto found = state.names.find(KeyOf(name));
  if (found == state.names.end()) return {};
  return {.window = state.timers[found->second].window, .timer = found->second};
}

bool TimerExists(platform::TimerId timer) {
  return State().timers.contains(timer);
}

void DeleteTimer(const ObjectRef& timer) {
  Timers& state = State();
  // An unknown id removes nothing, and the function returns before touching the platform.
  if (!state.timers.erase(timer.timer)) return;
  std::erase_if(state.names, [&](const auto& entry) { return entry.second == timer.timer; });
  Ui().Widgets().DestroyTimer(timer.timer);
}

bool ReadTimerProperty(ustring_view path, ustring& value) {
  ustring objectName, word;
  const ScriptTimer* timer = TimerOfPath(path, objectName, word);
  // False means the path names no timer, so the caller can try other objects. An unknown word is
  // reported but still returns true.
  if (!timer) return false;
  if (IsIntervalWord(word)) {
    value = NumberToText(timer->interval);
  } else if (word == u"有効") {
    value = timer->enabled ? u"1" : u"0";
  } else {
    ShowCatalogueError(ErrorId::UnknownSettingItem, kIconError, word);
    value.clear();
  }
  return true;
}

bool WriteTimerProperty(ustring_view path, const ustring& rawValue) {
  ustring objectName, word;
  ScriptTimer* timer = TimerOfPath(path, objectName, word);
  if (!timer) return false;
  // TimerOfPath has just made the timer その, so its id is read from there.
  const platform::TimerId id = Sono().timer;
  if (IsIntervalWord(word)) {
    // The value is truncated, so 1500.7 gives 1500. Negatives and NaN fail the check below.
    const double interval = std::trunc(ToNumber(EvaluateCopy(rawValue)));
    if (!(interval >= 0)) {
      ShowCatalogueError(ErrorId::TimerIntervalInvalid, kIconError);
      return true;
    }
    // A long interval is reported, and still taken as far as the timer can count.
    if (interval > kIntervalAdvised) ShowCatalogueError(ErrorId::TimerIntervalTooLong, kIconError);
    // 62000 is reported and taken, while 70000 is reported and dropped.
    if (interval > kIntervalLongest) return true;
    timer = &State().timers[id];
    timer->interval = static_cast<int>(interval);
  } else if (word == u"有効") {
    const bool enabled = ToNumber(EvaluateCopy(rawValue)) != 0;
    timer = &State().timers[id];
    timer->enabled = enabled;
  } else {
    ShowCatalogueError(ErrorId::UnknownSettingItem, kIconError,
                       u"「" + objectName + u"」に「" + word + u"」");
    return true;
  }
  Apply(id, *timer);
  return true;
}

void TimerTicked(platform::TimerId id) {
  const auto found = State().timers.find(id);
  if (found == State().timers.end()) return;
  // The entry is copied, so the window and number used do not depend on the map while the event
  // procedures run.
  const ScriptTimer timer = found->second;
  // A timer whose window has no widget raises its event on the main window. The event name is the
  // window's prefix followed by, for example, タイマー3が時間になった.
  GuiWindow& window = timer.window->id != platform::kNoWidget ? *timer.window : MainWindow();
  RunEventProcedures(
      {&window, platform::kNoWidget},
      {EventPrefix(window) + ustring(kTimerWord) + NumberToText(timer.number) + u"が時間になった"});
}

bool AnyTimerOn() {
  for (const auto& [id, timer] : State().timers) {
    // Only a timer that is enabled and has a nonzero interval counts as on.
    if (timer.enabled && timer.interval > 0) return true;
  }
  return false;
}

}  // namespace wagora::gui
