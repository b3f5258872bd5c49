// 選択, 検索 and 置き換え: the dialogs of the common-dialog object opened from statements.
#include "gui/dialog_commands.h"

#include "dialogs/comdlg.h"
#include "gui/registry.h"

namespace wagora::gui {

namespace {

using dialogs::Comdlg;
using platform::kNoWidget;
using platform::PropertyValue;
using platform::WidgetId;
using platform::WidgetKind;
using platform::WidgetProperty;

// The window the dialogs belong to: the current window, once the script has any. A dialog asked
// for before any window exists needs none, and none is made for it.
WidgetId OwnerWindow() {
  if (!MainWindowIfMade()) return kNoWidget;
  return CurrentWindow().id;
}

// The font of a window, which the font dialog starts from.
platform::FontChoice FontOf(WidgetId window) {
  platform::FontChoice font;
  if (window == kNoWidget) return font;
  platform::WidgetService& widgets = Ui().Widgets();
  PropertyValue value;
  const auto get = [&](WidgetProperty property) {
    return widgets.Get(window, property, value) == platform::PropertyResult::kOk;
  };
  if (get(WidgetProperty::kFontName) && std::holds_alternative<ustring>(value))
    font.name = std::get<ustring>(value);
  if (get(WidgetProperty::kFontSize) && std::holds_alternative<double>(value))
    font.size = std::get<double>(value);
  const auto flag = [&](WidgetProperty property) {
    return get(property) && std::holds_alternative<bool>(value) && std::get<bool>(value);
  };
  font.bold = flag(WidgetProperty::kFontBold);
  font.italic = flag(WidgetProperty::kFontItalic);
  font.underline = flag(WidgetProperty::kFontUnderline);
  font.strikethrough = flag(WidgetProperty::kFontStrike);
  return font;
}

// 「kind」を選択: the kind is compared as written.
void SelectCommand(StatementRecord& record, RunContext&) {
  const ustring kind = TrimAllBlanks(WrittenWord(record.Object));
  Comdlg& comdlg = dialogs::TheComdlg();
  const WidgetId owner = OwnerWindow();
  if (kind == u"開くファイル") {
    comdlg.ShowOpen(owner, u"", u"");
  } else if (kind == u"保存するファイル") {
    comdlg.Flags |= dialogs::flags::kFileOverwritePrompt;
    comdlg.ShowSave(owner, u"", u"");
  } else if (kind == u"フォルダ") {
    comdlg.FileName = comdlg.ShowDir(owner, comdlg.FileName);
  } else if (kind == u"色") {
    comdlg.ShowColor(owner);
    if (comdlg.Cancel) comdlg.Color = 0;
  } else if (kind == u"フォント") {
    comdlg.ShowFont(owner, FontOf(owner));
  } else if (kind == u"ページ設定") {
    comdlg.ShowPrintPage(owner, dialogs::flags::kPageUseMargins);
  } else {
    ShowCatalogueError(ErrorId::NotSelectable, kIconWarning, kind);
    return;
  }
  comdlg.Flags = 0;
}

bool IsTextBox(const ObjectRef& object) {
  if (!object || object.plain || object.control == kNoWidget) return false;
  const std::optional<WidgetKind> kind = Ui().Widgets().KindOf(object.control);
  return kind == WidgetKind::kText || kind == WidgetKind::kMultiLineText;
}

// 「find」を「replacement」に「text box」から置き換え: the replace dialog on the text box.
void ReplaceCommand(StatementRecord& record, RunContext&) {
  std::vector<ustring> slots = {u"から"};
  BindExtraParticles(record, slots);
  const ustring name = TrimAllBlanks(WrittenWord(slots[0]));
  const ObjectRef object = FindObject(name, false);
  if (!object) return;
  if (!IsTextBox(object)) {
    ShowCatalogueError(ErrorId::MissingObject, kIconError, name);
    return;
  }
  const ustring find = EvaluateCopy(record.Object);
  const ustring replacement = EvaluateCopy(record.Target);
  dialogs::TheComdlg().ShowFind(OwnerWindow(), object.control, dialogs::flags::kFindOfCommands,
                                find, true, replacement);
}

// 「value」を「list」から検索 over the values of a variable that holds a list: the 0-based
// position of the last element equal to the value. False when the name holds no such list.
bool SearchVariable(ustring_view name, const ustring& value) {
  const std::optional<ustring> held = ReadVariable(name);
  if (!held) return false;
  const ustring list = ReplaceAll(ReplaceAll(*held, u"、", u","), u"，", u",");
  if (list.find(u',') == ustring::npos) return false;
  std::vector<ustring> elements;
  size_t start = 0;
  while (true) {
    const size_t end = list.find(u',', start);
    elements.push_back(list.substr(start, end - start));
    if (end == ustring::npos) break;
    start = end + 1;
  }
  for (size_t i = elements.size(); i-- > 0;) {
    if (elements[i] == value) {
      LastResult().Set(IntToText(static_cast<long long>(i)));
      break;
    }
  }
  return true;
}

// 「value」を「object」から検索: a list box selects its first row that begins with the value, a
// text box opens the find dialog with the value to find.
void SearchCommand(StatementRecord& record, RunContext&) {
  std::vector<ustring> slots = {u"から"};
  BindExtraParticles(record, slots);
  const ustring value = EvaluateCopy(record.Object);
  const ustring name = TrimAllBlanks(WrittenWord(slots[0].empty() ? record.Object : slots[0]));
  if (!slots[0].empty() && SearchVariable(name, value)) return;
  const ObjectRef object = FindObject(name, true);
  if (IsTextBox(object)) {
    dialogs::TheComdlg().ShowFind(OwnerWindow(), object.control, dialogs::flags::kFindOfCommands,
                                  value, false, u"");
    return;
  }
  platform::WidgetService& widgets = Ui().Widgets();
  const std::optional<WidgetKind> kind =
      object && !object.plain ? widgets.KindOf(object.Widget()) : std::nullopt;
  if (kind == WidgetKind::kList) {
    PropertyValue count;
    widgets.Get(object.control, WidgetProperty::kItemCount, count);
    const int rows = std::holds_alternative<int>(count) ? std::get<int>(count) : 0;
    for (int row = 0; row < rows; ++row) {
      ustring text;
      if (widgets.ItemText(object.control, row, text) == platform::PropertyResult::kOk &&
          StartsWith(text, value)) {
        widgets.Set(object.control, WidgetProperty::kSelectedIndex, row);
        return;
      }
    }
    widgets.Set(object.control, WidgetProperty::kSelectedIndex, -1);
    return;
  }
  ShowCatalogueError(ErrorId::MissingObject, kIconError, name);
}

const HandlerRow kRows[] = {
    {u"選択", SelectCommand},
    {u"置き換え", ReplaceCommand},
    {u"検索", SearchCommand},
};

}  // namespace

const std::span<const HandlerRow> kDialogCommandTable(kRows);

}  // namespace wagora::gui
