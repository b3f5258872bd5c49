// The headless menu and tray services: every menu, item and the tray icon kept in memory, chosen
// only by the simulated actions.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/menus.h"
#include "platform/tray.h"

namespace wagora::platform {

// Menus form a tree through each entry's parent field inside one flat map keyed by id. Every entry
// also records the window whose bar it belongs to.
class HeadlessMenus : public MenuService {
 public:
  void SetEventSink(MenuEventSink* sink) override { sink_ = sink; }
  MenuId AppendMenu(WidgetId window, ustring_view caption) override;
  MenuId AppendSubmenu(MenuId parent, ustring_view caption) override;
  MenuId AppendItem(MenuId parent, ustring_view caption, ustring_view shortcut) override;
  MenuId AppendSeparator(MenuId parent) override;
  bool SetChecked(MenuId entry, bool checked) override;
  bool SetEnabled(MenuId entry, bool enabled) override;
  bool SetShown(MenuId entry, bool shown) override;
  bool SetCaption(MenuId entry, ustring_view caption) override;
  bool Popup(MenuId menu, std::optional<MenuPoint> at) override;
  void DestroyMenus(WidgetId window) override;
  bool SimulateChoose(MenuId item) override;

 private:
  enum class Kind { kMenu, kItem, kSeparator };
  // `checked` changes only for items. `enabled` and `shown` are checked up the whole chain of
  // parents by SimulateChoose.
  struct Entry {
    Kind kind = Kind::kItem;
    MenuId parent = kNoMenu;  // kNoMenu for a menu of the bar
    WidgetId window = kNoWidget;
    ustring caption;
    bool checked = false;
    bool enabled = true;
    bool shown = true;
  };
  // The shared path for submenus, items and separators, which must have a menu as parent.
  MenuId Add(MenuId parent, Kind kind, ustring_view caption);

  MenuEventSink* sink_ = nullptr;
  std::unordered_map<MenuId, Entry> entries_;
  MenuId nextId_ = 1;
};

// Keeps the shown flag, the last accepted icon path and the tooltip. Remove clears only the flag.
class HeadlessTray : public TrayService {
 public:
  void SetEventSink(TrayEventSink* sink) override { sink_ = sink; }
  bool Show(const std::string& iconFile, ustring_view toolTip) override;
  bool SetToolTip(ustring_view toolTip) override;
  void Remove() override { shown_ = false; }
  bool Shown() const override { return shown_; }
  bool ShowBalloon(ustring_view title, ustring_view text, int kind, int timeoutMs) override;
  bool SimulateClick(TrayClick click) override;

 private:
  TrayEventSink* sink_ = nullptr;
  bool shown_ = false;
  std::string iconFile_;
  ustring toolTip_;
};

}  // namespace wagora::platform
