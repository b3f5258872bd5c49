// The events file: a person's actions written one a line, replayed while the script waits, so
// that a windowed script runs the same way headless and in real windows.
#pragma once

#include <string>

namespace wagora::gui {

// Reads and checks the whole file before the script starts. False with `error` ("line N: ...",
// or the reason the file cannot be read) when a line cannot be read; nothing is kept then.
bool LoadEventsFile(const std::string& path, std::string& error);

// The scripted-events source of the pending-event pass: one line per delivery. After the last
// line, the next delivery ends the run as closing the main window would.
void DeliverScriptedEvent();
bool ScriptedEventsLeft();
// Whether lines are left to replay: a wait then runs its next pass at once. After the last line
// a timer may keep the run going, at the wait's own pace.
bool ScriptedEventDue();

}  // namespace wagora::gui
