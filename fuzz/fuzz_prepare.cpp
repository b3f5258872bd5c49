// Fuzz target: any bytes as a script file must decode, prepare, classify and analyse safely.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/script_text.h"
#include "engine/wgt.h"
#include "host/compose.h"
#include "platform/headless/headless_menus.h"
#include "platform/headless/headless_rich_text.h"
#include "platform/headless/headless_widgets.h"
#include "prepare/prepare.h"

namespace {

// A window system that answers every box with its first button and shows nothing.
class QuietWindowSystem : public wagora::platform::WindowSystem {
 public:
  // Answering with the style's first button lets scripts that branch on the reply go on without a
  // user.
  int MessageBox(wagora::ustring_view, wagora::ustring_view, int style) override {
    return wagora::platform::FirstButtonOf(style);
  }
  // Input boxes give empty text, and file dialogs report a cancel.
  wagora::ustring InputBox(wagora::ustring_view, wagora::ustring_view,
                           wagora::ustring_view) override {
    return {};
  }
  wagora::platform::DialogOutcome OpenFileDialog(wagora::ustring_view, wagora::ustring_view,
                                                 wagora::ustring_view, wagora::ustring&) override {
    return wagora::platform::DialogOutcome::kCancelled;
  }
  void PumpEvents() override {}
  void SetApplicationTitle(wagora::ustring_view) override {}
  bool IsHeadless() const override { return true; }
  // The engine is told it is headless and that no events arrive, so nothing waits for them.
  bool CanDeliverEvents() const override { return false; }
  // The screen has a fixed size of 1024 by 768, and the mouse stays at the origin.
  wagora::platform::ScreenPoint ScreenSize() const override { return {1024, 768}; }
  wagora::platform::ScreenPoint MousePosition() const override { return {}; }
  // Setters report success without any effect, while window activation and sending keys report
  // failure.
  bool SetScreenCursor(int, const std::string&) override { return true; }
  int ScreenCursor() const override { return 0; }
  void SetBusyCursor(bool) override {}
  wagora::ustring ClipboardText() override { return {}; }
  bool SetClipboardText(wagora::ustring_view) override { return true; }
  bool IsKeyDown(int) const override { return false; }
  std::vector<wagora::ustring> TopLevelWindowTitles() override { return {}; }
  wagora::ustring ActiveWindowTitle() override { return {}; }
  bool ActivateWindow(wagora::ustring_view, int64_t) override { return false; }
  bool SendKeys(const std::vector<wagora::platform::KeyStroke>&) override { return false; }
  wagora::platform::WidgetService& Widgets() override { return widgets_; }
  wagora::platform::MenuService& Menus() override { return menus_; }
  wagora::platform::TrayService& Tray() override { return tray_; }
  wagora::platform::RichTextService& RichText() override { return richText_; }

 private:
  wagora::platform::HeadlessWidgets widgets_;
  wagora::platform::HeadlessMenus menus_;
  wagora::platform::HeadlessTray tray_;
  // richText_ is declared after widgets_ because members are built in declaration order, and it is
  // bound to widgets_.
  wagora::platform::HeadlessRichText richText_{widgets_};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The window system and engine are statics shared by all inputs, and the comma expression runs
  // ComposeEngine only on the first call.
  static QuietWindowSystem ui;
  static wagora::Wgt engine(ui);
  static const bool composed = (wagora::ComposeEngine(engine), true);
  (void)composed;
  // The bytes are only viewed and then go through decoding, preparing, block analysis and
  // procedure registration; the function always returns 0.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  wagora::ProgramUnit unit;
  unit.Statements = wagora::Prepare(wagora::DecodeScriptBytes(bytes));
  wagora::AnalyseBlocks(unit);
  wagora::CommandTableType procedures;
  wagora::RegisterProcedures(unit, 0, procedures);
  return 0;
}
