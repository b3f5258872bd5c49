// The command 復元: a Base64 text decoded into a file.
#include "commands/restore_command.h"

#include "encoding/base64_url.h"
#include "engine/api.h"
#include "platform/atomic_file.h"
#include "platform/os.h"

namespace wagora {

namespace {

// Failures are not reported; the file is replaced whole or not at all.
void RestoreCommand(StatementRecord& record, RunContext&) {
  if (!ConfirmProtected(kProtectFiles)) return;
  const ustring text = EvaluateCopy(record.Object);
  const ustring path = EvaluateCopy(record.Target);
  const std::string bytes = DecodeBase64(text, [] { PendingEventPass(PassKind::kBusy); });
  platform::WriteFileAtomically(platform::NativePath(path), bytes);
}

const HandlerRow kRows[] = {
    {u"復元", RestoreCommand},
};

}  // namespace

const std::span<const HandlerRow> kRestoreCommandTable(kRows);

}  // namespace wagora
