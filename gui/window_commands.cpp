// 閉じる, 閉じない, 焦点, 最前面, 最背面, 再描画, 移動開始, 手前 and アクティブ.
#include "gui/window_commands.h"

#include "gui/registry.h"
#include "gui/window_close.h"

namespace wagora::gui {

namespace {

using platform::kNoWidget;

// The object a command acts on: written before を, or before に (「テキスト1」に焦点).
ustring_view ObjectArgument(const StatementRecord& record) {
  return WrittenWord(record.Object.empty() ? record.Target : record.Object);
}

// A window or control the command names; nothing (reported) for a name that finds nothing or an
// object without a widget (a drive, an extension object).
ObjectRef OnScreenObject(ustring_view name) {
  ObjectRef object = FindObject(name, false);
  if (object.plain) {
    ShowCatalogueError(ErrorId::UnknownCause, kIconError,
                       u"「" + ustring(name) + u"」は、ウィンドウでもコントロールでもありません。");
    return {};
  }
  return object;
}

platform::WidgetId WidgetNamed(ustring_view name) {
  const ObjectRef object = OnScreenObject(name);
  return object ? object.Widget() : kNoWidget;
}

void Refused(ustring_view name, ustring_view what) {
  ShowCatalogueError(ErrorId::UnknownCause, kIconError,
                     u"「" + ustring(name) + u"」" + ustring(what));
}

// 閉じる: the window named, or the active window when none is named.
void CloseCommand(StatementRecord& record, RunContext&) {
  const ustring_view name = ObjectArgument(record);
  GuiWindow* window = &ActiveWindow();
  if (!name.empty()) {
    const ObjectRef object = FindObject(name, false);
    if (!object) return;
    if (!object.IsWindow()) {
      ShowCatalogueError(ErrorId::InvalidObjectToDelete, kIconError);
      return;
    }
    window = object.window;
  }
  CloseWindow(*window, true);
  PendingEventPass(PassKind::kBusy);
}

void KeepOpenCommand(StatementRecord&, RunContext&) {
  RefuseNextClose();
}

void FocusCommand(StatementRecord& record, RunContext&) {
  const ustring_view name = ObjectArgument(record);
  const platform::WidgetId widget = WidgetNamed(name);
  if (widget == kNoWidget) return;
  // A hidden or disabled control, or one behind a modal window, cannot take the keyboard.
  if (!Ui().Widgets().Focus(widget)) Refused(name, u"に焦点を移せません。");
}

void ZOrder(const StatementRecord& record, bool front) {
  const platform::WidgetId widget = WidgetNamed(ObjectArgument(record));
  if (widget != kNoWidget) Ui().Widgets().ZOrder(widget, front);
}

void FrontCommand(StatementRecord& record, RunContext&) {
  ZOrder(record, true);
}

void BackCommand(StatementRecord& record, RunContext&) {
  ZOrder(record, false);
}

// 再描画: what was drawn is shown again; the current window when nothing is named.
void RepaintCommand(StatementRecord& record, RunContext&) {
  const ustring_view name = ObjectArgument(record);
  const platform::WidgetId widget = name.empty() ? CurrentWindow().id : WidgetNamed(name);
  if (widget != kNoWidget) Ui().Widgets().Refresh(widget);
}

// The window of a named window or control.
GuiWindow* WindowNamed(ustring_view name) {
  return OnScreenObject(name).window;
}

// 移動開始: the window follows the mouse as if its title bar had been pressed, so that a window
// without a title can be dragged (run from a mouse-down procedure).
void StartMoveCommand(StatementRecord& record, RunContext&) {
  const ustring_view name = ObjectArgument(record);
  GuiWindow* window = WindowNamed(name);
  if (window && !Ui().Widgets().StartMove(window->id)) Refused(name, u"を移動できません。");
}

// 「Ｘ」を常に手前 keeps the window above all others; 「Ｘ」を常に手前しない ends that.
void TopmostCommand(StatementRecord& record, RunContext&) {
  const bool on = record.Verb.find(u"しない") == ustring::npos;
  if (GuiWindow* window = WindowNamed(ObjectArgument(record))) {
    Ui().Widgets().Set(window->id, platform::WidgetProperty::kAlwaysOnTop, on);
  }
}

// 「タイトル」をアクティブ: another program's window, found by its title, comes to the front.
void ActivateCommand(StatementRecord& record, RunContext&) {
  const ustring title = EvaluateCopy(record.Object.empty() ? record.Target : record.Object);
  if (!Ui().ActivateWindow(title, 0)) {
    ShowCatalogueError(ErrorId::UnknownCause, kIconError,
                       u"「" + title + u"」と言うウィンドウが見つかりません。");
    return;
  }
  PendingEventPass(PassKind::kBusy);
}

const HandlerRow kRows[] = {
    {u"閉じる", CloseCommand},        {u"閉じない", KeepOpenCommand},
    {u"焦点", FocusCommand},          {u"最前面", FrontCommand},
    {u"最背面", BackCommand},         {u"再描画", RepaintCommand},
    {u"移動開始", StartMoveCommand},  {u"手前", TopmostCommand},
    {u"アクティブ", ActivateCommand},
};

}  // namespace

const std::span<const HandlerRow> kWindowCommandTable(kRows);

}  // namespace wagora::gui
