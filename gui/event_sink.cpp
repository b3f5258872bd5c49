// Widget events become calls of the script's event procedures. A control's event tries, in order,
// the procedure of its name (ボタン1をクリック, 決定をクリック), of its kind (ボタンをクリック),
// and of its name under its window's word (ウィンドウのボタン1をクリック); a window's event tries
// its registered name, then its window word. Controls of a window made by the script carry the
// window's name first (ウィンドウ2のボタン1をクリック).
#include "gui/event_sink.h"

#include <array>

#include "engine/api.h"
#include "gui/registry.h"
#include "gui/window_close.h"

namespace wagora::gui {

namespace {

using platform::WidgetEvent;
using platform::WidgetEventKind;
using platform::WidgetKind;
using E = WidgetEventKind;
using K = WidgetKind;

// Which events of which kinds run a procedure, and the word that ends its name.
struct EventRow {
  WidgetEventKind event;
  std::u16string_view what;
  uint32_t kinds;
};

constexpr std::array kEventRows = {
    EventRow{E::kClick, u"をクリック",
             KindSet(K::kWindow, K::kButton, K::kCheck, K::kOption, K::kDropDownList, K::kComboBox,
                     K::kImage, K::kLabel, K::kList, K::kPicture, K::kText, K::kMultiLineText)},
    EventRow{E::kValueChange, u"をクリック",
             KindSet(K::kVScrollBar, K::kHScrollBar, K::kFolderList, K::kDriveList)},
    EventRow{E::kDoubleClick, u"をダブルクリック",
             KindSet(K::kWindow, K::kDropDownList, K::kComboBox, K::kFrame, K::kImage, K::kLabel,
                     K::kList, K::kOption, K::kPicture, K::kText, K::kMultiLineText)},
    EventRow{E::kTextChange, u"が変化",
             KindSet(K::kDropDownList, K::kComboBox, K::kText, K::kMultiLineText)},
    EventRow{E::kFocusGot, u"に入る",
             KindSet(K::kButton, K::kCheck, K::kOption, K::kDropDownList, K::kComboBox, K::kList,
                     K::kText, K::kMultiLineText, K::kVScrollBar, K::kHScrollBar, K::kFolderList,
                     K::kDriveList)},
    EventRow{E::kCloseRequest, u"を閉じる", KindSet(K::kWindow)},
};

const EventRow* FindEventRow(WidgetEventKind event, WidgetKind kind) {
  for (const EventRow& row : kEventRows) {
    if (row.event == event && (row.kinds & KindBit(kind))) return &row;
  }
  return nullptr;
}

// Runs the procedure with the object as この, and puts この and その back afterwards.
bool RunFor(const ObjectRef& object, std::initializer_list<ustring> names) {
  const ObjectRef savedSono = Sono();
  const ObjectRef savedKono = Kono();
  Kono() = object;
  if (object.control == platform::kNoWidget) SetCurrentWindow(*object.window);
  bool ran = false;
  for (const ustring& name : names) {
    if (name.empty()) continue;
    if (RunProcedureByName(name)) {
      ran = true;
      break;
    }
  }
  Sono() = savedSono;
  Kono() = savedKono;
  return ran;
}

void WindowEvent(GuiWindow& window, std::u16string_view what) {
  if (StopRequested()) return;
  RunFor(
      {&window, platform::kNoWidget},
      {window.tag.empty() ? ustring() : window.tag + ustring(what), window.type + ustring(what)});
}

void ControlEvent(const ControlInfo& info, platform::WidgetId control, std::u16string_view what) {
  GuiWindow& window = *info.window;
  const ustring prefix = window.tag.empty() ? ustring() : window.tag + u"の";
  const ustring kindName = prefix + ustring(info.kind->word) + ustring(what);
  const ObjectRef object{&window, control};
  if (info.number == 0 && !window.aliases.contains(control)) {
    RunFor(object, {kindName});
    return;
  }
  const ustring name = ControlName(control);
  RunFor(object,
         {prefix + name + ustring(what), kindName, window.type + u"の" + name + ustring(what)});
}

class Sink final : public platform::WidgetEventSink {
 public:
  void OnWidgetEvent(WidgetEvent& event) override {
    const auto kind = Ui().Widgets().KindOf(event.widget);
    if (!kind) return;
    if (*kind == K::kWindow) {
      GuiWindow* window = WindowOfWidget(event.widget);
      if (!window) return;
      if (event.kind == E::kCloseRequest) {
        event.cancelled = !CloseWindow(*window, false);
        return;
      }
      RunWindowEvent(*window, event.kind);
      return;
    }
    const ControlInfo* info = FindControlInfo(event.widget);
    if (!info) return;
    if (const EventRow* row = FindEventRow(event.kind, *kind)) {
      // The info may go while the procedure runs (it may remove its own control): a copy is used.
      const ControlInfo copy = *info;
      ControlEvent(copy, event.widget, row->what);
    }
  }
};

}  // namespace

void RunWindowEvent(GuiWindow& window, platform::WidgetEventKind event) {
  if (const EventRow* row = FindEventRow(event, K::kWindow)) WindowEvent(window, row->what);
}

void InstallEventSink() {
  static Sink sink;
  Ui().Widgets().SetEventSink(&sink);
}

}  // namespace wagora::gui
