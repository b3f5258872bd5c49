// The rich text box 拡張テキスト: its kind word, its property words (内容, RTF内容 and the format
// of the selection) and its events.
#pragma once

namespace wagora::gui {

// Registers the kind, its property rows and its event rows; once per process.
void RegisterRichText();

}  // namespace wagora::gui
