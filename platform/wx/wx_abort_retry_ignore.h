// The three-button Abort / Retry / Ignore box, which wxMessageDialog cannot lay out.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <memory>

namespace wagora::platform {

// Shows the box modally and answers wxID_ABORT, wxID_RETRY or wxID_IGNORE. `iconFlag` is
// one of wxICON_ERROR, wxICON_QUESTION, wxICON_WARNING, wxICON_INFORMATION or wxICON_NONE.
int ShowAbortRetryIgnore(const wxString& message, const wxString& caption, long iconFlag);
// The same box, not yet shown, for a caller that shows it itself.
std::unique_ptr<wxDialog> MakeAbortRetryIgnore(const wxString& message, const wxString& caption,
                                               long iconFlag);

// The label of a Retry button in the user's language, for the Retry / Cancel box too.
wxString RetryButtonLabel();

}  // namespace wagora::platform
