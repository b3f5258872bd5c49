// The receiver of every widget event: it runs the script's event procedures.
#pragma once

#include <initializer_list>
#include <span>

#include "gui/registry.h"

namespace wagora::gui {

// Makes the GUI layer the widget service's event sink.
void InstallEventSink();

// Runs the first of the procedures `names` that the script has (empty names are skipped) with
// `object` as この, putting この and その back afterwards; a window as the object becomes the
// current window. True when one ran.
bool RunEventProcedures(const ObjectRef& object, std::initializer_list<ustring> names);
// What a window's name puts before the names of its controls' procedures: ウィンドウ2の, or
// nothing for the main window.
ustring EventPrefix(const GuiWindow& window);

// A property written by the script that a person could have changed tells its change as the
// person's change would: a check box's value its click, a picture's size its resize.
void PropertyWritten(platform::WidgetId widget, platform::WidgetKind kind,
                     std::span<const platform::WidgetProperty> properties);

// Hands an event that did not come from the widget service (the task-tray icon's clicks, told as
// its window's) to the same sink, which runs the procedures a widget's own event would.
void DeliverWidgetEvent(platform::WidgetEvent& event);

// Runs the procedure of one of a window's events (ウィンドウ2を閉じる), as the user's action would.
void RunWindowEvent(GuiWindow& window, platform::WidgetEventKind event);

}  // namespace wagora::gui
