// The settings commands (設定, 関連づけ, the setting 設定ファイル) and the settings forms of 削除:
// registry keys, settings-file sections and keys, and file-type associations. The file command
// 削除 hands these statements over whole.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kSettingsCommandTable;
extern const std::span<const HandlerRow> kSettingsSettingTable;

// レジストリの「ROOT\key」を[完全に]削除: `path` is the raw text after "レジストリの"; the raw へ
// argument of the record says 完全.
void DeleteRegistryTarget(StatementRecord& record, ustring_view path);

// 設定ファイルの「section」[の「key」]を削除: `rest` is the raw text after "設定ファイルの".
void DeleteSettingsFileTarget(StatementRecord& record, ustring_view rest);

// 「ext」の関連付けを削除 (also 関連づけ): the raw を argument names the extension before its "の".
void DeleteAssociationTarget(StatementRecord& record);

}  // namespace wagora
