// The common dialogs at the console: each writes its title or prompt and reads its answer from a
// line of input, and the end of input cancels. The headless backend shows every dialog this way,
// and the wx backend answers its dialogs this way in a run driven by an events file.
#pragma once

#include "platform/common_dialogs.h"
#include "platform/console_boxes.h"

namespace wagora::platform {

// The answers each dialog reads:
// - files: a path (relative paths start at the dialog's folder); several files of a dialog that
//   allows them are separated by "|"; an empty line cancels;
// - folder: a path; colour: a number, decimal or &hRRGGBB; font: a name, optionally followed by
//   ",size" and the styles 太字, 斜体, 下線, 取り消し線, each after a comma;
// - page setup: the four margins in millimetres "left,top,right,bottom", optionally followed by
//   ",横" or ",縦"; an empty line keeps the settings as they are;
// - find: one line per button pressed: 1 find next, 2 replace, 3 replace all; any other line or
//   the end of input closes the dialog.
// An answer the dialog cannot take is told why, as the dialog would, and asked again.
class ConsoleDialogs final : public CommonDialogs {
 public:
  explicit ConsoleDialogs(ConsoleBoxes& console) : console_(console) {}

  DialogOutcome ChooseFiles(const FileDialogRequest& request, std::vector<ustring>& paths) override;
  DialogOutcome ChooseFolder(WidgetId owner, ustring_view title, ustring_view start,
                             ustring& path) override;
  DialogOutcome ChooseColour(ColourDialogRequest& request) override;
  DialogOutcome ChooseFont(FontDialogRequest& request) override;
  DialogOutcome SetUpPage(PageSetupRequest& request) override;
  void RunFind(const FindDialogRequest& request, FindListener& listener) override;

  // The title a dialog shows when the request gives none.
  static ustring FileDialogTitle(const FileDialogRequest& request);
  static ustring_view FindDialogTitle(bool replace) { return replace ? u"置換" : u"検索"; }
  static constexpr std::u16string_view kColourTitle = u"色の設定";
  static constexpr std::u16string_view kFontTitle = u"フォント";
  static constexpr std::u16string_view kPageSetupTitle = u"ページ設定";

 private:
  ConsoleBoxes& console_;
};

}  // namespace wagora::platform
