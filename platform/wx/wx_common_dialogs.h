// The common dialogs of the wx backend: GTK's file, folder, colour, font and page-setup dialogs
// and wx's modeless find-and-replace dialog.
#pragma once

#include <functional>
#include <memory>

#include "platform/common_dialogs.h"
#include "platform/console_dialogs.h"

class wxFindReplaceData;
class wxWindow;

namespace wagora::platform {

class WxWidgets;

class WxCommonDialogs final : public CommonDialogs {
 public:
  // `pump` delivers the program's pending window events while a find dialog is open.
  WxCommonDialogs(WxWidgets& widgets, std::function<void()> pump);
  ~WxCommonDialogs() override;

  // From now on each dialog is answered at the console while it is on the screen, as the
  // headless backend asks (a run driven by an events file).
  void AnswerAtConsole(ConsoleBoxes& console);

  DialogOutcome ChooseFiles(const FileDialogRequest& request, std::vector<ustring>& paths) override;
  DialogOutcome ChooseFolder(WidgetId owner, ustring_view title, ustring_view start,
                             ustring& path) override;
  DialogOutcome ChooseColour(ColourDialogRequest& request) override;
  DialogOutcome ChooseFont(FontDialogRequest& request) override;
  DialogOutcome SetUpPage(PageSetupRequest& request) override;
  void RunFind(const FindDialogRequest& request, FindListener& listener) override;

 private:
  // The window a dialog belongs to: the owner's frame when it is shown, else none.
  wxWindow* Owner(WidgetId owner);

  WxWidgets& widgets_;
  std::function<void()> pump_;
  std::unique_ptr<ConsoleDialogs> console_;
  // What the last find dialog worked on.
  std::unique_ptr<wxFindReplaceData> findData_;
};

}  // namespace wagora::platform
