// The transfer commands: ダウンロード fetches web addresses itself, FTP goes to the FTP plug-in.
#include "commands/http.h"

#include <cerrno>
#include <cstring>

#include "commands/http_transfer.h"
#include "engine/binding.h"
#include "engine/errors.h"
#include "platform/os.h"
#include "values/evaluate.h"

namespace wagora {

namespace {

// FTP transfers and uploads belong to the plug-in object "FTP". Until plug-ins can be loaded, the
// statement reports the plug-in as missing instead of doing nothing silently.
void RunFtpPlugin(StatementRecord&) {
  ShowCatalogueError(ErrorId::PluginNotFound, kIconError, u"FTP");
}

void DownloadCommand(StatementRecord& record, RunContext&) {
  try {
    std::vector<ustring> slots{u"で"};
    BindExtraParticles(record, slots);
    const ustring url = EvaluateCopy(record.Object);
    if (!IsWebAddress(url)) {
      RunFtpPlugin(record);
      return;
    }
    const ustring file = EvaluateCopy(record.Target);
    const BusyPointer busy;
    const std::string bytes = HttpFetch(url);
    if (bytes.empty()) return;  // an empty answer writes nothing
    // The old file is replaced whole or not at all, so a failed write never leaves half a file.
    errno = 0;
    if (!platform::WriteFileAtomically(platform::NativePath(file), bytes)) {
      const int failure = errno;
      ustring description = file;
      if (failure != 0) description += u"\r\n" + FromUtf8(std::strerror(failure));
      ShowCatalogueError(ErrorId::CannotSave, kIconError, description);
    }
  } catch (...) {
    // Failures inside the command end it quietly, as its messages have been shown already.
  }
}

void UploadCommand(StatementRecord& record, RunContext&) {
  RunFtpPlugin(record);
}

const HandlerRow kRows[] = {
    {u"ダウンロード", DownloadCommand},
    {u"アップロード", UploadCommand},
};

}  // namespace

const std::span<const HandlerRow> kHttpCommandTable(kRows);

}  // namespace wagora
