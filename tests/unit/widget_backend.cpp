// The widget backends of the widget tests and the recording sink.
#include "tests/unit/widget_backend.h"

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "platform/headless/headless_widgets.h"
#include "platform/window_system.h"

namespace wagora::testing {

using platform::WidgetEventKind;

namespace {

// The wx backend lives for the rest of the run once started: wx starts once per process.
platform::WindowSystem* WxSystem() {
  // The static is initialised once. A nullptr result is cached too, so a missing display or module
  // is not retried by later tests. The backend is wanted only when WAGORA_TEST_WX is exactly "1"
  // and DISPLAY is non-empty.
  static platform::WindowSystem* system = []() -> platform::WindowSystem* {
    const char* wanted = std::getenv("WAGORA_TEST_WX");
    const char* display = std::getenv("DISPLAY");
    if (!wanted || std::string(wanted) != "1" || !display || !*display) return nullptr;
    // The module handle is never closed, so the window system made from it stays usable until the
    // process ends.
    void* module = dlopen(WAGORA_TEST_WX_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module) return nullptr;
    using Factory = platform::WindowSystem* (*)(int, char**);
    auto factory = reinterpret_cast<Factory>(dlsym(module, "WagoraCreateWxWindowSystem"));
    // Both the name and argv are static so the argument array stays valid after the lambda
    // returns, for as long as the backend runs.
    static char name[] = "wagora_unit";
    static char* argv[] = {name, nullptr};
    return factory ? factory(1, argv) : nullptr;
  }();
  return system;
}

// These names are the first word of each recorded line. "?" covers any value outside the listed
// enumerators.
const char* KindName(WidgetEventKind kind) {
  switch (kind) {
    case WidgetEventKind::kClick:
      return "click";
    case WidgetEventKind::kDoubleClick:
      return "dblclick";
    case WidgetEventKind::kMouseDown:
      return "mousedown";
    case WidgetEventKind::kMouseUp:
      return "mouseup";
    case WidgetEventKind::kMouseMove:
      return "mousemove";
    case WidgetEventKind::kKeyDown:
      return "keydown";
    case WidgetEventKind::kKeyUp:
      return "keyup";
    case WidgetEventKind::kKeyPress:
      return "keypress";
    case WidgetEventKind::kTextChange:
      return "textchange";
    case WidgetEventKind::kSelectionChange:
      return "selchange";
    case WidgetEventKind::kValueChange:
      return "valuechange";
    case WidgetEventKind::kScroll:
      return "scroll";
    case WidgetEventKind::kFocusGot:
      return "focusgot";
    case WidgetEventKind::kFocusLost:
      return "focuslost";
    case WidgetEventKind::kResize:
      return "resize";
    case WidgetEventKind::kMove:
      return "move";
    case WidgetEventKind::kCloseRequest:
      return "close";
    case WidgetEventKind::kActivate:
      return "activate";
    case WidgetEventKind::kDeactivate:
      return "deactivate";
    case WidgetEventKind::kFileDrop:
      return "drop";
    case WidgetEventKind::kTimer:
      return "timer";
    case WidgetEventKind::kColumnClick:
      return "columnclick";
    case WidgetEventKind::kItemCheck:
      return "itemcheck";
    case WidgetEventKind::kLabelEditStart:
      return "editstart";
    case WidgetEventKind::kLabelEditEnd:
      return "editend";
    case WidgetEventKind::kExpand:
      return "expand";
    case WidgetEventKind::kCollapse:
      return "collapse";
    case WidgetEventKind::kCellLeave:
      return "cellleave";
    case WidgetEventKind::kCellEnter:
      return "cellenter";
  }
  return "?";
}

}  // namespace

// Only the environment variable is checked here, not DISPLAY. If the wx run is asked for without a
// display, the cases are still made, and SetUp skips them because WidgetBackend returns nullptr.
std::vector<std::string> WxRun() {
  const char* wanted = std::getenv("WAGORA_TEST_WX");
  if (wanted && std::string(wanted) == "1") return {"wx"};
  return {};
}

// A single headless service is shared by every test in the process. Any name other than "headless"
// goes to the wx backend.
platform::WidgetService* WidgetBackend(const std::string& name) {
  if (name == "headless") {
    static platform::HeadlessWidgets headless;
    return &headless;
  }
  platform::WindowSystem* wx = WxSystem();
  return wx ? &wx->Widgets() : nullptr;
}

// Only wx gets its event loop pumped; for the headless backend this does nothing.
void PumpBackend(const std::string& name, int ms) {
  if (name == "wx" && WxSystem()) WxSystem()->Widgets().SimulateWait(ms);
}

// Each kept event becomes one line: the kind name, then the id, then details that depend on the
// kind.
void RecordingSink::OnWidgetEvent(platform::WidgetEvent& event) {
  // Window-manager chatter (activation, moves) depends on the desktop, not on the action.
  if (event.kind == WidgetEventKind::kActivate || event.kind == WidgetEventKind::kDeactivate ||
      event.kind == WidgetEventKind::kMove) {
    return;
  }
  std::string line = KindName(event.kind);
  // Timer events are identified by their timer id, and every other event by its widget.
  line += " " + std::to_string(event.kind == WidgetEventKind::kTimer ? event.timer : event.widget);
  switch (event.kind) {
    case WidgetEventKind::kMouseDown:
    case WidgetEventKind::kMouseUp:
    case WidgetEventKind::kMouseMove:
      // Mouse lines add the button number and the point, e.g. "mousedown 3 1 32,12".
      line += " " + std::to_string(event.button) + " " + std::to_string(event.x) + "," +
              std::to_string(event.y);
      break;
    case WidgetEventKind::kKeyDown:
    case WidgetEventKind::kKeyUp:
    case WidgetEventKind::kKeyPress:
      line += " " + std::to_string(event.keyCode);
      // The character is shown only when non-zero. Modifier flags follow in the fixed order S, C,
      // A.
      if (event.character) line += " '" + ToUtf8(ustring(1, char16_t(event.character))) + "'";
      if (event.shift) line += " S";
      if (event.control) line += " C";
      if (event.alt) line += " A";
      break;
    case WidgetEventKind::kFileDrop:
      for (const ustring& path : event.paths) line += " " + ToUtf8(path);
      break;
    default:
      break;
  }
  // The line is stored before react runs, so any events raised by react are recorded after it.
  lines.push_back(line);
  if (react) react(event);
}

// The sink is attached per test. A backend that cannot run here leaves ui null, and the test is
// skipped.
void WidgetBackendTest::SetUp() {
  ui = WidgetBackend(GetParam());
  if (!ui) GTEST_SKIP() << "the " << GetParam() << " backend needs a display";
  ui->SetEventSink(&sink);
}

// After a skipped SetUp, ui is null and there is nothing to undo. The windows recorded in made are
// destroyed and the loop pumped. The sink is detached before it is destroyed along with the
// fixture.
void WidgetBackendTest::TearDown() {
  if (!ui) return;
  for (platform::WidgetId id : made) ui->Destroy(id);
  PumpBackend(GetParam(), 10);
  ui->SetEventSink(nullptr);
}

// The window goes into made so TearDown destroys it. The 50 ms pump lets events from showing it
// arrive, and the lines are then cleared so the test sees only its own events.
platform::WidgetId WidgetBackendTest::ShownWindow() {
  const platform::WidgetId window = ui->CreateWindow(platform::WindowStyle::kNormal);
  made.push_back(window);
  EXPECT_EQ(ui->Set(window, platform::WidgetProperty::kVisible, true),
            platform::PropertyResult::kOk);
  PumpBackend(GetParam(), 50);
  sink.lines.clear();
  return window;
}

// Every widget test runs once per backend.
INSTANTIATE_TEST_SUITE_P(Headless, WidgetBackendTest, ::testing::Values("headless"));
// When WxRun returns an empty list, no Wx instances of the suite are generated.
INSTANTIATE_TEST_SUITE_P(Wx, WidgetBackendTest, ::testing::ValuesIn(WxRun()));

}  // namespace wagora::testing
