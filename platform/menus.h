// The menu service: menu bars of windows, their menus, submenus and items behind integer handles,
// the pop-up menu, and the choice of an item that tests and events files replay. Both backends
// implement it; no toolkit type crosses this header.
#pragma once

#include <cstdint>
#include <optional>

#include "base/text.h"
#include "platform/widgets.h"

namespace wagora::platform {

// Handles of menus, submenus, items and separators; 0 is never one.
using MenuId = int32_t;
inline constexpr MenuId kNoMenu = 0;

// The one receiver of chosen items; the GUI layer implements it. `window` is the window whose
// menu bar (or pop-up menu) held the item.
class MenuEventSink {
 public:
  virtual ~MenuEventSink() = default;
  virtual void OnMenuChosen(WidgetId window, MenuId item) = 0;
};

// A screen position for a pop-up menu.
struct MenuPoint {
  int x = 0;
  int y = 0;
};

class MenuService {
 public:
  virtual ~MenuService() = default;

  virtual void SetEventSink(MenuEventSink* sink) = 0;

  // A menu appended to the window's menu bar, which the window gets with its first menu.
  // kNoMenu when there is no such window.
  virtual MenuId AppendMenu(WidgetId window, ustring_view caption) = 0;
  // A submenu appended to a menu or submenu.
  virtual MenuId AppendSubmenu(MenuId parent, ustring_view caption) = 0;
  // An item appended to a menu or submenu; `shortcut` (Ctrl+O, F5) is shown at its right and,
  // where the toolkit can, chooses the item from the keyboard.
  virtual MenuId AppendItem(MenuId parent, ustring_view caption, ustring_view shortcut) = 0;
  virtual MenuId AppendSeparator(MenuId parent) = 0;

  // The state of an item (or of a menu, for enabled, shown and caption). A hidden entry leaves
  // its menu and comes back at its own place among its siblings. False for no such entry.
  virtual bool SetChecked(MenuId entry, bool checked) = 0;
  virtual bool SetEnabled(MenuId entry, bool enabled) = 0;
  virtual bool SetShown(MenuId entry, bool shown) = 0;
  virtual bool SetCaption(MenuId entry, ustring_view caption) = 0;

  // Opens a menu of a window's bar as a pop-up at a screen position (the mouse's when none);
  // an item chosen in it arrives as one of the bar's. It returns at once: the choice arrives
  // through the sink when events are next delivered.
  virtual bool Popup(MenuId menu, std::optional<MenuPoint> at) = 0;

  // Removes a window's menu bar with everything in it.
  virtual void DestroyMenus(WidgetId window) = 0;

  // A person choosing an item: the sink hears it, as from the bar. False when the item cannot
  // be chosen (a menu, a separator, or hidden or disabled itself or in a menu above it).
  virtual bool SimulateChoose(MenuId item) = 0;
};

}  // namespace wagora::platform
