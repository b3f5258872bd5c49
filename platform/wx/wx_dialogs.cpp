// Message box and input box of the wx backend.
#include "platform/wx/wx_dialogs.h"

#include <wx/evtloop.h>
#include <wx/generic/msgdlgg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "platform/console_boxes.h"
#include "platform/wx/wx_abort_retry_ignore.h"
#include "platform/wx/wx_console_answer.h"
#include "platform/wx/wx_text.h"

namespace wagora::platform {
namespace {

wxString CaptionOrTitle(ustring_view caption) {
  if (!caption.empty()) return ToWx(caption);
  return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

long IconFlag(int style) {
  switch (style & 0xF0) {
    case kIconError:
      return wxICON_ERROR;
    case kIconQuestion:
      return wxICON_QUESTION;
    case kIconWarning:
      return wxICON_WARNING;
    case kIconInformation:
      return wxICON_INFORMATION;
    default:
      // wx would otherwise pick an icon of its own; a box asked without one shows none.
      return wxICON_NONE;
  }
}

// How one button set is put on a wxMessageDialog and how its result reads back. Retry /
// Cancel reuses OK under another label. wx reports Escape and the close box as wxID_CANCEL;
// on a box without Cancel that reads as the answer that does not go ahead.
struct ButtonSet {
  long flags;
  int onOk;
  int onYes;
  int onNo;
  int onCancel;
};

ButtonSet ButtonSetOf(int style) {
  switch (style & 0x0F) {
    case kButtonsOkCancel:
      return {wxOK | wxCANCEL, kAnswerOk, 0, 0, kAnswerCancel};
    case kButtonsYesNoCancel:
      return {wxYES_NO | wxCANCEL, 0, kAnswerYes, kAnswerNo, kAnswerCancel};
    case kButtonsYesNo:
      return {wxYES_NO, 0, kAnswerYes, kAnswerNo, kAnswerNo};
    case kButtonsRetryCancel:
      return {wxOK | wxCANCEL, kAnswerRetry, 0, 0, kAnswerCancel};
    default:
      return {wxOK, kAnswerOk, 0, 0, kAnswerOk};
  }
}

// The box of a run whose boxes are answered at the console. wx's own message box is GTK's,
// which runs a loop of its own that only a button ends; the generic one is a dialog that
// closes when told, with the same text, icon and buttons.
int ConsoleMessageBox(ustring_view text, const wxString& message, const wxString& caption,
                      int style, ConsoleBoxes& console) {
  const auto ask = [&] { return console.MessageBox(text, style); };
  if ((style & 0x0F) == kButtonsAbortRetryIgnore) {
    return AnswerAtConsole(*MakeAbortRetryIgnore(message, caption, IconFlag(style)), ask);
  }
  // The generic box knows no wxICON_NONE: it would ask for an icon of that name. Without an icon
  // flag it shows none.
  const long icon = IconFlag(style) == wxICON_NONE ? 0 : IconFlag(style);
  wxGenericMessageDialog dialog(nullptr, message, caption,
                                ButtonSetOf(style).flags | icon | wxCENTRE);
  if ((style & 0x0F) == kButtonsRetryCancel) {
    dialog.SetOKCancelLabels(RetryButtonLabel(), wxID_CANCEL);
  }
  return AnswerAtConsole(dialog, ask);
}

}  // namespace

int ShowWxMessageBox(ustring_view text, ustring_view caption, int style, ConsoleBoxes* console) {
  const wxString message = ToWx(ReplaceAll(text, kCRLF, u"\n"));
  if (console) return ConsoleMessageBox(text, message, CaptionOrTitle(caption), style, *console);
  if ((style & 0x0F) == kButtonsAbortRetryIgnore) {
    const int result = ShowAbortRetryIgnore(message, CaptionOrTitle(caption), IconFlag(style));
    RefreshScreen();
    return result == wxID_RETRY    ? kAnswerRetry
           : result == wxID_IGNORE ? kAnswerIgnore
                                   : kAnswerAbort;
  }

  const ButtonSet buttons = ButtonSetOf(style);
  int result;
  {
    wxMessageDialog dialog(nullptr, message, CaptionOrTitle(caption),
                           buttons.flags | IconFlag(style) | wxCENTRE);
    if ((style & 0x0F) == kButtonsRetryCancel) {
      dialog.SetOKCancelLabels(RetryButtonLabel(), wxID_CANCEL);
    }
    result = dialog.ShowModal();
  }
  RefreshScreen();
  switch (result) {
    case wxID_OK:
      return buttons.onOk;
    case wxID_YES:
      return buttons.onYes;
    case wxID_NO:
      return buttons.onNo;
    default:
      return buttons.onCancel;
  }
}

ustring ShowWxInputBox(ustring_view prompt, ustring_view caption, ustring_view defaultText,
                       ConsoleBoxes* console) {
  ustring answer;
  {
    wxTextEntryDialog dialog(nullptr, ToWx(ReplaceAll(prompt, kCRLF, u"\n")),
                             CaptionOrTitle(caption), ToWx(defaultText));
    if (console) {
      return AnswerAtConsole(dialog, [&] {
        ustring typed = console->InputBox(prompt);
        // The box shows what was answered before it closes, as if it had been typed.
        dialog.SetValue(ToWx(typed));
        return typed;
      });
    }
    if (dialog.ShowModal() == wxID_OK) answer = FromWx(dialog.GetValue());
  }
  RefreshScreen();
  return answer;
}

}  // namespace wagora::platform
