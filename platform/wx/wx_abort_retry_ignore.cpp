// The Abort / Retry / Ignore box: a small dialog of our own with the buttons in that order.
#include "platform/wx/wx_abort_retry_ignore.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/uilocale.h>

#include "platform/wx/wx_text.h"

namespace wagora::platform {
namespace {

// Wider text wraps, as a native message box does.
constexpr int kWrapWidth = 480;

// wx has no stock labels for these buttons, so the labels are ours; they follow the
// user's language as GTK's own labels do.
struct Labels {
  const char16_t* abort;
  const char16_t* retry;
  const char16_t* ignore;
};

Labels LabelsForUser() {
  const wxString language = wxUILocale::GetLanguageCanonicalName(wxUILocale::GetSystemLanguage());
  if (language.StartsWith("ja")) return {u"中止(&A)", u"再試行(&R)", u"無視(&I)"};
  return {u"&Abort", u"&Retry", u"&Ignore"};
}

wxArtID ArtOf(long iconFlag) {
  switch (iconFlag) {
    case wxICON_ERROR:
      return wxART_ERROR;
    case wxICON_QUESTION:
      return wxART_QUESTION;
    case wxICON_WARNING:
      return wxART_WARNING;
    case wxICON_INFORMATION:
      return wxART_INFORMATION;
    default:
      return wxArtID();
  }
}

class AbortRetryIgnoreDialog : public wxDialog {
 public:
  // No close box and no Escape: the box only ends through one of its three buttons.
  AbortRetryIgnoreDialog(const wxString& message, const wxString& caption, long iconFlag)
      : wxDialog(nullptr, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxCAPTION) {
    SetEscapeId(wxID_NONE);
    const int gap = FromDIP(12);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    const wxArtID art = ArtOf(iconFlag);
    if (!art.empty()) {
      const wxBitmapBundle icon = wxArtProvider::GetBitmapBundle(art, wxART_MESSAGE_BOX);
      if (icon.IsOk()) body->Add(new wxStaticBitmap(this, wxID_ANY, icon), 0, wxRIGHT, gap);
    }
    auto* text = new wxStaticText(this, wxID_ANY, message);
    text->Wrap(FromDIP(kWrapWidth));
    body->Add(text, 1, wxALIGN_CENTER_VERTICAL);

    const Labels labels = LabelsForUser();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    wxButton* abort = AddButton(buttons, wxID_ABORT, ToWx(labels.abort));
    AddButton(buttons, wxID_RETRY, ToWx(labels.retry));
    AddButton(buttons, wxID_IGNORE, ToWx(labels.ignore));
    // The first button answers Return, as the first button of every other box does.
    abort->SetDefault();
    abort->SetFocus();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxALL | wxEXPAND, 2 * gap);
    top->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, gap);
    SetSizerAndFit(top);
    CentreOnScreen();
  }

 private:
  wxButton* AddButton(wxSizer* row, int id, const wxString& label) {
    auto* button = new wxButton(this, id, label);
    row->Add(button, 0, wxLEFT, FromDIP(6));
    button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndModal(id); });
    return button;
  }
};

}  // namespace

wxString RetryButtonLabel() {
  return ToWx(LabelsForUser().retry);
}

int ShowAbortRetryIgnore(const wxString& message, const wxString& caption, long iconFlag) {
  AbortRetryIgnoreDialog dialog(message, caption, iconFlag);
  return dialog.ShowModal();
}

std::unique_ptr<wxDialog> MakeAbortRetryIgnore(const wxString& message, const wxString& caption,
                                               long iconFlag) {
  return std::make_unique<AbortRetryIgnoreDialog>(message, caption, iconFlag);
}

}  // namespace wagora::platform
