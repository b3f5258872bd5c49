// The common dialogs: open and save files, choose a folder, a colour, a font or the page settings,
// and the modeless find-and-replace dialog of text boxes. Requests say what the dialog offers in
// the platform's own terms; which script flag means what is decided above this layer.
#pragma once

#include <array>
#include <vector>

#include "base/text.h"
#include "platform/widgets.h"

namespace wagora::platform {

enum class DialogOutcome { kChosen, kCancelled, kFailed };

struct FileDialogRequest {
  WidgetId owner = kNoWidget;  // the window the dialog belongs to; kNoWidget for none
  ustring title;               // empty: the dialog's own title
  ustring filter;              // "label|patterns|label|patterns" as scripts write it; may be empty
  ustring folder;              // the folder it opens in; empty: the current folder
  ustring fileName;            // the name it suggests
  bool save = false;
  bool multiple = false;          // open: several files may be chosen
  bool mustExist = false;         // open: only existing files are accepted
  bool confirmOverwrite = false;  // save: an existing file is only chosen after a question
};

struct ColourDialogRequest {
  WidgetId owner = kNoWidget;
  int colour = 0;                // 0xRRGGBB: in, the colour it starts at; out, the choice
  std::array<int, 16> custom{};  // in and out: the custom colours the user keeps
  bool showEditor = false;       // open with the editor of new colours shown
  bool editorAllowed = true;     // false: the editor of new colours cannot be opened
};

struct FontChoice {
  ustring name;
  double size = 0;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  int colour = 0;  // 0xRRGGBB
};

struct FontDialogRequest {
  WidgetId owner = kNoWidget;
  FontChoice font;          // in: where it starts; out: the choice
  bool effects = false;     // offer underline, strike-through and colour
  bool fixedPitch = false;  // list only fonts of fixed pitch
};

struct PageSetupRequest {
  WidgetId owner = kNoWidget;
  std::array<int, 4> margins{};  // millimetres: left, top, right, bottom (in and out)
  bool landscape = false;        // in and out
  ustring paper;                 // in and out: the paper's name, empty for the default
};

// What the user asked of the find dialog.
enum class FindAction { kFindNext, kReplace, kReplaceAll };

struct FindState {
  ustring findText;
  ustring replaceText;
  bool matchCase = false;
  bool wholeWord = false;
  bool down = true;  // searching towards the end of the text
};

struct FindDialogRequest {
  WidgetId owner = kNoWidget;
  bool replace = false;  // the find-and-replace dialog rather than the find dialog
  FindState state;       // what it starts with
  bool showDirection = true;
  bool showWholeWord = true;
  bool showMatchCase = true;
};

// Receives the buttons pressed in a find dialog while it is open.
class FindListener {
 public:
  virtual ~FindListener() = default;
  virtual void OnFind(FindAction action, const FindState& state) = 0;
  // Whether the program is ending: the dialog then closes by itself.
  virtual bool Stopped() const { return false; }
};

class CommonDialogs {
 public:
  virtual ~CommonDialogs() = default;
  // On kChosen `paths` holds the full path of each file chosen (one unless multiple).
  virtual DialogOutcome ChooseFiles(const FileDialogRequest& request,
                                    std::vector<ustring>& paths) = 0;
  // On kChosen `path` holds the folder's full path.
  virtual DialogOutcome ChooseFolder(WidgetId owner, ustring_view title, ustring_view start,
                                     ustring& path) = 0;
  virtual DialogOutcome ChooseColour(ColourDialogRequest& request) = 0;
  virtual DialogOutcome ChooseFont(FontDialogRequest& request) = 0;
  virtual DialogOutcome SetUpPage(PageSetupRequest& request) = 0;
  // Shows the find dialog and returns once it has been closed; each button pressed meanwhile
  // reaches `listener`, and the window events of the program keep being delivered.
  virtual void RunFind(const FindDialogRequest& request, FindListener& listener) = 0;
};

}  // namespace wagora::platform
