// The file operations of コピー, 移動, 変更 and 削除 with wildcards and the trash, and
// バックアップ.
#pragma once

#include "engine/api.h"

namespace wagora {

enum class ShellOperation { kCopy, kMove, kDelete, kRename };

// Runs the operation from the を argument to the へ argument, as the statement's verb asks (すぐ
// means at once and without the trash).
void ShellFileOperation(StatementRecord& record, ShellOperation operation);

// 削除: a folder, the settings forms, or files through the file operation.
void DeleteCommand(StatementRecord& record, RunContext& context);

// バックアップ: copies new and newer files of a tree into a backup folder.
void BackupCommand(StatementRecord& record, RunContext& context);

}  // namespace wagora
