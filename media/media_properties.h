// The properties of the media words ＣＤ, ＭＩＤＩ, ビデオ (動画), ＭＰ３ and メディア: the
// pseudo-objects through which scripts read and set the medium (ＭＰ３のタイトル, ＣＤの状態).
#pragma once

#include "base/text.h"

namespace wagora::media {

// Reads `path` (word + "の" + property) when its word is a media word; false otherwise.
bool ReadMediaProperty(ustring_view path, ustring& value);
// Writes it, the raw value evaluated here; false when the word is no media word.
bool WriteMediaProperty(ustring_view path, const ustring& rawValue);

}  // namespace wagora::media
