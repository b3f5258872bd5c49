// The common-dialog object: the settings and results that the file, folder, colour, font and
// page-setup dialogs share between calls, and the find and replace dialogs of text boxes.
#pragma once

#include <array>
#include <cstdint>

#include "base/text.h"
#include "platform/common_dialogs.h"

namespace wagora::dialogs {

using platform::WidgetId;

// Option flags scripts set (the values of the dialogs of the system scripts are written for).
namespace flags {
// Colour dialog.
inline constexpr int32_t kColourFullOpen = 2;
inline constexpr int32_t kColourPreventFullOpen = 4;
// Font dialog.
inline constexpr int32_t kFontEffects = 256;
inline constexpr int32_t kFontFixedPitchOnly = 16384;
// File dialogs.
inline constexpr int32_t kFileOverwritePrompt = 2;
inline constexpr int32_t kFileMultiSelect = 512;
inline constexpr int32_t kFileMustExist = 4096;
// Find dialog.
inline constexpr int32_t kFindDown = 1;
inline constexpr int32_t kFindWholeWord = 2;
inline constexpr int32_t kFindMatchCase = 4;
inline constexpr int32_t kFindHideUpDown = 0x4000;
inline constexpr int32_t kFindHideMatchCase = 0x8000;
inline constexpr int32_t kFindHideWholeWord = 0x10000;
// What the commands that open the find dialogs on text boxes pass: no direction, no whole word.
inline constexpr int32_t kFindOfCommands = kFindHideUpDown | kFindHideWholeWord;
// Page setup: start from the margins kept.
inline constexpr int32_t kPageUseMargins = 2;
}  // namespace flags

// One object for the whole process, made on first use: its members carry over from one dialog
// to the next and from one run to the next.
class Comdlg {
 public:
  int32_t Flags = 0;
  ustring DialogTitle;
  ustring Filter;  // label|patterns|label|patterns, as written
  ustring FileName;
  ustring FontName;
  double FontSize = 0;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontUnderline = false;
  bool FontStrikethrough = false;
  int Color = 0;  // 0xRRGGBB
  std::array<int, 16> CustColors;
  std::array<int, 4> PrintMargins{10, 10, 10, 10};  // millimetres: left, top, right, bottom
  bool Landscape = false;
  ustring Paper;
  bool Cancel = false;

  Comdlg() { CustColors.fill(0xFFFFFF); }

  // Each dialog is owned by `owner` (kNoWidget: none). An empty filter or folder argument takes
  // the object's filter and the folder of its file name. The chosen file (several joined by ","),
  // folder (ending in "/") or colour is kept and returned; a cancelled dialog sets Cancel and
  // returns the empty text (0 for a colour).
  ustring ShowOpen(WidgetId owner, ustring_view filter, ustring_view folder);
  ustring ShowSave(WidgetId owner, ustring_view filter, ustring_view folder);
  ustring ShowDir(WidgetId owner, ustring_view start);
  int ShowColor(WidgetId owner);
  // `startFont` is the owner's font, which the font dialog starts from where the object has
  // nothing set. Returns the face chosen.
  ustring ShowFont(WidgetId owner, const platform::FontChoice& startFont);
  bool ShowPrintPage(WidgetId owner, int32_t pageFlags);
  // Runs the find (or, with `replace`, the find-and-replace) dialog on a text box until it is
  // closed. Nothing happens while one is already open.
  void ShowFind(WidgetId owner, WidgetId textBox, int32_t findFlags, ustring_view findText,
                bool replace, ustring_view replaceText);

 private:
  ustring ShowFile(WidgetId owner, ustring_view filter, ustring_view folder, bool save);
  bool findOpen_ = false;
};

Comdlg& TheComdlg();

}  // namespace wagora::dialogs
