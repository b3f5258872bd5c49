// The wx widgets' user actions: each reaches the native widget through the events the toolkit
// gives it when a person acts, so that the same handlers run in the same order as for real input.
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/evtloop.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>

#include "platform/widget_rules.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_widgets.h"

namespace wagora::platform {

using K = WidgetKind;
using P = WidgetProperty;

// A person reaches only what is shown and enabled, in a window that is shown and enabled, and
// nothing outside a modal window.
bool WxWidgets::Reachable(WidgetId widget) {
  // A person acts on what the screen shows: the latest captions and fonts.
  ApplyPending();
  WidgetId top = kNoWidget;
  for (WidgetId up = widget; up != kNoWidget; up = ParentOf(up)) {
    WxWidget* w = Find(up);
    if (!w || !w->window->IsShown()) return false;
    const bool enabled = w->kind == K::kWindow
                             ? std::get<bool>(w->kept[static_cast<int>(P::kEnabled)])
                             : w->window->IsThisEnabled();
    if (!enabled) return false;
    top = up;
  }
  return modal_ == kNoWidget || top == modal_;
}

void WxWidgets::SendMouse(wxWindow* window, wxEventType type, int x, int y, int button) {
  wxMouseEvent mouse(type);
  mouse.SetEventObject(window);
  mouse.SetId(window->GetId());
  mouse.SetPosition(wxPoint(x, y));
  mouse.m_leftDown = button == kMouseLeft && type != wxEVT_LEFT_UP;
  mouse.m_rightDown = button == kMouseRight && type != wxEVT_RIGHT_UP;
  mouse.m_middleDown = button == kMouseMiddle && type != wxEVT_MIDDLE_UP;
  if (type == wxEVT_LEFT_DCLICK) mouse.m_clickCount = 2;
  window->GetEventHandler()->ProcessEvent(mouse);
}

bool WxWidgets::PressFocus(WidgetId widget) {
  // A press gives the control the focus before the press itself is told, as on the desktop.
  if (TakesFocusOnPress(widgets_[widget].kind)) Focus(widget);
  return Exists(widget);
}

bool WxWidgets::ClickSteps(WidgetId widget) {
  if (!PressFocus(widget)) return false;
  wxWindow* native = widgets_[widget].window;
  const wxSize size = native->GetSize();
  SendMouse(native, wxEVT_LEFT_DOWN, size.x / 2, size.y / 2, kMouseLeft);
  if (!Exists(widget)) return false;
  SendMouse(native, wxEVT_LEFT_UP, size.x / 2, size.y / 2, kMouseLeft);
  if (!Exists(widget)) return false;
  // The toolkit's controls answer the release with their own command, after their change.
  wxCommandEvent command;
  if (auto* check = dynamic_cast<wxCheckBox*>(native)) {
    check->Set3StateValue(check->Get3StateValue() == wxCHK_UNCHECKED ? wxCHK_CHECKED
                                                                     : wxCHK_UNCHECKED);
    command.SetEventType(wxEVT_CHECKBOX);
    command.SetInt(check->Get3StateValue());
  } else if (auto* option = dynamic_cast<wxRadioButton*>(native)) {
    option->SetValue(true);
    command.SetEventType(wxEVT_RADIOBUTTON);
    command.SetInt(1);
  } else if (widgets_[widget].kind == K::kButton) {
    command.SetEventType(wxEVT_BUTTON);
  } else {
    return true;
  }
  command.SetEventObject(native);
  command.SetId(native->GetId());
  native->GetEventHandler()->ProcessEvent(command);
  return Exists(widget);
}

bool WxWidgets::SimulateClick(WidgetId widget) {
  if (!Reachable(widget)) return false;
  ClickSteps(widget);
  return true;
}

bool WxWidgets::SimulateDoubleClick(WidgetId widget) {
  if (!Reachable(widget)) return false;
  if (!ClickSteps(widget)) return true;
  wxWindow* native = widgets_[widget].window;
  const wxSize size = native->GetSize();
  SendMouse(native, wxEVT_LEFT_DCLICK, size.x / 2, size.y / 2, kMouseLeft);
  if (!Exists(widget)) return true;
  if (KindHasItems(widgets_[widget].kind)) {
    if (auto* list = dynamic_cast<wxListBox*>(native)) {
      wxCommandEvent command(wxEVT_LISTBOX_DCLICK, native->GetId());
      command.SetEventObject(native);
      command.SetInt(list->GetSelection());
      native->GetEventHandler()->ProcessEvent(command);
      if (!Exists(widget)) return true;
    }
  }
  SendMouse(native, wxEVT_LEFT_UP, size.x / 2, size.y / 2, kMouseLeft);
  return true;
}

bool WxWidgets::SimulateRightClick(WidgetId widget) {
  if (!Reachable(widget)) return false;
  if (!PressFocus(widget)) return true;
  wxWindow* native = widgets_[widget].window;
  const wxSize size = native->GetSize();
  SendMouse(native, wxEVT_RIGHT_DOWN, size.x / 2, size.y / 2, kMouseRight);
  if (Exists(widget)) SendMouse(native, wxEVT_RIGHT_UP, size.x / 2, size.y / 2, kMouseRight);
  return true;
}

bool WxWidgets::SimulateText(WidgetId widget, ustring_view text) {
  if (!Reachable(widget)) return false;
  WxWidget& w = widgets_[widget];
  // A rich text box is a text entry of the toolkit's base kind, not of GTK's.
  auto* entry = dynamic_cast<wxTextEntryBase*>(w.window);
  if (!entry || !entry->IsEditable()) return false;
  // The box takes what fits below its limit, as it does from the keyboard; SetValue is the
  // toolkit's own typing of a whole text: one text change.
  wxString typed = ToWx(text);
  const int limit = std::get<int>(w.kept[static_cast<int>(P::kMaxLength)]);
  if (w.kind == K::kText && limit > 0) typed = typed.Left(limit);
  if (w.kind == K::kRichText) {
    // A rich text box tells its clearing and its new text apart: typing is one change.
    ++quiet_;
    entry->ChangeValue(typed);
    entry->SetInsertionPointEnd();
    --quiet_;
    Raise({.kind = WidgetEventKind::kTextChange, .widget = widget});
    return true;
  }
  entry->SetValue(typed);
  if (Exists(widget)) entry->SetInsertionPointEnd();
  return true;
}

bool WxWidgets::SimulateKey(WidgetId widget, int keyCode, char32_t character, bool shift,
                            bool control, bool alt) {
  if (!Reachable(widget)) return false;
  wxWindow* native = widgets_[widget].window;
  for (const KeyStep& step : KeySteps(keyCode, character, shift, control, alt)) {
    const wxEventType type = step.kind == WidgetEventKind::kKeyDown ? wxEVT_KEY_DOWN
                             : step.kind == WidgetEventKind::kKeyUp ? wxEVT_KEY_UP
                                                                    : wxEVT_CHAR;
    wxKeyEvent key(type);
    key.SetEventObject(native);
    key.SetId(native->GetId());
    key.m_keyCode = WxKeyCodeOf(step.keyCode);
    if (type == wxEVT_CHAR) {
      key.m_keyCode = static_cast<int>(step.character);
      key.m_uniChar = static_cast<wxChar>(step.character);
    }
    key.SetShiftDown(step.shift);
    key.SetControlDown(step.control);
    key.SetAltDown(step.alt);
    native->GetEventHandler()->ProcessEvent(key);
    if (!Exists(widget)) return true;
    if (type != wxEVT_CHAR) continue;
    // The toolkit's text widgets type the character where the caret is.
    auto* entry = dynamic_cast<wxTextEntry*>(native);
    if (!entry || !entry->IsEditable()) continue;
    const long limit = std::get<int>(widgets_[widget].kept[static_cast<int>(P::kMaxLength)]);
    long from = 0, to = 0;
    entry->GetSelection(&from, &to);
    const bool full = widgets_[widget].kind == K::kText && limit > 0 &&
                      static_cast<long>(entry->GetValue().length()) - (to - from) >= limit;
    if (!full) entry->WriteText(ToWx(CharacterText(step.character)));
    if (!Exists(widget)) return true;
  }
  return true;
}

bool WxWidgets::SimulateSelect(WidgetId widget, int index) {
  if (!Reachable(widget)) return false;
  WxWidget& w = widgets_[widget];
  if (w.model) return SelectExtended(widget, w, index);
  wxWindow* native = w.window;
  if (auto* bar = dynamic_cast<wxScrollBar*>(native)) {
    const int low = std::min(std::get<int>(w.kept[static_cast<int>(P::kMinimum)]),
                             std::get<int>(w.kept[static_cast<int>(P::kMaximum)]));
    const int high = std::max(std::get<int>(w.kept[static_cast<int>(P::kMinimum)]),
                              std::get<int>(w.kept[static_cast<int>(P::kMaximum)]));
    bar->SetThumbPosition(std::clamp(index, low, high) - low);
    wxScrollEvent scroll(wxEVT_SCROLL_CHANGED, native->GetId(), bar->GetThumbPosition(),
                         bar->GetWindowStyleFlag() & wxSB_VERTICAL ? wxVERTICAL : wxHORIZONTAL);
    scroll.SetEventObject(native);
    native->GetEventHandler()->ProcessEvent(scroll);
    return true;
  }
  auto* items = dynamic_cast<wxItemContainer*>(native);
  if (!KindHasItems(w.kind) || !items || index < 0 ||
      index >= static_cast<int>(items->GetCount())) {
    return false;
  }
  wxEventType type = wxEVT_LISTBOX;
  if (auto* combo = dynamic_cast<wxComboBox*>(native)) {
    // The chosen row is written into the box before the choice is told.
    combo->SetValue(combo->GetString(index));
    if (!Exists(widget)) return true;
    combo->SetInsertionPointEnd();
    type = wxEVT_COMBOBOX;
  } else if (dynamic_cast<wxChoice*>(native)) {
    type = wxEVT_CHOICE;
  }
  SelectOnly(w, index);
  wxCommandEvent command(type, native->GetId());
  command.SetEventObject(native);
  command.SetInt(index);
  command.SetString(items->GetString(index));
  native->GetEventHandler()->ProcessEvent(command);
  return true;
}

bool WxWidgets::SimulateMouse(WidgetId widget, MouseAction action, int button, int x, int y) {
  if (!Reachable(widget)) return false;
  if (button != kMouseLeft && button != kMouseRight && button != kMouseMiddle) return false;
  wxEventType type = wxEVT_MOTION;
  if (action == MouseAction::kDown) {
    type = button == kMouseLeft    ? wxEVT_LEFT_DOWN
           : button == kMouseRight ? wxEVT_RIGHT_DOWN
                                   : wxEVT_MIDDLE_DOWN;
  } else if (action == MouseAction::kUp) {
    type = button == kMouseLeft    ? wxEVT_LEFT_UP
           : button == kMouseRight ? wxEVT_RIGHT_UP
                                   : wxEVT_MIDDLE_UP;
    // One release alone is no click: the press it would end happened elsewhere.
    widgets_[widget].pressed = false;
  }
  SendMouse(widgets_[widget].window, type, x, y, action == MouseAction::kMove ? 0 : button);
  return true;
}

bool WxWidgets::SimulateDrop(WidgetId widget, const std::vector<ustring>& paths) {
  if (!Reachable(widget) || paths.empty()) return false;
  auto* target = dynamic_cast<wxFileDropTarget*>(widgets_[widget].window->GetDropTarget());
  if (!target) return false;
  wxArrayString names;
  for (const ustring& path : paths) names.Add(ToWx(path));
  target->OnDropFiles(0, 0, names);
  return true;
}

bool WxWidgets::SimulateClose(WidgetId window) {
  WxWidget* w = Find(window);
  if (!w || w->kind != K::kWindow || !w->window->IsShown()) return false;
  // The close box asks the window to close, which the window may refuse.
  w->window->Close(false);
  return true;
}

bool WxWidgets::SimulateResize(WidgetId window, int width, int height) {
  WxWidget* w = Find(window);
  if (!w || w->kind != K::kWindow || !w->window->IsShown() || width < 0 || height < 0) {
    return false;
  }
  w->window->SetSize(width, height);
  // The desktop confirms a new size later, or not at all without a window manager: the size
  // event is given now, and the toolkit's own confirmation is no news afterwards.
  wxSizeEvent size(w->window->GetSize(), w->window->GetId());
  size.SetEventObject(w->window);
  w->window->GetEventHandler()->ProcessEvent(size);
  return true;
}

void WxWidgets::SimulateWait(int ms) {
  // The toolkit's own loop runs meanwhile, so that timers tick at their real times.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0));
  ApplyPending();
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  while (std::chrono::steady_clock::now() < end) {
    if (loop) {
      while (loop->Pending()) loop->Dispatch();
      wxTheApp->ProcessPendingEvents();
      loop->ProcessIdle();
    }
    wxMilliSleep(1);
  }
}

}  // namespace wagora::platform
