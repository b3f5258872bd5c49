// The receiver of every widget event: it runs the script's event procedures.
#pragma once

namespace wagora::gui {

// Makes the GUI layer the widget service's event sink.
void InstallEventSink();

}  // namespace wagora::gui
