// The file commands: saving and appending text, opening documents, copying, moving, renaming and
// deleting files and folders, attributes, backups, and the file forms of 作れ.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kFileCommandTable;

// Saves the picture of a window, picture box or image control named by the raw を argument of 保存
// to the path that the raw へ argument evaluates to. The object layer installs it; it answers
// false, having evaluated nothing, when the name is no such object, and the text is saved instead.
using PictureSaver = bool (*)(const ustring& objectName, const ustring& targetText);
void SetPictureSaver(PictureSaver saver);

// The file forms of 作れ: フォルダ「x」を作れ, 「target」のショートカット「link」を[「args」で]作れ
// and 自己解凍書庫…を作れ. Answers false, having done nothing, when the statement is none of them,
// so that the object forms can take it.
bool CreateFileForms(StatementRecord& record);

}  // namespace wagora
