// The wx widget service: native windows and controls behind the handles of platform/widgets.h.
// Only the wx backend's own files include this header.
#pragma once

#include <wx/ctrlsub.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <array>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/item_model.h"
#include "platform/widgets.h"

namespace wagora::platform {

class WxWidgets;

// One native widget and what the toolkit cannot report back about it.
struct WxWidget {
  WidgetKind kind;
  WidgetId parent = kNoWidget;
  wxWindow* window = nullptr;  // a wxFrame for windows
  // Values kept beside the native widget: properties the toolkit does not hold, and the colours
  // and pictures in the form they were written.
  std::array<PropertyValue, kWidgetPropertyCount> kept;
  std::vector<bool> selected;  // list rows, for the lists that emulate a single selection
  bool pressed = false;        // a left button went down on it and has not come up yet
  bool afterDoubleClick = false;
  int pending = 0;      // changes not yet given to the native widget (WxWidgets::ApplyPending)
  wxRect rect;          // a control's position and size while they are pending
  wxSize reportedSize;  // the last size given to the sink, so that a resize is told once
  wxPoint reportedPosition;
  const Raster* raster = nullptr;    // the drawing it shows (ShowRaster)
  bool paintsRaster = false;         // a window's paint handler for it is bound
  std::unique_ptr<ItemModel> model;  // extended controls: their items, shown by the native
};

// The native widget of an extended control, showing the items of `model` (wx_extended.cpp).
wxWindow* MakeExtendedControl(WidgetKind kind, wxWindow* parent, ItemModel& model);

// The native widget of each kind, made inside `parent` (nullptr for none).
wxWindow* MakeNativeControl(WidgetKind kind, wxWindow* parent);
wxFrame* MakeNativeWindow(WindowStyle style);
long FrameStyleOf(WindowStyle style);
// Shapes and lines are drawn by the runtime; they redraw with their kept properties.
void RedrawShape(wxWindow* view);
// The radio button that stands for "none chosen" among the options of `parent`.
wxWindow* NoOptionOf(wxWindow* parent);
// Loads a picture for a picture box, an image, a button or a window; false when the file is no
// picture.
bool ShowPicture(WxWidget& widget, const ustring& file);
// Paints a drawing at the top left corner of what `dc` draws on.
void PaintRaster(wxDC& dc, const Raster& raster);
// Tells a picture box or image which drawing it shows.
void SetViewRaster(wxWindow* view, const Raster* raster);

// Virtual-key numbers of the runtime and wx key codes, both ways.
int VirtualKeyOf(int wxKeyCode);
int WxKeyCodeOf(int virtualKey);

class WxTimer;

class WxWidgets : public WidgetService {
 public:
  WxWidgets();
  ~WxWidgets() override;

  void SetEventSink(WidgetEventSink* sink) override { sink_ = sink; }
  WidgetId CreateWindow(WindowStyle style) override;
  WidgetId CreateControl(WidgetKind kind, WidgetId parent) override;
  bool Destroy(WidgetId widget) override;
  bool Exists(WidgetId widget) const override { return widgets_.contains(widget); }
  std::optional<WidgetKind> KindOf(WidgetId widget) const override;
  WidgetId ParentOf(WidgetId widget) const override;
  bool Reparent(WidgetId widget, WidgetId container) override;

  PropertyResult Get(WidgetId widget, WidgetProperty property, PropertyValue& value) override;
  PropertyResult Set(WidgetId widget, WidgetProperty property, const PropertyValue& value) override;

  PropertyResult InsertItem(WidgetId widget, int index, ustring_view text) override;
  PropertyResult RemoveItem(WidgetId widget, int index) override;
  PropertyResult ClearItems(WidgetId widget) override;
  PropertyResult ItemText(WidgetId widget, int index, ustring& text) override;
  PropertyResult SetItemText(WidgetId widget, int index, ustring_view text) override;
  PropertyResult ItemSelected(WidgetId widget, int index, bool& selected) override;
  PropertyResult SelectItem(WidgetId widget, int index, bool selected) override;

  PropertyResult InsertColumn(WidgetId widget, int index, ustring_view text) override;
  PropertyResult RemoveColumn(WidgetId widget, int index) override;
  PropertyResult InsertNode(WidgetId widget, NodeId parent, ustring_view text,
                            NodeId& node) override;
  PropertyResult RemoveNode(WidgetId widget, NodeId node) override;
  PropertyResult NodeChildren(WidgetId widget, NodeId parent,
                              std::vector<NodeId>& children) override;
  PropertyResult NodeParent(WidgetId widget, NodeId node, NodeId& parent) override;
  PropertyResult AllNodes(WidgetId widget, std::vector<NodeId>& nodes) override;
  PropertyResult GetItem(WidgetId widget, ItemAddress item, ItemProperty property,
                         PropertyValue& value) override;
  PropertyResult SetItem(WidgetId widget, ItemAddress item, ItemProperty property,
                         const PropertyValue& value) override;

  bool ShowModal(WidgetId window) override;
  bool Focus(WidgetId widget) override;
  WidgetId FocusedWidget() const override { return focus_; }
  bool ZOrder(WidgetId widget, bool front) override;
  bool Refresh(WidgetId widget) override;
  bool ShowRaster(WidgetId widget, const Raster* raster) override;
  bool StartMove(WidgetId window) override;
  uint64_t NativeWindowHandle(WidgetId widget) override;

  TimerId CreateTimer() override;
  bool SetTimer(TimerId timer, int intervalMs, bool enabled) override;
  bool DestroyTimer(TimerId timer) override;

  bool SimulateClick(WidgetId widget) override;
  bool SimulateDoubleClick(WidgetId widget) override;
  bool SimulateRightClick(WidgetId widget) override;
  bool SimulateText(WidgetId widget, ustring_view text) override;
  bool SimulateKey(WidgetId widget, int keyCode, char32_t character, bool shift, bool control,
                   bool alt) override;
  bool SimulateSelect(WidgetId widget, int index) override;
  bool SimulateMouse(WidgetId widget, MouseAction action, int button, int x, int y) override;
  bool SimulateDrop(WidgetId widget, const std::vector<ustring>& paths) override;
  bool SimulateClose(WidgetId window) override;
  bool SimulateResize(WidgetId window, int width, int height) override;
  void SimulateWait(int ms) override;
  bool SimulateItem(WidgetId widget, WidgetEventKind action, ItemAddress item,
                    ustring_view text) override;

  bool AnyTimerOn() const;
  // Changes the runtime makes to a text raise no text change while one is in progress.
  void BeginQuiet() { ++quiet_; }
  void EndQuiet() { --quiet_; }
  // The native window or control of a handle; null when there is none.
  wxWindow* NativeOf(WidgetId widget) {
    const WxWidget* w = Find(widget);
    return w ? w->window : nullptr;
  }
  // Gives the native widgets the captions and fonts written since the last time.
  void ApplyPending();
  // A control's position and size as the script last wrote them; gives pending ones to the
  // native widget.
  wxRect GeometryOf(const WxWidget& w) const;
  void FlushGeometry(WxWidget& w);
  // A timer's tick, from its wxTimer.
  void Tick(TimerId timer);
  // Hands one event to the sink; false when the widget is gone afterwards.
  bool RaiseEvent(WidgetEvent& event);

 private:
  friend class WxDropTarget;

  WxWidget* Find(WidgetId widget);
  PropertyResult FindRow(WidgetId widget, int index, WxWidget*& w, wxItemContainer*& items);
  WidgetId Register(WidgetKind kind, WidgetId parent, wxWindow* window);
  void Forget(WidgetId widget);
  // Hands a removed native to wx for deletion, which happens when the loop is next idle.
  static void DeleteNative(wxWindow* native, bool window);
  void BindEvents(WidgetId id, WxWidget& widget);
  void BindWindowEvents(WidgetId id, wxFrame* frame);
  void EnableDrop(WidgetId id, WxWidget& widget, bool accept);
  // Hands one event to the sink.
  void Deliver(WidgetEvent& event);
  // Raises one event; false when the widget is gone afterwards, which ends the action.
  bool Raise(WidgetEvent event);
  bool RaiseMouse(WidgetEventKind kind, WidgetId widget, const wxMouseEvent& mouse, int button);
  void OnMouse(WidgetId id, wxMouseEvent& mouse);
  void OnKey(WidgetId id, wxKeyEvent& key, WidgetEventKind kind);
  void OnFocus(WidgetId id, bool got);
  bool Reachable(WidgetId widget);
  void SendMouse(wxWindow* window, wxEventType type, int x, int y, int button);
  // A press's focus move; false when the widget is gone afterwards.
  bool PressFocus(WidgetId widget);
  bool ClickSteps(WidgetId widget);
  void EndModalOf(WidgetId window);
  PropertyResult SetNative(WidgetId id, WxWidget& w, WidgetProperty property,
                           const PropertyValue& value);
  PropertyResult GetNative(WidgetId id, WxWidget& w, WidgetProperty property, PropertyValue& value);
  static constexpr int kCaptionChanged = 1;
  static constexpr int kFontChanged = 2;
  static constexpr int kGeometryChanged = 4;
  static constexpr int kItemsChanged = 8;  // an extended control's model changed
  void Defer(WidgetId id, WxWidget& w, int change);
  void ApplyFont(WxWidget& w);
  // Gives the kept caption to the native widget; a label that fits its caption is sized to it.
  void ApplyCaption(WxWidget& w);
  void ApplyColours(WxWidget& w);
  int SelectedIndex(WxWidget& w);
  // Extended controls (wx_extended.cpp).
  WidgetId CreateExtended(WidgetKind kind, WidgetId parent, wxWindow* container);
  void BindExtendedEvents(WidgetId id, WxWidget& w);
  bool GetExtended(WxWidget& w, WidgetProperty property, PropertyValue& value);
  bool SetExtended(WxWidget& w, WidgetProperty property, const PropertyValue& value,
                   PropertyResult& result);
  // Shows the model's rows, columns and chosen item in the native widget.
  void SyncExtended(WxWidget& w);
  ItemModel* ModelOf(WidgetId widget, WxWidget*& w, PropertyResult& result);
  bool SelectExtended(WidgetId widget, WxWidget& w, int index);
  void SelectOnly(WxWidget& w, int index);

  WidgetEventSink* sink_ = nullptr;
  // How many sink calls are running. A widget removed meanwhile may have its own event further
  // down the stack, and a pending-event pass inside the procedure would let wx delete it there:
  // it is only hidden until the outermost call has returned.
  int raising_ = 0;
  std::vector<std::pair<wxWindow*, bool>> doomed_;
  std::vector<WidgetId> pending_;
  std::unordered_map<WidgetId, WxWidget> widgets_;
  std::unordered_map<wxWindow*, WidgetId> ids_;
  WidgetId nextId_ = 1;
  WidgetId focus_ = kNoWidget;
  WidgetId modal_ = kNoWidget;
  std::unique_ptr<class wxWindowDisabler> disabler_;
  std::map<TimerId, std::unique_ptr<WxTimer>> timers_;
  TimerId nextTimer_ = 1;
  // Text changes that a property write or a selection causes are not a person's typing.
  int quiet_ = 0;
};

}  // namespace wagora::platform
