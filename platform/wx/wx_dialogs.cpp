// Message box, input box and open-file dialog of the wx backend.
#include "platform/wx/wx_dialogs.h"

#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/uilocale.h>

#include "platform/wx/wx_file_filter.h"
#include "platform/wx/wx_text.h"

namespace wagora::platform {
namespace {

wxString CaptionOrTitle(ustring_view caption) {
  if (!caption.empty()) return ToWx(caption);
  return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

// A closed dialog only leaves the screen, and the windows under it are only repainted,
// when the event loop next runs; a script that computes for a while right after a box
// must not keep showing it. Only UI events are handled here: clicks and keys wait for
// the script's next pass over pending events, so that no event procedure runs between
// the box closing and the statement after it.
void RefreshScreen() {
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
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

// How one button set is put on a wxMessageDialog and how its result reads back. Sets that
// wx lacks reuse its buttons under other labels; the button that wx reports for Escape
// or the window's close box (wxID_CANCEL) is the one that does not go ahead.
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
    case kButtonsAbortRetryIgnore:
      // Abort sits on the Cancel button so that Escape aborts rather than ignores, and it
      // is the default button, as the first button of every other set is.
      return {wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT, 0, kAnswerRetry, kAnswerIgnore,
              kAnswerAbort};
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

// wx has no stock buttons for these three, so their labels are ours; they follow the
// language GTK uses for OK, Cancel, Yes and No on the same box.
struct ExtraLabels {
  const char16_t* abort;
  const char16_t* retry;
  const char16_t* ignore;
};

ExtraLabels ExtraLabelsForUser() {
  const wxString language =
      wxUILocale::GetLanguageCanonicalName(wxUILocale::GetSystemLanguage());
  if (language.StartsWith("ja")) return {u"中止(&A)", u"再試行(&R)", u"無視(&I)"};
  return {u"&Abort", u"&Retry", u"&Ignore"};
}

}  // namespace

int ShowWxMessageBox(ustring_view text, ustring_view caption, int style) {
  const ButtonSet buttons = ButtonSetOf(style);
  const wxString message = ToWx(ReplaceAll(text, kCRLF, u"\n"));
  wxMessageDialog dialog(nullptr, message, CaptionOrTitle(caption),
                         buttons.flags | IconFlag(style) | wxCENTRE);
  switch (style & 0x0F) {
    case kButtonsAbortRetryIgnore: {
      const ExtraLabels labels = ExtraLabelsForUser();
      dialog.SetYesNoCancelLabels(ToWx(labels.retry), ToWx(labels.ignore), ToWx(labels.abort));
      break;
    }
    case kButtonsRetryCancel:
      dialog.SetOKCancelLabels(ToWx(ExtraLabelsForUser().retry), wxID_CANCEL);
      break;
    default:
      break;
  }
  const int result = dialog.ShowModal();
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

ustring ShowWxInputBox(ustring_view prompt, ustring_view caption, ustring_view defaultText) {
  ustring answer;
  {
    wxTextEntryDialog dialog(nullptr, ToWx(ReplaceAll(prompt, kCRLF, u"\n")),
                             CaptionOrTitle(caption), ToWx(defaultText));
    if (dialog.ShowModal() == wxID_OK) answer = FromWx(dialog.GetValue());
  }
  RefreshScreen();
  return answer;
}

DialogOutcome ShowWxOpenFileDialog(ustring_view title, ustring_view filter,
                                   ustring_view initialFolder, ustring& fileName) {
  const ustring wildcard = WxWildcardOf(filter);
  DialogOutcome outcome = DialogOutcome::kCancelled;
  {
    wxFileDialog dialog(nullptr, ToWx(title), ToWx(initialFolder), wxEmptyString,
                        wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                         : ToWx(wildcard),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) {
      fileName = FromWx(dialog.GetPath());
      outcome = DialogOutcome::kChosen;
    }
  }
  RefreshScreen();
  return outcome;
}

}  // namespace wagora::platform
