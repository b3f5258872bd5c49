// Menus of windows: the menu bar a script builds with 作れ (メニューファイル, サブメニュー開く),
// the procedures chosen items run, the pseudo-object メニュー and ポップアップメニュー.
#pragma once

#include <span>

#include "engine/api.h"
#include "platform/widgets.h"

namespace wagora::gui {

// Registers the words that make menus and the pseudo-object メニュー (once per process), and
// makes the GUI layer the menu service's sink (once per engine).
void RegisterMenuWords();
void InstallMenuSink();

// A window that closes takes its menus with it.
void ForgetMenusOf(platform::WidgetId window);

// The menu item of a window whose path (ファイルの開く) is `path`, as the events file names it: the
// active window's first, then any window's; a path may begin with the window's name
// (ウィンドウ2のファイルの開く). False when there is none or it cannot be chosen now.
bool ChooseMenuItem(ustring_view path);

extern const std::span<const HandlerRow> kMenuCommandTable;

}  // namespace wagora::gui
