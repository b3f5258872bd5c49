// The item words of the extended controls (2番目の内容, 選択の内容, キーの内容, 2番目の見出しの幅).
#pragma once

namespace wagora::gui {

// Registers the reading and writing of item words with the property dispatch.
void RegisterItemWords();

}  // namespace wagora::gui
