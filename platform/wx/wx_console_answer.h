// A dialog of the wx backend shown while the console answers for it (a run driven by an events
// file), and the repaint that takes a closed dialog off the screen.
#pragma once

#include <wx/dialog.h>
#include <wx/evtloop.h>

namespace wagora::platform {

// A closed dialog only leaves the screen, and the windows under it are only repainted,
// when the event loop next runs; a script that computes for a while right after a box
// must not keep showing it. Only UI events are handled here: clicks and keys wait for
// the script's next pass over pending events, so that no event procedure runs between
// the box closing and the statement after it.
inline void RefreshScreen() {
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

// Shows a dialog modally while the console answers for it, then closes it. The question is put
// once the dialog is on the screen, so that whoever watches the display sees the dialog the
// answer is for. The call is queued on the dialog itself: were the dialog closed some other way,
// the dialog's end would drop the call with it.
template <typename Ask>
auto AnswerAtConsole(wxDialog& dialog, Ask ask) {
  decltype(ask()) answer{};
  dialog.CallAfter([&dialog, &answer, &ask] {
    RefreshScreen();
    answer = ask();
    dialog.EndModal(wxID_OK);
  });
  dialog.ShowModal();
  RefreshScreen();
  return answer;
}

}  // namespace wagora::platform
