// GTK's common dialogs through wx, and the find-and-replace dialog with its own event loop.
#include "platform/wx/wx_common_dialogs.h"

#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/paper.h>
#include <wx/printdlg.h>
#include <wx/radiobox.h>
#include <wx/utils.h>

#include "platform/wx/wx_console_answer.h"
#include "platform/wx/wx_file_filter.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_widgets.h"

// The font chooser's filter, which wx does not offer: GTK and Pango are there under wx anyway.
extern "C" {
using WagoraFontFilter = int (*)(const void* family, const void* face, void* data);
void gtk_font_chooser_set_filter_func(void* chooser, WagoraFontFilter filter, void* data,
                                      void (*destroy)(void*));
int pango_font_family_is_monospace(void* family);
// Called only for their side effect of registering Pango's types before the font chooser is built.
unsigned long pango_font_family_get_type();
unsigned long pango_font_face_get_type();
}

namespace wagora::platform {
namespace {

// Unpacks a colour stored as 0xRRGGBB, red in bits 16 to 23. For example, 0x336699 gives red 0x33,
// green 0x66 and blue 0x99. Bits above 23 are dropped.
wxColour WxColourOf(int colour) {
  return wxColour((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// Packs the channels back into the 0xRRGGBB form that WxColourOf reads. A colour that is not set
// answers 0, which is black.
int ColourOfWx(const wxColour& colour) {
  if (!colour.IsOk()) return 0;
  return (colour.Red() << 16) | (colour.Green() << 8) | colour.Blue();
}

// The font chooser's filter: a nonzero result keeps a family in the list. The face and the data
// pointer are not used.
int OnlyMonospace(const void* family, const void*, void*) {
  return pango_font_family_is_monospace(const_cast<void*>(family));
}

// wx can only disable the direction, whole-word and match-case choices; a dialog asked to hide
// them hides what it disabled and shrinks to what is left.
void HideDisabledChoices(wxWindow* dialog) {
  // Layout and Fit run only when something was hidden, so a dialog that keeps all its choices
  // keeps its size.
  bool hidden = false;
  for (wxWindow* child : dialog->GetChildren()) {
    // Only check boxes and radio boxes are hidden. IsThisEnabled reads the control's own state,
    // not the state it inherits from the dialog.
    if ((wxDynamicCast(child, wxCheckBox) || wxDynamicCast(child, wxRadioBox)) &&
        !child->IsThisEnabled()) {
      child->Hide();
      hidden = true;
    }
  }
  if (hidden) {
    dialog->Layout();
    dialog->Fit();
  }
}

// Bind and Unbind both go through this one list of the five find events, so the two always cover
// the same types.
template <typename Do>
void ForEachFindEvent(Do action) {
  action(wxEVT_FIND);
  action(wxEVT_FIND_NEXT);
  action(wxEVT_FIND_REPLACE);
  action(wxEVT_FIND_REPLACE_ALL);
  action(wxEVT_FIND_CLOSE);
}

// When the direction choice is not shown, the search always runs downward, whatever the event's
// flags say.
FindState StateOf(const wxFindDialogEvent& event, const FindDialogRequest& request) {
  FindState state;
  state.findText = FromWx(event.GetFindString());
  state.replaceText = FromWx(event.GetReplaceString());
  const int flags = event.GetFlags();
  state.matchCase = (flags & wxFR_MATCHCASE) != 0;
  state.wholeWord = (flags & wxFR_WHOLEWORD) != 0;
  state.down = (flags & wxFR_DOWN) != 0 || !request.showDirection;
  return state;
}

}  // namespace

WxCommonDialogs::WxCommonDialogs(WxWidgets& widgets, std::function<void()> pump)
    : widgets_(widgets), pump_(std::move(pump)) {}

WxCommonDialogs::~WxCommonDialogs() = default;

void WxCommonDialogs::AnswerAtConsole(ConsoleBoxes& console) {
  console_ = std::make_unique<ConsoleDialogs>(console);
}

// A missing owner, an id with no native window, or a hidden window all give nullptr. The dialog
// then has no parent window.
wxWindow* WxCommonDialogs::Owner(WidgetId owner) {
  // Dialogs see the captions the script has written, which a pump may not have given yet.
  widgets_.ApplyPending();
  wxWindow* window = owner == kNoWidget ? nullptr : widgets_.NativeOf(owner);
  return window && window->IsShown() ? window : nullptr;
}

DialogOutcome WxCommonDialogs::ChooseFiles(const FileDialogRequest& request,
                                           std::vector<ustring>& paths) {
  // An empty filter falls back to wx's default wildcard.
  const ustring wildcard = WxWildcardOf(request.filter);
  long style = request.save ? wxFD_SAVE : wxFD_OPEN;
  // The overwrite prompt applies only when saving. The must-exist and multiple-selection flags
  // apply only when opening.
  if (request.save && request.confirmOverwrite) style |= wxFD_OVERWRITE_PROMPT;
  if (!request.save && request.mustExist) style |= wxFD_FILE_MUST_EXIST;
  if (!request.save && request.multiple) style |= wxFD_MULTIPLE;
  DialogOutcome outcome = DialogOutcome::kCancelled;
  {
    wxFileDialog dialog(
        Owner(request.owner), ToWx(ConsoleDialogs::FileDialogTitle(request)), ToWx(request.folder),
        ToWx(request.fileName),
        wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : ToWx(wildcard), style);
    // The dialog is still built, and platform::AnswerAtConsole gets it while console_ supplies the
    // answer. The qualified name is needed because the member AnswerAtConsole hides the free
    // function here.
    if (console_) {
      outcome =
          platform::AnswerAtConsole(dialog, [&] { return console_->ChooseFiles(request, paths); });
    } else if (dialog.ShowModal() == wxID_OK) {
      wxArrayString chosen;
      // GetPaths serves only a dialog made with wxFD_MULTIPLE; a single choice comes from GetPath.
      if (request.multiple) {
        dialog.GetPaths(chosen);
      } else {
        chosen.Add(dialog.GetPath());
      }
      paths.clear();
      for (const wxString& path : chosen) paths.push_back(FromWx(path));
      // `paths` is replaced only after OK and keeps its contents on cancel. An OK with no path
      // still counts as cancelled.
      outcome = paths.empty() ? DialogOutcome::kCancelled : DialogOutcome::kChosen;
    }
  }
  // Runs after the block has destroyed the dialog. Every other dialog method ends the same way.
  RefreshScreen();
  return outcome;
}

DialogOutcome WxCommonDialogs::ChooseFolder(WidgetId owner, ustring_view title, ustring_view start,
                                            ustring& path) {
  DialogOutcome outcome = DialogOutcome::kCancelled;
  {
    wxDirDialog dialog(Owner(owner), ToWx(title), ToWx(start),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (console_) {
      outcome = platform::AnswerAtConsole(
          dialog, [&] { return console_->ChooseFolder(owner, title, start, path); });
    } else if (dialog.ShowModal() == wxID_OK) {
      // On cancel `path` keeps the value it came in with.
      path = FromWx(dialog.GetPath());
      outcome = DialogOutcome::kChosen;
    }
  }
  RefreshScreen();
  return outcome;
}

DialogOutcome WxCommonDialogs::ChooseColour(ColourDialogRequest& request) {
  wxColourData data;
  data.SetColour(WxColourOf(request.colour));
  // With showEditor the colour editor is open from the start.
  data.SetChooseFull(request.showEditor);
  // Custom colour i goes to wx's slot i, and the slot is read back at the same index after OK.
  for (int i = 0; i < static_cast<int>(request.custom.size()); ++i) {
    data.SetCustomColour(i, WxColourOf(request.custom[i]));
  }
  DialogOutcome outcome = DialogOutcome::kCancelled;
  {
    wxColourDialog dialog(Owner(request.owner), &data);
    dialog.SetTitle(ToWx(ConsoleDialogs::kColourTitle));
    if (console_) {
      outcome = platform::AnswerAtConsole(dialog, [&] { return console_->ChooseColour(request); });
    } else if (dialog.ShowModal() == wxID_OK) {
      const wxColourData& chosen = dialog.GetColourData();
      request.colour = ColourOfWx(chosen.GetColour());
      for (int i = 0; i < static_cast<int>(request.custom.size()); ++i) {
        const wxColour custom = chosen.GetCustomColour(i);
        // A slot that wx leaves unset keeps the request's earlier colour.
        if (custom.IsOk()) request.custom[i] = ColourOfWx(custom);
      }
      outcome = DialogOutcome::kChosen;
    }
  }
  RefreshScreen();
  return outcome;
}

DialogOutcome WxCommonDialogs::ChooseFont(FontDialogRequest& request) {
  const FontChoice& start = request.font;
  // A size of zero or below starts the chooser at 10 points.
  wxFontInfo info(start.size > 0 ? start.size : 10.0);
  if (!start.name.empty()) info.FaceName(ToWx(start.name));
  info.Bold(start.bold)
      .Italic(start.italic)
      .Underlined(start.underline)
      .Strikethrough(start.strikethrough);
  wxFontData data;
  data.SetInitialFont(wxFont(info));
  data.SetColour(WxColourOf(start.colour));
  data.EnableEffects(request.effects);
  // GTK's font chooser is built from a description that names Pango's font types, which the
  // builder cannot find unless they have been registered: without this it crashes.
  pango_font_family_get_type();
  pango_font_face_get_type();
  DialogOutcome outcome = DialogOutcome::kCancelled;
  {
    wxFontDialog dialog(Owner(request.owner), data);
    dialog.SetTitle(ToWx(ConsoleDialogs::kFontTitle));
    // The Pango filter is attached only when the dialog has a native widget. Without one,
    // fixedPitch has no effect.
    if (request.fixedPitch && dialog.GetHandle()) {
      gtk_font_chooser_set_filter_func(dialog.GetHandle(), OnlyMonospace, nullptr, nullptr);
    }
    if (console_) {
      outcome = platform::AnswerAtConsole(dialog, [&] { return console_->ChooseFont(request); });
    } else if (dialog.ShowModal() == wxID_OK) {
      const wxFont chosen = dialog.GetFontData().GetChosenFont();
      // An OK that returns no valid font leaves the request unchanged and answers kCancelled.
      if (chosen.IsOk()) {
        FontChoice& font = request.font;
        font.name = FromWx(chosen.GetFaceName());
        font.size = chosen.GetFractionalPointSize();
        // Normal weight is 400, so medium (500) and heavier count as bold. For example, 700 gives
        // true and 400 gives false.
        font.bold = chosen.GetNumericWeight() > 400;
        // Any style other than normal counts as italic, slanted included.
        font.italic = chosen.GetStyle() != wxFONTSTYLE_NORMAL;
        // GTK's chooser offers neither lines nor a colour: those stay as they were.
        outcome = DialogOutcome::kChosen;
      }
    }
  }
  RefreshScreen();
  return outcome;
}

DialogOutcome WxCommonDialogs::SetUpPage(PageSetupRequest& request) {
  // GTK's page-setup dialog runs a loop of its own that only its buttons end: at the console
  // the settings are asked for without it.
  if (console_) return console_->SetUpPage(request);
  wxPageSetupDialogData data;
  // margins holds left, top, right and bottom, in that order. wx's margins are in millimetres.
  data.SetMarginTopLeft(wxPoint(request.margins[0], request.margins[1]));
  data.SetMarginBottomRight(wxPoint(request.margins[2], request.margins[3]));
  data.GetPrintData().SetOrientation(request.landscape ? wxLANDSCAPE : wxPORTRAIT);
  DialogOutcome outcome = DialogOutcome::kCancelled;
  {
    wxPageSetupDialog dialog(Owner(request.owner), &data);
    if (dialog.ShowModal() == wxID_OK) {
      const wxPageSetupDialogData& chosen = dialog.GetPageSetupDialogData();
      const wxPoint topLeft = chosen.GetMarginTopLeft();
      const wxPoint bottomRight = chosen.GetMarginBottomRight();
      request.margins = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
      request.landscape = chosen.GetPrintData().GetOrientation() == wxLANDSCAPE;
      // Without a paper database, or with an unknown paper id, request.paper keeps its earlier
      // value.
      const wxPrintPaperType* paper =
          wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(chosen.GetPaperId())
                                  : nullptr;
      if (paper) request.paper = FromWx(paper->GetName());
      outcome = DialogOutcome::kChosen;
    }
  }
  RefreshScreen();
  return outcome;
}

void WxCommonDialogs::RunFind(const FindDialogRequest& request, FindListener& listener) {
  int flags = 0;
  if (request.state.down) flags |= wxFR_DOWN;
  if (request.state.matchCase) flags |= wxFR_MATCHCASE;
  if (request.state.wholeWord) flags |= wxFR_WHOLEWORD;
  // A member rather than a local, because the modeless dialog keeps a pointer to this data while
  // it is open. Each call replaces the data of the previous dialog.
  findData_ = std::make_unique<wxFindReplaceData>(flags);
  findData_->SetFindString(ToWx(request.state.findText));
  findData_->SetReplaceString(ToWx(request.state.replaceText));
  // wx's style flags work inversely: each NO flag removes a choice the request does not want.
  long style = request.replace ? wxFR_REPLACEDIALOG : 0;
  if (!request.showDirection) style |= wxFR_NOUPDOWN;
  if (!request.showWholeWord) style |= wxFR_NOWHOLEWORD;
  if (!request.showMatchCase) style |= wxFR_NOMATCHCASE;
  auto* dialog =
      new wxFindReplaceDialog(Owner(request.owner), findData_.get(),
                              ToWx(ConsoleDialogs::FindDialogTitle(request.replace)), style);
  // Must follow construction, since the dialog creates its controls in the constructor.
  HideDisabledChoices(dialog);

  // Set by the close event. The pump loop below watches it.
  bool closed = false;
  const auto onFind = [&](wxFindDialogEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_FIND_CLOSE) {
      closed = true;
      return;
    }
    // wxEVT_FIND and wxEVT_FIND_NEXT both become kFindNext.
    const FindAction action = type == wxEVT_FIND_REPLACE       ? FindAction::kReplace
                              : type == wxEVT_FIND_REPLACE_ALL ? FindAction::kReplaceAll
                                                               : FindAction::kFindNext;
    listener.OnFind(action, StateOf(event, request));
  };
  // The handler captures `closed`, `request` and `listener` by reference, so it must be unbound
  // below before they go out of scope.
  ForEachFindEvent([&](const auto& type) { dialog->Bind(type, onFind); });
  dialog->Show();
  // The dialog is shown and redrawn first, so it is on the screen while the console answers for
  // it.
  if (console_) {
    RefreshScreen();
    console_->RunFind(request, listener);
  } else {
    // The script waits in the command until the dialog is closed; its windows stay alive.
    while (!closed && !listener.Stopped()) {
      pump_();
      wxMilliSleep(10);
    }
  }
  ForEachFindEvent([&](const auto& type) { dialog->Unbind(type, onFind); });
  // Deleted at once rather than at the next idle time: none of its handlers is running now, and
  // the focus it gives back must be back before the caller touches the text box again.
  delete dialog;
  RefreshScreen();
}

}  // namespace wagora::platform
