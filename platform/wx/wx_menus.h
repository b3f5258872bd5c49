// The wx menu and tray services: wxMenuBar and wxMenu on the script's frames, and wxTaskBarIcon.
// Only the wx backend's own files include this header.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/menus.h"
#include "platform/tray.h"

class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxCommandEvent;

namespace wagora::platform {

class WxWidgets;

class WxMenus : public MenuService {
 public:
  // `scripted` says whether a run is driven by an events file: a pop-up menu then waits for the
  // file's choice instead of holding the run in the toolkit's own loop.
  WxMenus(WxWidgets& widgets, const bool& scripted) : widgets_(widgets), scripted_(scripted) {}
  ~WxMenus() override;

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
  struct Entry {
    Kind kind = Kind::kItem;
    MenuId parent = kNoMenu;  // kNoMenu for a menu of the bar
    WidgetId window = kNoWidget;
    ustring caption;
    ustring shortcut;
    bool checked = false;
    bool checkable = false;  // made as a check item (once it was first checked)
    bool enabled = true;
    bool shown = true;
    wxMenu* menu = nullptr;      // a menu's own wxMenu
    wxMenuItem* item = nullptr;  // the entry's place in its parent menu (none for a bar menu)
    std::vector<MenuId> children;
  };
  struct Bar {
    wxMenuBar* bar = nullptr;
    std::vector<MenuId> menus;
  };

  static Entry MakeEntry(Kind kind, ustring_view caption, ustring_view shortcut);
  Entry* Find(MenuId id);
  MenuId Add(MenuId parent, Entry entry);
  // Where a shown entry stands among the shown entries of its menu (or of the bar).
  int Position(MenuId id);
  // Puts a hidden entry's native back at its place, or takes it out.
  void Attach(MenuId id);
  void Detach(MenuId id);
  // A new native item for an item, made again when it first becomes a check item.
  wxMenuItem* MakeItem(MenuId id, wxMenu* into);
  // A copy of a menu for a pop-up: a menu of the bar cannot also be a pop-up.
  wxMenu* CopyForPopup(MenuId id);
  void OnMenu(WidgetId window, wxCommandEvent& event);
  void Forget(MenuId id);

  WxWidgets& widgets_;
  const bool& scripted_;
  MenuEventSink* sink_ = nullptr;
  std::unordered_map<MenuId, Entry> entries_;
  std::unordered_map<WidgetId, Bar> bars_;
  MenuId nextId_ = 1;
};

// The task-tray icon.
std::unique_ptr<TrayService> MakeWxTray();

}  // namespace wagora::platform
