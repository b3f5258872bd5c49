// Real input from the X server (xdotool) reaches the wx widgets with the same events, in the same
// order, as the simulated actions that the headless backend shares.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/unit/widget_backend.h"

namespace wagora::testing {
namespace {

using platform::PropertyValue;
using platform::WidgetId;
using platform::WidgetKind;
using platform::WidgetProperty;

int Read(platform::WidgetService& ui, WidgetId id, WidgetProperty property) {
  PropertyValue value;
  ui.Get(id, property, value);
  return std::get<int>(value);
}

bool Xdotool(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Real input needs real windows: this runs in the wx run only.
class RealInputTest : public WidgetBackendTest {};

TEST_P(RealInputTest, MatchesTheSimulatedActions) {
  if (!Xdotool("version")) GTEST_SKIP() << "xdotool is missing";
  const WidgetId window = ShownWindow();
  ui->Set(window, WidgetProperty::kX, 0);
  ui->Set(window, WidgetProperty::kY, 0);
  struct Case {
    WidgetKind kind;
    std::function<void(WidgetId)> simulate;
    std::string real;  // xdotool arguments after the pointer is on the control
  };
  const Case cases[] = {
      {WidgetKind::kButton, [&](WidgetId id) { ui->SimulateClick(id); }, "click 1"},
      {WidgetKind::kCheck, [&](WidgetId id) { ui->SimulateClick(id); }, "click 1"},
      {WidgetKind::kLabel, [&](WidgetId id) { ui->SimulateClick(id); }, "click 1"},
      {WidgetKind::kButton, [&](WidgetId id) { ui->SimulateRightClick(id); }, "click 3"},
      {WidgetKind::kLabel, [&](WidgetId id) { ui->SimulateDoubleClick(id); },
       "click --repeat 2 --delay 80 1"},
      {WidgetKind::kText,
       [&](WidgetId id) {
         ui->Focus(id);
         sink.lines.clear();
         ui->SimulateKey(id, 'A', U'A', true, false, false);
       },
       "click 1 && sleep 0.2 && xdotool keydown shift keydown a keyup a keyup shift"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const WidgetId id = ui->CreateControl(c.kind, window);
    ui->Set(id, WidgetProperty::kX, 40);
    ui->Set(id, WidgetProperty::kY, 30);
    PumpBackend(GetParam(), 100);
    sink.lines.clear();
    c.simulate(id);
    // Focus moves are compared by neither side: on a desktop without a window manager the real
    // focus follows the pointer only when the window is active.
    std::vector<std::string> simulated;
    for (const std::string& line : sink.lines) {
      if (line.rfind("focus", 0) != 0) simulated.push_back(line);
    }
    sink.lines.clear();
    const int x =
        Read(*ui, window, WidgetProperty::kX) + 40 + Read(*ui, id, WidgetProperty::kWidth) / 2;
    const int y =
        Read(*ui, window, WidgetProperty::kY) + 30 + Read(*ui, id, WidgetProperty::kHeight) / 2;
    ASSERT_TRUE(Xdotool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y)));
    PumpBackend(GetParam(), 100);
    sink.lines.clear();
    ASSERT_TRUE(Xdotool(c.real));
    PumpBackend(GetParam(), 300);
    // The pointer's own moves are not part of the action, nor the click that focuses a box.
    std::vector<std::string> real;
    if (c.kind == WidgetKind::kText) {
      while (!sink.lines.empty() && sink.lines.front().rfind("key", 0) != 0) {
        sink.lines.erase(sink.lines.begin());
      }
    }
    for (const std::string& line : sink.lines) {
      if (line.rfind("mousemove", 0) != 0 && line.rfind("focus", 0) != 0) real.push_back(line);
    }
    EXPECT_EQ(real, simulated);
    ui->Destroy(id);
  }
}

INSTANTIATE_TEST_SUITE_P(Wx, RealInputTest, ::testing::ValuesIn(WxRun()));
// Without the wx run there is no case of it, which is not a mistake.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealInputTest);

}  // namespace
}  // namespace wagora::testing
