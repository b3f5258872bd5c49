// The wx widgets' events: every native event a person's action causes, forwarded to the sink in
// the widget service's terms, and real file drops.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include <string_view>

#include "platform/key_stroke.h"
#include "platform/widget_rules.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_widgets.h"

namespace wagora::platform {

using K = WidgetKind;
using E = WidgetEventKind;

namespace {

struct KeyPair {
  int wx;
  int virtualKey;
};
constexpr KeyPair kKeys[] = {
    {WXK_BACK, kKeyBackspace},
    {WXK_TAB, kKeyTab},
    {WXK_RETURN, kKeyEnter},
    {WXK_NUMPAD_ENTER, kKeyEnter},
    {WXK_SHIFT, kKeyShift},
    {WXK_CONTROL, kKeyControl},
    {WXK_ALT, kKeyAlt},
    {WXK_PAUSE, 19},
    {WXK_CAPITAL, 20},
    {WXK_ESCAPE, 27},
    {WXK_SPACE, 32},
    {WXK_PAGEUP, 33},
    {WXK_PAGEDOWN, 34},
    {WXK_END, 35},
    {WXK_HOME, 36},
    {WXK_LEFT, 37},
    {WXK_UP, 38},
    {WXK_RIGHT, 39},
    {WXK_DOWN, 40},
    {WXK_INSERT, 45},
    {WXK_DELETE, 46},
};

// Kinds whose click is the control's own command (after its toggle or choice), not the release
// of the mouse button.
bool ClicksNatively(K kind) {
  return kind == K::kButton || kind == K::kCheck || kind == K::kOption || KindHasItems(kind) ||
         kind == K::kHScrollBar || kind == K::kVScrollBar;
}

int ButtonOf(const wxMouseEvent& mouse) {
  switch (mouse.GetButton()) {
    case wxMOUSE_BTN_RIGHT:
      return kMouseRight;
    case wxMOUSE_BTN_MIDDLE:
      return kMouseMiddle;
    default:
      return kMouseLeft;
  }
}

}  // namespace

// The sign keys that scripts number among the keyboard's own sign keys (186 to 191, 219 to 223),
// as the toolkit names them by their characters.
constexpr std::string_view kHighSigns = "*+,-.";
constexpr std::string_view kBracketSigns = "[\\]^_";
constexpr int kHighSignOffset = 144;
constexpr int kBracketSignOffset = 128;

int VirtualKeyOf(int code) {
  for (const KeyPair& pair : kKeys) {
    if (pair.wx == code) return pair.virtualKey;
  }
  if (code >= 'a' && code <= 'z') return code - 32;
  if (code > 0 && code < 128 && kHighSigns.find(static_cast<char>(code)) != std::string_view::npos)
    return code + kHighSignOffset;
  if (code > 0 && code < 128 &&
      kBracketSigns.find(static_cast<char>(code)) != std::string_view::npos)
    return code + kBracketSignOffset;
  if (code >= WXK_F1 && code <= WXK_F24) return 112 + (code - WXK_F1);
  if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) return 96 + (code - WXK_NUMPAD0);
  return code;
}

int WxKeyCodeOf(int virtualKey) {
  for (const KeyPair& pair : kKeys) {
    if (pair.virtualKey == virtualKey) return pair.wx;
  }
  if (virtualKey >= 112 && virtualKey <= 135) return WXK_F1 + (virtualKey - 112);
  const int high = virtualKey - kHighSignOffset;
  if (high > 0 && high < 128 && kHighSigns.find(static_cast<char>(high)) != std::string_view::npos)
    return high;
  const int bracket = virtualKey - kBracketSignOffset;
  if (bracket > 0 && bracket < 128 &&
      kBracketSigns.find(static_cast<char>(bracket)) != std::string_view::npos)
    return bracket;
  if (virtualKey >= 96 && virtualKey <= 105) return WXK_NUMPAD0 + (virtualKey - 96);
  return virtualKey;
}

// Files dropped on a widget, as the desktop's drag and drop hands them over.
class WxDropTarget : public wxFileDropTarget {
 public:
  WxDropTarget(WxWidgets* owner, WidgetId id) : owner_(owner), id_(id) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    WidgetEvent event{.kind = E::kFileDrop, .widget = id_};
    for (const wxString& name : names) event.paths.push_back(FromWx(name));
    if (event.paths.empty()) return false;
    owner_->Raise(std::move(event));
    return true;
  }

 private:
  WxWidgets* owner_;
  WidgetId id_;
};

void WxWidgets::EnableDrop(WidgetId id, WxWidget& widget, bool accept) {
  if (widget.kind == K::kShape || widget.kind == K::kLine) return;
  widget.window->SetDropTarget(accept ? new WxDropTarget(this, id) : nullptr);
}

void WxWidgets::Deliver(WidgetEvent& event) {
  if (!sink_) return;
  ++raising_;
  sink_->OnWidgetEvent(event);
  if (--raising_ == 0) {
    std::vector<std::pair<wxWindow*, bool>> doomed;
    doomed.swap(doomed_);
    for (const auto& [native, window] : doomed) DeleteNative(native, window);
  }
}

bool WxWidgets::Raise(WidgetEvent event) {
  const WidgetId widget = event.widget;
  if (widget != kNoWidget && !Exists(widget)) return false;
  Deliver(event);
  return widget == kNoWidget || Exists(widget);
}

bool WxWidgets::RaiseMouse(WidgetEventKind kind, WidgetId widget, const wxMouseEvent& mouse,
                           int button) {
  WidgetEvent event{.kind = kind, .widget = widget, .button = button};
  event.x = mouse.GetX();
  event.y = mouse.GetY();
  event.shift = mouse.ShiftDown();
  event.control = mouse.ControlDown();
  event.alt = mouse.AltDown();
  return Raise(std::move(event));
}

void WxWidgets::OnMouse(WidgetId id, wxMouseEvent& mouse) {
  // The toolkit goes on with the press or release: a button still clicks, a text box still
  // takes the caret.
  mouse.Skip();
  WxWidget* w = Find(id);
  if (!w) return;
  const wxEventType type = mouse.GetEventType();
  if (type == wxEVT_MOTION) {
    RaiseMouse(E::kMouseMove, id, mouse, 0);
  } else if (type == wxEVT_LEFT_DCLICK) {
    // The toolkit reports the second press as the double click alone; the person still pressed
    // the button, so the press comes first, as in the headless backend.
    w->pressed = false;
    w->afterDoubleClick = true;
    if (!RaiseMouse(E::kMouseDown, id, mouse, kMouseLeft)) return;
    if (!KindHasItems(w->kind)) Raise({.kind = E::kDoubleClick, .widget = id});
  } else if (mouse.ButtonDown()) {
    w->pressed = mouse.LeftDown();
    w->afterDoubleClick = false;
    RaiseMouse(E::kMouseDown, id, mouse, ButtonOf(mouse));
  } else if (mouse.ButtonUp()) {
    const bool click = mouse.LeftUp() && w->pressed && !w->afterDoubleClick;
    w->pressed = false;
    w->afterDoubleClick = false;
    if (!RaiseMouse(E::kMouseUp, id, mouse, ButtonOf(mouse))) return;
    if (click && !ClicksNatively(w->kind)) Raise({.kind = E::kClick, .widget = id});
  }
}

void WxWidgets::OnKey(WidgetId id, wxKeyEvent& key, WidgetEventKind kind) {
  key.Skip();
  WidgetEvent event{.kind = kind, .widget = id};
  event.keyCode = VirtualKeyOf(key.GetKeyCode());
  event.shift = key.ShiftDown();
  event.control = key.ControlDown();
  event.alt = key.AltDown();
  if (kind == E::kKeyPress) {
    const wxChar character = key.GetUnicodeKey();
    // Control and Alt chords and keys that type nothing are no character.
    if (character == WXK_NONE || character < 0x20 || key.ControlDown() || key.AltDown()) return;
    event.character = static_cast<char32_t>(character);
  }
  Raise(std::move(event));
}

void WxWidgets::OnFocus(WidgetId id, bool got) {
  if (got) {
    if (focus_ == id) return;
    const WidgetId old = focus_;
    focus_ = id;
    if (old != kNoWidget && Exists(old)) Raise({.kind = E::kFocusLost, .widget = old});
    if (focus_ == id && Exists(id)) Raise({.kind = E::kFocusGot, .widget = id});
  } else if (focus_ == id) {
    // Focus leaving for another program or nowhere: the widget loses it without a successor.
    focus_ = kNoWidget;
    Raise({.kind = E::kFocusLost, .widget = id});
  }
}

void WxWidgets::BindEvents(WidgetId id, WxWidget& widget) {
  wxWindow* native = widget.window;
  for (const wxEventTypeTag<wxMouseEvent>& type :
       {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
        wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOTION}) {
    native->Bind(type, [this, id](wxMouseEvent& mouse) { OnMouse(id, mouse); });
  }
  native->Bind(wxEVT_KEY_DOWN, [this, id](wxKeyEvent& key) { OnKey(id, key, E::kKeyDown); });
  native->Bind(wxEVT_KEY_UP, [this, id](wxKeyEvent& key) { OnKey(id, key, E::kKeyUp); });
  native->Bind(wxEVT_CHAR, [this, id](wxKeyEvent& key) { OnKey(id, key, E::kKeyPress); });
  native->Bind(wxEVT_SET_FOCUS, [this, id](wxFocusEvent& focus) {
    focus.Skip();
    OnFocus(id, true);
  });
  native->Bind(wxEVT_KILL_FOCUS, [this, id](wxFocusEvent& focus) {
    focus.Skip();
    // Focus moving to another of the runtime's widgets is told when it arrives there.
    if (!focus.GetWindow() || !ids_.contains(focus.GetWindow())) OnFocus(id, false);
  });

  auto click = [this, id](wxCommandEvent& command) {
    command.Skip();
    Raise({.kind = E::kClick, .widget = id});
  };
  auto choose = [this, id](wxCommandEvent& command) {
    command.Skip();
    if (quiet_ > 0) return;
    if (Raise({.kind = E::kSelectionChange, .widget = id})) {
      Raise({.kind = E::kClick, .widget = id});
    }
  };
  switch (widget.kind) {
    case K::kButton:
      native->Bind(wxEVT_BUTTON, click);
      break;
    case K::kCheck:
      native->Bind(wxEVT_CHECKBOX, click);
      break;
    case K::kOption:
      native->Bind(wxEVT_RADIOBUTTON, click);
      break;
    case K::kList:
    case K::kFolderList:
      native->Bind(wxEVT_LISTBOX, choose);
      native->Bind(wxEVT_LISTBOX_DCLICK, [this, id](wxCommandEvent& command) {
        command.Skip();
        Raise({.kind = E::kDoubleClick, .widget = id});
      });
      break;
    case K::kDropDownList:
    case K::kDriveList:
      native->Bind(wxEVT_CHOICE, choose);
      break;
    case K::kComboBox:
      // Choosing a row writes it into the box first: its text change comes before the choice.
      native->Bind(wxEVT_COMBOBOX, choose);
      break;
    case K::kHScrollBar:
    case K::kVScrollBar:
      native->Bind(wxEVT_SCROLL_THUMBTRACK, [this, id](wxScrollEvent& scroll) {
        scroll.Skip();
        Raise({.kind = E::kScroll, .widget = id});
      });
      native->Bind(wxEVT_SCROLL_CHANGED, [this, id](wxScrollEvent& scroll) {
        scroll.Skip();
        if (quiet_ == 0) Raise({.kind = E::kValueChange, .widget = id});
      });
      break;
    default:
      break;
  }
  if (widget.kind == K::kText || widget.kind == K::kMultiLineText || widget.kind == K::kComboBox ||
      widget.kind == K::kRichText) {
    native->Bind(wxEVT_TEXT, [this, id](wxCommandEvent& command) {
      command.Skip();
      if (quiet_ == 0) Raise({.kind = E::kTextChange, .widget = id});
    });
  }
}

void WxWidgets::BindWindowEvents(WidgetId id, wxFrame* frame) {
  frame->Bind(wxEVT_CLOSE_WINDOW, [this, id](wxCloseEvent& close) {
    WidgetEvent event{.kind = E::kCloseRequest, .widget = id};
    Deliver(event);
    WxWidget* w = Find(id);
    // The window stays until the layer above removes it; the toolkit never deletes it alone.
    close.Veto();
    if (w && !event.cancelled) {
      EndModalOf(id);
      w->window->Hide();
    }
  });
  // The size event is not passed on: wx would stretch a window's only control over the whole
  // window, and scripts place every control themselves.
  frame->Bind(wxEVT_SIZE, [this, id](wxSizeEvent&) {
    WxWidget* w = Find(id);
    if (!w || !w->window->IsShown() || w->window->GetSize() == w->reportedSize) return;
    w->reportedSize = w->window->GetSize();
    Raise({.kind = E::kResize, .widget = id});
  });
  frame->Bind(wxEVT_MOVE, [this, id](wxMoveEvent& move) {
    move.Skip();
    WxWidget* w = Find(id);
    if (!w || !w->window->IsShown() || w->window->GetPosition() == w->reportedPosition) return;
    w->reportedPosition = w->window->GetPosition();
    Raise({.kind = E::kMove, .widget = id});
  });
  frame->Bind(wxEVT_ACTIVATE, [this, id](wxActivateEvent& activate) {
    activate.Skip();
    if (Exists(id))
      Raise({.kind = activate.GetActive() ? E::kActivate : E::kDeactivate, .widget = id});
  });
  frame->Bind(wxEVT_ICONIZE, [this, id](wxIconizeEvent& iconize) {
    iconize.Skip();
    if (WxWidget* w = Find(id))
      w->kept[static_cast<int>(WidgetProperty::kWindowState)] = iconize.IsIconized() ? 1 : 0;
  });
  frame->Bind(wxEVT_MAXIMIZE, [this, id](wxMaximizeEvent& maximize) {
    maximize.Skip();
    if (WxWidget* w = Find(id)) w->kept[static_cast<int>(WidgetProperty::kWindowState)] = 2;
  });
}

}  // namespace wagora::platform
