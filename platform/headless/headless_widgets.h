// The headless widget service: every window and control kept in memory with all its properties,
// events raised only by the simulated actions and by timers on a clock that waits can advance.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/item_model.h"
#include "platform/widgets.h"

namespace wagora::platform {

class HeadlessWidgets : public WidgetService {
 public:
  HeadlessWidgets();

  void SetEventSink(WidgetEventSink* sink) override { sink_ = sink; }
  // Typing into a rich text box: its content lives with the rich text service, which takes the
  // text (false when the box is read only).
  void SetRichTyping(std::function<bool(WidgetId, ustring_view)> typing) {
    richTyping_ = std::move(typing);
  }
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
  bool Refresh(WidgetId widget) override { return Exists(widget); }
  // Nothing is shown: the drawing stays in the raster its owner keeps, where it is read back.
  bool ShowRaster(WidgetId widget, const Raster*) override { return Exists(widget); }
  bool StartMove(WidgetId window) override;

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

  // Ticks the timers that are due by the clock; the window system's event pump calls it, in every
  // turn of a script's loops, so without timers it returns before reading the clock.
  void FireDueTimers() {
    if (!timers_.empty()) FireTimersDueNow();
  }
  bool AnyTimerOn() const;
  // Hands one event to the sink; false when the widget is gone afterwards.
  bool RaiseEvent(WidgetEvent& event);

 private:
  struct Widget {
    WidgetKind kind;
    WidgetId parent = kNoWidget;
    std::vector<WidgetId> children;  // back to front
    std::array<PropertyValue, kWidgetPropertyCount> values;
    std::vector<ustring> items;
    std::vector<bool> selected;
    std::unique_ptr<ItemModel> model;  // extended controls: their items
  };
  struct Timer {
    int interval = 0;
    bool enabled = false;
    int64_t due = 0;
  };

  Widget* Find(WidgetId widget);
  WidgetId Add(WidgetKind kind, WidgetId parent);
  PropertyValue& Value(Widget& w, WidgetProperty property) {
    return w.values[static_cast<int>(property)];
  }
  int Int(Widget& w, WidgetProperty property) { return std::get<int>(Value(w, property)); }
  bool Bool(Widget& w, WidgetProperty property) { return std::get<bool>(Value(w, property)); }
  const ustring& Text(Widget& w, WidgetProperty property) {
    return std::get<ustring>(Value(w, property));
  }
  PropertyResult SetOne(WidgetId widget, WidgetProperty property, const PropertyValue& value);
  // A label that fits its caption takes the caption's size after its text or font changed.
  void FitCaption(Widget& w);
  PropertyResult SetChecked(WidgetId id, Widget& w, WidgetProperty property,
                            const PropertyValue& value);
  void SelectOnly(Widget& w, int index);
  void ChooseOption(WidgetId option);
  bool Reachable(WidgetId widget);
  // Raises one event; false when the widget is gone afterwards, which ends the action.
  bool Raise(WidgetEvent event);
  bool RaiseMouse(WidgetEventKind kind, WidgetId widget, int button, int x, int y);
  // A press's focus move; false when the widget is gone afterwards.
  bool PressFocus(WidgetId widget);
  void ClickSteps(WidgetId widget, bool toggles);
  void TypeCharacter(WidgetId widget, char32_t character);
  int64_t Now() const;
  // Extended controls (headless_extended.cpp): the widget properties their items answer, and the
  // choice of an item by a person. False when the property is none of theirs.
  bool GetFromModel(Widget& w, WidgetProperty property, PropertyValue& value);
  bool SetInModel(Widget& w, WidgetProperty property, const PropertyValue& value,
                  PropertyResult& result);
  ItemModel* ModelOf(WidgetId widget, PropertyResult& result);
  bool SelectExtended(WidgetId widget, Widget& w, int index);

  WidgetEventSink* sink_ = nullptr;
  std::function<bool(WidgetId, ustring_view)> richTyping_;
  std::unordered_map<WidgetId, Widget> widgets_;
  WidgetId nextId_ = 1;
  WidgetId focus_ = kNoWidget;
  WidgetId active_ = kNoWidget;
  WidgetId modal_ = kNoWidget;  // the window shown modal, while it is shown
  void FireTimersDueNow();

  std::map<TimerId, Timer> timers_;
  TimerId nextTimer_ = 1;
  int64_t clockOffset_ = 0;
};

}  // namespace wagora::platform
