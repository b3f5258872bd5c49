// The wx widget service: handles of native widgets, creation and removal, list rows, window
// commands and timers.
#include "platform/wx/wx_widgets.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "platform/widget_rules.h"
#include "platform/wx/gtk_log_filter.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_widget_colours.h"

// GTK's own call, declared here so that the GTK headers stay out of the build.
extern "C" void gtk_window_begin_move_drag(void* window, int button, int rootX, int rootY,
                                           uint32_t timestamp);

namespace wagora::platform {

using K = WidgetKind;
using P = WidgetProperty;

bool IsSystemColour(int colour) {
  // Takes the 64 values from kSystemColor upward as system colours; every other int is read as
  // packed RGB by ColourOf.
  return colour >= kSystemColor && colour < kSystemColor + 64;
}

wxColour ColourOf(int colour) {
  if (IsSystemColour(colour)) {
    // Only these five system colours have their own mapping; any other value in the system range
    // gets the window text colour.
    switch (colour) {
      case kColorButtonFace:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
      case kColorButtonText:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
      case kColorWindow:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
      case kColorHighlight:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
      case kColorTooltip:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
      default:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    }
  }
  // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x123456 gives red 0x12,
  // green 0x34 and blue 0x56; anything above bit 23 is dropped.
  return wxColour((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// A timer of the widget service: off while its tick runs, so that it never re-enters itself.
class WxTimer : public wxTimer {
 public:
  WxTimer(WxWidgets* owner, TimerId id) : owner_(owner), id_(id) {}
  void Notify() override { owner_->Tick(id_); }
  // A negative interval marks a timer already taken out of timers_ by DestroyTimer, which Tick
  // then deletes.
  int interval = 0;
  // Whether the timer should run: it is applied at once, or at the end of the tick when set during
  // one.
  bool on = false;
  bool ticking = false;
  bool changedInTick = false;

 private:
  WxWidgets* owner_;
  TimerId id_;
};

WxWidgets::WxWidgets() {
  wxInitAllImageHandlers();
  FilterGtkSizeComplaints();
}

// Timers are stopped first so that none ticks into a service being taken down. The disabler is
// dropped so that the windows are enabled again. Window ids are gathered before any is destroyed,
// because Destroy erases from widgets_ and would break the loop; each window's Destroy also
// forgets its children.
WxWidgets::~WxWidgets() {
  for (auto& [id, timer] : timers_) timer->Stop();
  disabler_.reset();
  std::vector<WidgetId> windows;
  for (auto& [id, w] : widgets_) {
    if (w.kind == K::kWindow) windows.push_back(id);
  }
  for (WidgetId id : windows) Destroy(id);
}

WxWidget* WxWidgets::Find(WidgetId widget) {
  auto it = widgets_.find(widget);
  return it == widgets_.end() ? nullptr : &it->second;
}

std::optional<WidgetKind> WxWidgets::KindOf(WidgetId widget) const {
  auto it = widgets_.find(widget);
  if (it == widgets_.end()) return std::nullopt;
  return it->second.kind;
}

WidgetId WxWidgets::ParentOf(WidgetId widget) const {
  auto it = widgets_.find(widget);
  return it == widgets_.end() ? kNoWidget : it->second.parent;
}

// Ids come from a counter and are never reused. Every property starts at its kind's default, and
// ids_ maps the native window back to its id. The selected flags get one entry per row the native
// control already has. A drive list starts with row 0 selected. The size and position read now are
// kept as reportedSize and reportedPosition. Dropping files is switched on or off from the default
// of the accepts-files property.
WidgetId WxWidgets::Register(WidgetKind kind, WidgetId parent, wxWindow* window) {
  const WidgetId id = nextId_++;
  WxWidget& w = widgets_[id];
  w.kind = kind;
  w.parent = parent;
  w.window = window;
  for (int i = 0; i < kWidgetPropertyCount; ++i) {
    w.kept[i] = DefaultValue(kind, static_cast<WidgetProperty>(i));
  }
  ids_[window] = id;
  if (KindHasItems(kind)) {
    if (auto* items = dynamic_cast<wxItemContainer*>(window)) {
      w.selected.assign(items->GetCount(), false);
    }
  }
  if (kind == K::kDriveList) SelectOnly(w, 0);
  w.reportedSize = window->GetSize();
  w.reportedPosition = window->GetPosition();
  if (kind == K::kShape || kind == K::kLine) SetShapeLook(window, w);
  BindEvents(id, w);
  EnableDrop(id, w, std::get<bool>(w.kept[static_cast<int>(P::kAcceptsFiles)]));
  return id;
}

WidgetId WxWidgets::CreateWindow(WindowStyle style) {
  wxFrame* frame = MakeNativeWindow(style);
  const WidgetId id = Register(K::kWindow, kNoWidget, frame);
  WxWidget& w = widgets_[id];
  // Register has just filled in the kind's defaults; the style and, for full screen, the window
  // state are then overwritten to match how the frame was made.
  w.kept[static_cast<int>(P::kWindowStyle)] = static_cast<int>(style);
  if (style == WindowStyle::kFullScreen) w.kept[static_cast<int>(P::kWindowState)] = 2;
  BindWindowEvents(id, frame);
  return id;
}

WidgetId WxWidgets::CreateControl(WidgetKind kind, WidgetId parent) {
  WxWidget* container = Find(parent);
  // A window is never a control, and a control needs an existing container as its parent;
  // otherwise kNoWidget is returned and nothing is made.
  if (kind == K::kWindow || !container || !IsContainer(container->kind)) return kNoWidget;
  if (IsExtendedKind(kind)) return CreateExtended(kind, parent, container->window);
  wxWindow* native = MakeNativeControl(kind, container->window);
  if (!native) return kNoWidget;
  return Register(kind, parent, native);
}

// Children are gathered before the recursion, because each recursive call erases from widgets_
// while this loop would still be walking it. Only the handle and its bookkeeping go here; the
// native window is left to Destroy.
void WxWidgets::Forget(WidgetId widget) {
  std::vector<WidgetId> children;
  for (auto& [id, w] : widgets_) {
    if (w.parent == widget) children.push_back(id);
  }
  for (WidgetId child : children) Forget(child);
  if (WxWidget* w = Find(widget)) ids_.erase(w->window);
  widgets_.erase(widget);
  if (focus_ == widget) focus_ = kNoWidget;
}

// The modal state is ended before the widget is forgotten, so that the disabler does not outlive
// the window it was made for.
bool WxWidgets::Destroy(WidgetId widget) {
  WxWidget* w = Find(widget);
  if (!w) return false;
  wxWindow* native = w->window;
  const bool window = w->kind == K::kWindow;
  EndModalOf(widget);
  Forget(widget);
  // The widget may be in the middle of one of its own events (a procedure removing the button
  // that was clicked): it is hidden now and deleted when the loop is idle, and reports nothing
  // meanwhile because its handle is gone.
  native->Hide();
  // While an event is being raised (raising_ above zero), the native widget is kept in doomed_
  // instead of being deleted now.
  if (raising_ > 0) {
    doomed_.emplace_back(native, window);
  } else {
    DeleteNative(native, window);
  }
  return true;
}

void WxWidgets::DeleteNative(wxWindow* native, bool window) {
  // Top-level windows use wx's own Destroy. Child controls are scheduled by the app, so that they
  // are deleted only when no handler of theirs is still running.
  if (window) {
    native->Destroy();
  } else {
    wxTheApp->ScheduleForDestruction(native);
  }
}

bool WxWidgets::Reparent(WidgetId widget, WidgetId container) {
  WxWidget* w = Find(widget);
  WxWidget* to = Find(container);
  if (!w || !to || w->kind == K::kWindow || !IsContainer(to->kind) || widget == container) {
    return false;
  }
  // Walks up from the new container through the parents. If the widget itself is met, the move
  // would make it its own ancestor, so it is refused.
  for (WidgetId up = container; up != kNoWidget; up = ParentOf(up)) {
    if (up == widget) return false;
  }
  // Pending geometry is applied first, so that the position read next is the current one. The same
  // coordinates are then given again under the new parent.
  FlushGeometry(*w);
  const wxPoint at = w->window->GetPosition();
  if (!w->window->Reparent(to->window)) return false;
  w->window->Move(at);
  w->parent = container;
  return true;
}

int WxWidgets::SelectedIndex(WxWidget& w) {
  // For a list box this is the first selected row, even when several are selected; -1 means none.
  if (auto* list = dynamic_cast<wxListBox*>(w.window)) {
    for (unsigned i = 0; i < list->GetCount(); ++i) {
      if (list->IsSelected(i)) return static_cast<int>(i);
    }
    return -1;
  }
  if (auto* choice = dynamic_cast<wxChoice*>(w.window)) return choice->GetSelection();
  if (auto* combo = dynamic_cast<wxComboBox*>(w.window)) return combo->GetSelection();
  return -1;
}

// An index of -1 clears the selection. quiet_ is held above zero for the change, as around every
// change to rows made in this file.
void WxWidgets::SelectOnly(WxWidget& w, int index) {
  ++quiet_;
  if (auto* list = dynamic_cast<wxListBox*>(w.window)) {
    list->DeselectAll();
    if (index >= 0) list->SetSelection(index);
  } else if (auto* choice = dynamic_cast<wxChoice*>(w.window)) {
    choice->SetSelection(index);
  } else if (auto* combo = dynamic_cast<wxComboBox*>(w.window)) {
    combo->SetSelection(index);
    // ChangeValue is used so that the combo's text shows the chosen row without raising a text
    // event.
    if (index >= 0) combo->ChangeValue(combo->GetString(index));
  }
  --quiet_;
}

// The widget with its rows when it is a kind with rows and `index` is one of them; otherwise
// what is wrong.
PropertyResult WxWidgets::FindRow(WidgetId widget, int index, WxWidget*& w,
                                  wxItemContainer*& items) {
  w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  items = dynamic_cast<wxItemContainer*>(w->window);
  if (!KindHasItems(w->kind) || !items) return PropertyResult::kNotForKind;
  if (index < 0 || index >= static_cast<int>(items->GetCount())) return PropertyResult::kBadValue;
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::InsertItem(WidgetId widget, int index, ustring_view text) {
  WxWidget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  // A widget with a model keeps its rows there; showing them is deferred, whatever the result of
  // the insert.
  if (w->model && KindHasItemRows(w->kind)) {
    int at = 0;
    const PropertyResult result = w->model->InsertRow(index, text, at);
    // A script adding many rows has them shown once, at the next pump.
    Defer(widget, *w, kItemsChanged);
    return result;
  }
  auto* items = dynamic_cast<wxItemContainer*>(w->window);
  if (!KindHasItems(w->kind) || !items) return PropertyResult::kNotForKind;
  const int count = static_cast<int>(items->GetCount());
  // -1 appends. With 3 rows, the indexes -1 to 3 are accepted, 3 appending, and 4 is a bad value.
  if (index < -1 || index > count) return PropertyResult::kBadValue;
  if (index == -1) index = count;
  // A sorted widget ignores the index asked for. The new row goes before the first row that sorts
  // above it, so equal rows keep their order of insertion. With rows "a" and "c", inserting "b"
  // stops at index 1.
  if (KindHasProperty(w->kind, P::kSorted) &&
      std::get<bool>(w->kept[static_cast<int>(P::kSorted)])) {
    index = 0;
    const ustring row(text);
    while (index < count && !(row < FromWx(items->GetString(index)))) ++index;
  }
  ++quiet_;
  items->Insert(ToWx(text), index);
  --quiet_;
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::RemoveItem(WidgetId widget, int index) {
  if (WxWidget* found = Find(widget); found && found->model && KindHasItemRows(found->kind)) {
    const PropertyResult result = found->model->RemoveRow(index);
    // Unlike an insert, a removal is shown in the native widget at once.
    SyncExtended(*found);
    return result;
  }
  WxWidget* w = nullptr;
  wxItemContainer* items = nullptr;
  if (const PropertyResult found = FindRow(widget, index, w, items); found != PropertyResult::kOk)
    return found;
  ++quiet_;
  items->Delete(index);
  --quiet_;
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::ClearItems(WidgetId widget) {
  WxWidget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  // A model loses both its rows and its nodes, for any kind of widget that has one.
  if (w->model) {
    w->model->ClearRows();
    w->model->ClearNodes();
    SyncExtended(*w);
    return PropertyResult::kOk;
  }
  auto* items = dynamic_cast<wxItemContainer*>(w->window);
  if (!KindHasItems(w->kind) || !items) return PropertyResult::kNotForKind;
  ++quiet_;
  if (auto* combo = dynamic_cast<wxComboBox*>(w->window)) {
    // Clearing a combo box's rows leaves what was typed in it.
    const wxString typed = combo->GetValue();
    items->Clear();
    combo->ChangeValue(typed);
  } else {
    items->Clear();
  }
  --quiet_;
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::ItemText(WidgetId widget, int index, ustring& text) {
  if (WxWidget* found = Find(widget); found && found->model) {
    PropertyValue value;
    const PropertyResult result =
        found->model->Get({ItemPart::kRow, index}, ItemProperty::kText, value);
    if (result == PropertyResult::kOk) text = std::get<ustring>(value);
    return result;
  }
  WxWidget* w = nullptr;
  wxItemContainer* items = nullptr;
  if (const PropertyResult found = FindRow(widget, index, w, items); found != PropertyResult::kOk)
    return found;
  text = FromWx(items->GetString(index));
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::SetItemText(WidgetId widget, int index, ustring_view text) {
  // A widget with a model goes through SetItem, as SelectItem does below; otherwise the row is
  // checked with FindRow and changed in the native control.
  if (Find(widget) && Find(widget)->model)
    return SetItem(widget, {ItemPart::kRow, index}, ItemProperty::kText, ustring(text));
  WxWidget* w = nullptr;
  wxItemContainer* items = nullptr;
  if (const PropertyResult found = FindRow(widget, index, w, items); found != PropertyResult::kOk)
    return found;
  ++quiet_;
  items->SetString(index, ToWx(text));
  --quiet_;
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::ItemSelected(WidgetId widget, int index, bool& selected) {
  if (WxWidget* found = Find(widget); found && found->model) {
    PropertyValue value;
    const PropertyResult result =
        found->model->Get({ItemPart::kRow, index}, ItemProperty::kSelected, value);
    if (result == PropertyResult::kOk) selected = std::get<bool>(value);
    return result;
  }
  WxWidget* w = nullptr;
  wxItemContainer* items = nullptr;
  if (const PropertyResult found = FindRow(widget, index, w, items); found != PropertyResult::kOk)
    return found;
  if (auto* list = dynamic_cast<wxListBox*>(w->window)) {
    selected = list->IsSelected(index);
  } else {
    selected = SelectedIndex(*w) == index;
  }
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::SelectItem(WidgetId widget, int index, bool selected) {
  if (Find(widget) && Find(widget)->model)
    return SetItem(widget, {ItemPart::kRow, index}, ItemProperty::kSelected, selected);
  WxWidget* w = nullptr;
  wxItemContainer* items = nullptr;
  if (const PropertyResult found = FindRow(widget, index, w, items); found != PropertyResult::kOk)
    return found;
  // Only a list with multi-select on may hold more than one selected row; for every other kind,
  // selecting a row replaces the selection.
  const bool multi =
      w->kind == K::kList && std::get<bool>(w->kept[static_cast<int>(P::kMultiSelect)]);
  auto* list = dynamic_cast<wxListBox*>(w->window);
  if (!multi && selected) {
    SelectOnly(*w, index);
  } else if (list) {
    ++quiet_;
    if (selected) {
      list->SetSelection(index);
    } else {
      list->Deselect(index);
    }
    --quiet_;
  } else if (!selected && SelectedIndex(*w) == index) {
    SelectOnly(*w, -1);
  }
  return PropertyResult::kOk;
}

bool WxWidgets::ShowModal(WidgetId window) {
  WxWidget* w = Find(window);
  if (!w || w->kind != K::kWindow) return false;
  // The window is shown through the normal property path first; if that fails, no modal state is
  // set up.
  if (Set(window, P::kVisible, true) != PropertyResult::kOk) return false;
  // The other windows take no input meanwhile; the runtime's own reading of 有効 stays as the
  // script set it.
  disabler_.reset();
  disabler_ = std::make_unique<wxWindowDisabler>(w->window);
  modal_ = window;
  return true;
}

void WxWidgets::EndModalOf(WidgetId window) {
  if (modal_ != window) return;
  disabler_.reset();
  modal_ = kNoWidget;
}

// Reachable is checked before widgets_ is indexed, so operator[] cannot add an empty entry here.
bool WxWidgets::Focus(WidgetId widget) {
  if (!Reachable(widget)) return false;
  widgets_[widget].window->SetFocus();
  // The desktop tells the focus only to an active window, and later: the sink hears of the move
  // now, once, and the toolkit's own report of it is then no news.
  OnFocus(widget, true);
  return true;
}

bool WxWidgets::ZOrder(WidgetId widget, bool front) {
  WxWidget* w = Find(widget);
  if (!w) return false;
  if (front) {
    w->window->Raise();
  } else {
    w->window->Lower();
  }
  return true;
}

bool WxWidgets::Refresh(WidgetId widget) {
  WxWidget* w = Find(widget);
  if (!w) return false;
  // Deferred changes are applied first, so that Update paints them now instead of at the next pass
  // of the loop.
  ApplyPending();
  w->window->Refresh();
  w->window->Update();
  return true;
}

bool WxWidgets::ShowRaster(WidgetId widget, const Raster* raster) {
  WxWidget* w = Find(widget);
  if (!w) return false;
  // Only the pointer is stored; the paint handler and the view read the raster through it later,
  // and a null raster paints nothing.
  w->raster = raster;
  if (w->kind == K::kWindow) {
    // The paint handler is bound once per window. It looks the widget up by id on every paint, so
    // that a widget removed meanwhile paints nothing.
    if (!w->paintsRaster) {
      w->paintsRaster = true;
      w->window->Bind(wxEVT_PAINT, [this, widget](wxPaintEvent&) {
        WxWidget* shown = Find(widget);
        if (!shown) return;
        wxPaintDC dc(shown->window);
        if (shown->raster) PaintRaster(dc, *shown->raster);
      });
    }
  } else {
    SetViewRaster(w->window, raster);
  }
  // Drawn at the next pass of the event loop: a script drawing thousands of figures in a row is
  // not held up by a paint after each.
  w->window->Refresh(false);
  return true;
}

bool WxWidgets::StartMove(WidgetId window) {
  WxWidget* w = Find(window);
  if (!w || w->kind != K::kWindow || !w->window->IsShown()) return false;
  // The pointer is let go so that the press that started the move is not kept by a control.
  if (wxWindow* captured = wxWindow::GetCapture()) captured->ReleaseMouse();
  // The desktop moves the window with the pointer from where the pointer is now, as a press on
  // the title bar would (GTK emulates it when the window manager cannot).
  if (void* handle = w->window->GetHandle()) {
    const wxPoint pointer = wxGetMousePosition();
    gtk_window_begin_move_drag(handle, 1, pointer.x, pointer.y, 0);
  }
  return true;
}

// A new timer does not run until SetTimer turns it on.
TimerId WxWidgets::CreateTimer() {
  const TimerId id = nextTimer_++;
  timers_[id] = std::make_unique<WxTimer>(this, id);
  return id;
}

bool WxWidgets::SetTimer(TimerId timer, int intervalMs, bool enabled) {
  auto it = timers_.find(timer);
  if (it == timers_.end() || intervalMs < 0) return false;
  WxTimer& t = *it->second;
  t.interval = intervalMs;
  // An interval of 0 leaves the timer off even when enabled is true; a negative one is refused.
  t.on = enabled && intervalMs > 0;
  // During the timer's own tick, the new settings are only recorded, and Tick starts the timer
  // with them when the tick returns. For example, SetTimer(id, 500, true) inside the tick makes
  // Tick call Start(500) at its end.
  if (t.ticking) {
    t.changedInTick = true;
    return true;
  }
  t.Stop();
  if (t.on) t.Start(intervalMs);
  return true;
}

bool WxWidgets::DestroyTimer(TimerId timer) {
  auto it = timers_.find(timer);
  if (it == timers_.end()) return false;
  it->second->Stop();
  if (it->second->ticking) {
    // The tick that runs now still returns into this timer: it goes when the tick ends.
    it->second->on = false;
    it->second->changedInTick = true;
    // The timer is taken out of the unique_ptr before the map entry is erased, so it outlives the
    // erase. The interval of -1 tells Tick to delete it.
    it->second.release()->interval = -1;
    timers_.erase(it);
    return true;
  }
  timers_.erase(it);
  return true;
}

void WxWidgets::Tick(TimerId timer) {
  auto it = timers_.find(timer);
  if (it == timers_.end()) return;
  WxTimer* t = it->second.get();
  // The timer is stopped for the length of the tick, so that a slow handler does not get further
  // ticks queued behind it. It is started again afterwards only when it is still on.
  t->Stop();
  t->ticking = true;
  t->changedInTick = false;
  // Handlers run inside Raise and may set or destroy this timer; t stays valid either way, because
  // DestroyTimer releases it rather than deleting it.
  Raise({.kind = WidgetEventKind::kTimer, .timer = timer});
  t->ticking = false;
  if (t->interval < 0) {
    // The toolkit still holds the timer until its tick returns.
    wxTheApp->CallAfter([t] { delete t; });
    return;
  }
  if (t->on) t->Start(t->interval);
}

bool WxWidgets::AnyTimerOn() const {
  // A timer destroyed during its tick is no longer in timers_, so it counts as off even before it
  // is deleted.
  for (const auto& [id, timer] : timers_) {
    if (timer->on) return true;
  }
  return false;
}

}  // namespace wagora::platform
