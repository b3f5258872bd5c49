// The headless backend: message and input boxes on standard output and input, no windows.
#pragma once

#include <cstdio>

#include "platform/console_boxes.h"
#include "platform/console_dialogs.h"
#include "platform/headless/headless_menus.h"
#include "platform/headless/headless_rich_text.h"
#include "platform/headless/headless_widgets.h"
#include "platform/window_system.h"

namespace wagora::platform {

class HeadlessWindowSystem : public WindowSystem {
 public:
  // Reads answers from `in` and writes boxes to `out` (standard streams by default).
  explicit HeadlessWindowSystem(std::FILE* in = stdin, std::FILE* out = stdout);

  int MessageBox(ustring_view text, ustring_view caption, int style) override;
  ustring InputBox(ustring_view prompt, ustring_view caption, ustring_view defaultText) override;
  DialogOutcome OpenFileDialog(ustring_view title, ustring_view filter, ustring_view initialFolder,
                               ustring& fileName) override;
  void PumpEvents() override { widgets_.FireDueTimers(); }
  void SetApplicationTitle(ustring_view) override {}
  bool IsHeadless() const override { return true; }
  // Nobody sits at a headless window: only a timer that is on can still raise an event by itself
  // (scripted events are fed by the layer above).
  bool CanDeliverEvents() const override { return widgets_.AnyTimerOn(); }

  // A fixed screen without a mouse: scripts that measure the screen get the same answer on
  // every machine.
  ScreenPoint ScreenSize() const override { return {kScreenWidth, kScreenHeight}; }
  ScreenPoint MousePosition() const override { return {}; }
  bool SetScreenCursor(int number, const std::string& customFile) override;
  int ScreenCursor() const override { return cursor_; }
  void SetBusyCursor(bool busy) override { busyDepth_ += busy ? 1 : (busyDepth_ > 0 ? -1 : 0); }
  // The clipboard lives in the process.
  ustring ClipboardText() override { return clipboard_; }
  bool SetClipboardText(ustring_view text) override {
    clipboard_ = ustring(text);
    return true;
  }
  bool IsKeyDown(int) const override { return false; }
  // There is no desktop: no other program's window, and nowhere to send keys.
  std::vector<ustring> TopLevelWindowTitles() override { return {}; }
  ustring ActiveWindowTitle() override { return {}; }
  bool ActivateWindow(ustring_view, int64_t) override { return false; }
  bool SendKeys(const std::vector<KeyStroke>&) override { return false; }
  WidgetService& Widgets() override { return widgets_; }
  CommonDialogs& Dialogs() override { return dialogs_; }
  MenuService& Menus() override { return menus_; }
  TrayService& Tray() override { return tray_; }
  RichTextService& RichText() override { return richText_; }

  static constexpr int kScreenWidth = 1024;
  static constexpr int kScreenHeight = 768;

 private:
  ConsoleBoxes console_;
  ConsoleDialogs dialogs_{console_};
  int cursor_ = kCursorDefault;
  int busyDepth_ = 0;
  ustring clipboard_;
  HeadlessWidgets widgets_;
  HeadlessMenus menus_;
  HeadlessTray tray_;
  HeadlessRichText richText_{widgets_};
};

}  // namespace wagora::platform
