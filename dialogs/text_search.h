// Finding and replacing in a text box for the find dialogs: what each button of the dialog does
// to the text box's text and selection.
#pragma once

#include <optional>

#include "platform/common_dialogs.h"

namespace wagora::dialogs {

// Where `find` occurs in `text` at or after `from` (towards the end) or ending at or before `from`
// (towards the start), as the dialog's options compare; nothing when it does not occur.
std::optional<size_t> FindInText(ustring_view text, const platform::FindState& state, size_t from);
// `text` with every occurrence replaced, left to right without overlap; `count` tells how many.
ustring ReplaceEveryOccurrence(ustring_view text, const platform::FindState& state, int& count);

// The buttons of a find dialog acting on one text box.
class TextBoxSearch final : public platform::FindListener {
 public:
  // Remembers the selection the text box has before the dialog opens: a toolkit may collapse it
  // when the dialog takes the focus.
  explicit TextBoxSearch(platform::WidgetId textBox);
  void OnFind(platform::FindAction action, const platform::FindState& state) override;
  bool Stopped() const override;
  // Once the dialog has closed: the occurrence found last stays selected, whatever the toolkit
  // did to the selection while the dialog had the focus.
  void Finish();

 private:
  void FindNext(const platform::FindState& state);
  // The selection to search from: the text box's own, or the occurrence selected last when the
  // toolkit has since collapsed the selection (focus moving between the dialog, its message box
  // and the text box does) and the text is as it was.
  std::pair<size_t, size_t> Selection(const ustring& text) const;
  platform::WidgetId textBox_;
  ustring lastText_;
  size_t lastStart_ = 0;
  size_t lastLength_ = 0;
};

}  // namespace wagora::dialogs
