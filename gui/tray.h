// The task-tray icon as scripts use it: タスクトレイに追加, 「…」をタスクトレイに表示,
// タスクトレイを 消せ, the pseudo-object タスクトレイ (アイコン, 説明), and its clicks told as its
// window's.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora::gui {

// Registers the pseudo-object タスクトレイ (once per process), and makes the GUI layer the tray
// service's sink (once per engine).
void RegisterTrayWords();
void InstallTraySink();

// タスクトレイに追加: the icon of the current window, with its title as the tip.
void AddTrayIcon();
void RemoveTrayIcon();
// The balloon shower of 表示.
void ShowTrayBalloon(const ustring& text, int style);
// A person's click on the icon, as the events file gives it; false when there is no icon.
bool ClickTrayIcon(platform::TrayClick click);

}  // namespace wagora::gui
