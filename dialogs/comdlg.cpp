// The file, folder, colour, font and page-setup dialogs of the common-dialog object.
#include "dialogs/comdlg.h"

#include <cmath>

#include "dialogs/text_search.h"
#include "engine/api.h"
#include "platform/file_system.h"
#include "platform/fonts.h"

namespace wagora::dialogs {
namespace {

platform::CommonDialogs& Dialogs() {
  return Ui().Dialogs();
}

bool IsFolder(ustring_view path) {
  return !path.empty() && platform::StatusOf(ToUtf8(path)).isFolder;
}

}  // namespace

Comdlg& TheComdlg() {
  static Comdlg comdlg;
  return comdlg;
}

ustring Comdlg::ShowFile(WidgetId owner, ustring_view filter, ustring_view folder, bool save) {
  Cancel = false;
  platform::FileDialogRequest request;
  request.owner = owner;
  request.title = DialogTitle;
  request.filter = filter.empty() ? Filter : ustring(filter);
  request.folder = ustring(folder);
  request.save = save;
  // A file name with a folder part gives the folder to start in and the name to suggest.
  const size_t slash = FileName.rfind(u'/');
  if (slash != ustring::npos) {
    if (request.folder.empty()) request.folder = FileName.substr(0, slash + 1);
    request.fileName = FileName.substr(slash + 1);
  } else {
    request.fileName = FileName;
  }
  // A folder that is not there would leave the dialog nowhere: it starts in the current folder.
  if (!IsFolder(request.folder)) request.folder = FromUtf8(platform::CurrentFolder());
  if (save) {
    request.confirmOverwrite = (Flags & flags::kFileOverwritePrompt) != 0;
  } else {
    request.multiple = (Flags & flags::kFileMultiSelect) != 0;
    // Without any flag, only a file that exists may be opened.
    request.mustExist = Flags == 0 || (Flags & flags::kFileMustExist) != 0;
  }
  std::vector<ustring> paths;
  if (Dialogs().ChooseFiles(request, paths) != platform::DialogOutcome::kChosen || paths.empty()) {
    FileName.clear();
    Cancel = true;
    return {};
  }
  ustring chosen = paths[0];
  for (size_t i = 1; i < paths.size(); ++i) chosen += u"," + paths[i];
  FileName = chosen;
  return chosen;
}

ustring Comdlg::ShowOpen(WidgetId owner, ustring_view filter, ustring_view folder) {
  return ShowFile(owner, filter, folder, false);
}

ustring Comdlg::ShowSave(WidgetId owner, ustring_view filter, ustring_view folder) {
  return ShowFile(owner, filter, folder, true);
}

ustring Comdlg::ShowDir(WidgetId owner, ustring_view start) {
  Cancel = false;
  const ustring from = IsFolder(start) ? ustring(start) : FromUtf8(platform::CurrentFolder());
  ustring path;
  if (Dialogs().ChooseFolder(owner, u"フォルダを選択してください。", from, path) !=
      platform::DialogOutcome::kChosen) {
    Cancel = true;
    return {};
  }
  if (path.empty() || path.back() != u'/') path.push_back(u'/');
  return path;
}

int Comdlg::ShowColor(WidgetId owner) {
  Cancel = false;
  platform::ColourDialogRequest request;
  request.owner = owner;
  request.colour = Color;
  request.custom = CustColors;
  request.showEditor = (Flags & flags::kColourFullOpen) != 0;
  request.editorAllowed = (Flags & flags::kColourPreventFullOpen) == 0;
  if (Dialogs().ChooseColour(request) != platform::DialogOutcome::kChosen) {
    Cancel = true;
    return 0;
  }
  Color = request.colour;
  CustColors = request.custom;
  return Color;
}

ustring Comdlg::ShowFont(WidgetId owner, const platform::FontChoice& startFont) {
  Cancel = false;
  platform::FontDialogRequest request;
  request.owner = owner;
  request.font = startFont;
  if (!FontName.empty()) request.font.name = FontName;
  if (FontSize > 0) request.font.size = FontSize;
  request.font.bold = FontBold;
  request.font.italic = FontItalic;
  request.font.underline = FontUnderline;
  request.font.strikethrough = FontStrikethrough;
  request.font.colour = Color;
  request.effects = (Flags & flags::kFontEffects) != 0;
  request.fixedPitch = (Flags & flags::kFontFixedPitchOnly) != 0;
  if (Dialogs().ChooseFont(request) != platform::DialogOutcome::kChosen) {
    Cancel = true;
    return {};
  }
  const platform::FontChoice& font = request.font;
  // The toolkit names a font by its first family name, often the Latin one; scripts know the
  // fonts by the names the font list gives them.
  FontName = platform::ListedFamilyName(font.name);
  FontSize = std::nearbyint(font.size);
  FontBold = font.bold;
  FontItalic = font.italic;
  FontUnderline = font.underline;
  FontStrikethrough = font.strikethrough;
  Color = font.colour;
  return FontName;
}

bool Comdlg::ShowPrintPage(WidgetId owner, int32_t pageFlags) {
  Cancel = false;
  platform::PageSetupRequest request;
  request.owner = owner;
  // Without the margins flag the dialog starts from no margins, as the system's does.
  if (pageFlags & flags::kPageUseMargins) request.margins = PrintMargins;
  request.landscape = Landscape;
  request.paper = Paper;
  if (Dialogs().SetUpPage(request) != platform::DialogOutcome::kChosen) {
    Cancel = true;
    return false;
  }
  PrintMargins = request.margins;
  Landscape = request.landscape;
  Paper = request.paper;
  return true;
}

void Comdlg::ShowFind(WidgetId owner, WidgetId textBox, int32_t findFlags, ustring_view findText,
                      bool replace, ustring_view replaceText) {
  if (findOpen_) return;
  platform::FindDialogRequest request;
  request.owner = owner;
  request.replace = replace;
  request.showDirection = (findFlags & flags::kFindHideUpDown) == 0;
  request.showWholeWord = (findFlags & flags::kFindHideWholeWord) == 0;
  request.showMatchCase = (findFlags & flags::kFindHideMatchCase) == 0;
  request.state.findText = ustring(findText);
  request.state.replaceText = ustring(replaceText);
  request.state.matchCase = (findFlags & flags::kFindMatchCase) != 0;
  request.state.wholeWord = (findFlags & flags::kFindWholeWord) != 0;
  // A dialog that offers no direction searches towards the end.
  request.state.down = (findFlags & flags::kFindDown) != 0 || !request.showDirection;
  TextBoxSearch search(textBox);
  findOpen_ = true;
  Dialogs().RunFind(request, search);
  search.Finish();
  findOpen_ = false;
}

}  // namespace wagora::dialogs
