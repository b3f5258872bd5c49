// The drawing commands and the turtle (前へ, 線, 円, 塗れ, 書け, スタンプ...), the drawing settings
// (色, 形, 位置, 場所, 向き, 太さ, the JPEG options) and the functions that read the drawing back.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora::gui {

extern const std::span<const HandlerRow> kDrawingCommandTable;
extern const std::span<const HandlerRow> kDrawingSettingTable;
extern const std::span<const FunctionRow> kDrawingFunctionTable;

// 保存 of a window, picture box or image: saves its picture and answers true; false when the を
// argument names none of them, and the text is saved instead.
bool SavePictureFromScript(const ustring& objectText, const ustring& targetText);
// The picture property (絵) of a window or picture box; false (reported) when the file could not
// be read.
bool LoadPictureFromScript(platform::WidgetId widget, ustring_view path);

}  // namespace wagora::gui
