// What the composition root installs of the GUI layer: the hooks of 作れ, 表示 and object
// conditions, the command family of objects, and the event sink.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora::gui {

// 作れ's object forms: 「ボタン1」を作れ, ボタン1を「決定」として作れ, 「ウィンドウ2」を作れ.
void CreateFromScript(const ustring& kindText, const ustring& alias, bool visible);
// 表示 of a window: true when `name` names a window (shown then, kept in front when `topmost`,
// waited for when `modal`), false for any other text.
bool ShowWindowFromScript(const ustring& name, bool topmost, bool modal);
// The condition "がオブジェクト": whether the name finds an object, without a message.
bool ObjectExists(ustring_view name);

// 消せ and the other commands on objects.
extern const std::span<const HandlerRow> kObjectCommandTable;

// The executor's object commands: plug-in bridges found by the head of a statement.
ObjectCommandHooks PluginCommandHooks();

// Makes the GUI layer the receiver of widget events.
void InstallGui();

}  // namespace wagora::gui
