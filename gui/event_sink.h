// The receiver of every widget event: it runs the script's event procedures.
#pragma once

#include "platform/widgets.h"

namespace wagora::gui {

struct GuiWindow;

// Makes the GUI layer the widget service's event sink.
void InstallEventSink();

// Runs the procedure of one of a window's events (ウィンドウ2を閉じる), as the user's action would.
void RunWindowEvent(GuiWindow& window, platform::WidgetEventKind event);

}  // namespace wagora::gui
