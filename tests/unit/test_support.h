// Test support: a window system that records message boxes, and an engine to run scripts with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/wgt.h"
#include "platform/headless/headless_menus.h"
#include "platform/headless/headless_rich_text.h"
#include "platform/headless/headless_widgets.h"
#include "platform/window_system.h"

namespace wagora::testing {

class RecordingWindowSystem : public platform::WindowSystem {
 public:
  int MessageBox(ustring_view text, ustring_view, int style) override {
    boxes.push_back(ToUtf8(text));
    styles.push_back(style);
    if (answers.empty()) return platform::FirstButtonOf(style);
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  ustring InputBox(ustring_view, ustring_view, ustring_view) override { return {}; }
  platform::DialogOutcome OpenFileDialog(ustring_view, ustring_view, ustring_view,
                                         ustring&) override {
    return platform::DialogOutcome::kCancelled;
  }
  void PumpEvents() override {
    if (onPump) onPump();
  }
  void SetApplicationTitle(ustring_view) override {}
  bool IsHeadless() const override { return true; }
  bool CanDeliverEvents() const override { return windowEventsCanArrive; }
  platform::ScreenPoint ScreenSize() const override { return {1024, 768}; }
  platform::ScreenPoint MousePosition() const override { return {}; }
  bool SetScreenCursor(int number, const std::string&) override {
    cursor = number;
    return true;
  }
  int ScreenCursor() const override { return cursor; }
  void SetBusyCursor(bool) override {}
  ustring ClipboardText() override { return clipboard; }
  bool SetClipboardText(ustring_view text) override {
    clipboard = ustring(text);
    return true;
  }
  bool IsKeyDown(int virtualKey) const override {
    for (const int key : keysDown) {
      if (key == virtualKey) return true;
    }
    return false;
  }
  std::vector<ustring> TopLevelWindowTitles() override { return windowTitles; }
  ustring ActiveWindowTitle() override { return activeTitle; }
  bool ActivateWindow(ustring_view title, int64_t processId) override {
    activated.emplace_back(title);
    return true;
  }
  platform::WidgetService& Widgets() override { return widgets; }
  platform::MenuService& Menus() override { return menus; }
  platform::TrayService& Tray() override { return tray; }
  platform::RichTextService& RichText() override { return richText; }
  bool SendKeys(const std::vector<platform::KeyStroke>& keys) override {
    sentKeys.insert(sentKeys.end(), keys.begin(), keys.end());
    return true;
  }

  std::vector<std::string> boxes;
  std::vector<int> styles;
  std::vector<int> answers;  // answers to give, in order; the first button afterwards
  int cursor = 0;
  ustring clipboard;
  std::vector<int> keysDown;  // keys that read as held down
  std::vector<ustring> windowTitles;
  ustring activeTitle;
  std::vector<ustring> activated;  // titles asked for by ActivateWindow
  std::vector<platform::KeyStroke> sentKeys;
  std::function<void()> onPump;  // stands for the window events a pump delivers
  bool windowEventsCanArrive = false;
  platform::HeadlessWidgets widgets;
  platform::HeadlessMenus menus;
  platform::HeadlessTray tray;
  platform::HeadlessRichText richText{widgets};
};

// A fresh engine per test, with its settings store in a folder of its own.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  // Runs a script text (UTF-8, lines joined by CR LF) as the file "test.wgt".
  void RunScript(const std::string& program);

  RecordingWindowSystem ui;
  Wgt engine{ui};
  std::string configFolder;
};

ustring U(const std::string& utf8);

}  // namespace wagora::testing
