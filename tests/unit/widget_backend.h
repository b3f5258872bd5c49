// The widget service of each backend for the widget tests: headless always, wx when the test run
// was given a display for it (tests/gui/widget_backends.sh), and a sink that writes events down.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/widgets.h"

namespace wagora::testing {

// The service of the backend named "headless" or "wx"; nullptr when that backend cannot run here.
// Pumps the wx event loop for `ms` milliseconds; nothing for the headless backend.
platform::WidgetService* WidgetBackend(const std::string& name);
void PumpBackend(const std::string& name, int ms);
// {"wx"} when tests/gui/widget_backends.sh asked for the wx run (it gives it a display of its
// own), else nothing: the wx cases are then not made at all.
std::vector<std::string> WxRun();

// Writes every event down as one line: "click 3", "mousedown 3 1 32,12", "keydown 3 65 S".
class RecordingSink : public platform::WidgetEventSink {
 public:
  void OnWidgetEvent(platform::WidgetEvent& event) override;
  std::vector<std::string> lines;
  // Called with each event after it was written down, to act as a script's procedure would.
  std::function<void(platform::WidgetEvent&)> react;
};

// Runs a test once per backend; a backend that cannot run here skips it.
class WidgetBackendTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A shown window to put controls in.
  platform::WidgetId ShownWindow();

  platform::WidgetService* ui = nullptr;
  RecordingSink sink;
  std::vector<platform::WidgetId> made;
};

}  // namespace wagora::testing
