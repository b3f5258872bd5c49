// The handler table of 表示 and its relatives.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kShowCommandTable;

// 表示 of a window: the object layer shows the window that `name` names and answers true; any
// other text is shown in a message box. 常に手前に表示 keeps the window above all others;
// モーダルで (or ダイアログで) 表示 waits until it is closed.
using WindowShower = bool (*)(const ustring& name, bool topmost, bool modal);
void SetWindowShower(WindowShower shower);

// 「Ｘ」をタスクトレイに表示: the object layer shows the text as a balloon message at the task-tray
// icon; `style` is the で argument read as a message box's style (its icon picks the balloon's).
using BalloonShower = void (*)(const ustring& text, int style);
void SetBalloonShower(BalloonShower shower);

}  // namespace wagora
