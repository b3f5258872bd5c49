// The rich text box 拡張テキスト: its kind word, its property words (内容, RTF内容 and the format
// of the selection) and its events.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora::gui {

// 挿入: into the selection of a text box or a rich text box.
extern const std::span<const HandlerRow> kRichTextCommandTable;

// Registers the kind, its property rows and its event rows; once per process.
void RegisterRichText();

}  // namespace wagora::gui
