// The transfer commands: ダウンロード fetches web addresses itself, FTP goes to the FTP plug-in.
#include "commands/http.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "commands/http_transfer.h"
#include "engine/api.h"
#include "platform/atomic_file.h"
#include "platform/os.h"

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
    // The body goes straight into the new content of the file, which replaces the old file only
    // once all of it has arrived: memory stays flat whatever the size, and a failed transfer
    // leaves the old file as it was. The file is begun with the first byte, so an empty answer or
    // an error page writes nothing.
    std::optional<platform::AtomicFile> content;
    int failure = 0;
    const bool complete = HttpFetchInto(url, [&](std::string_view bytes, std::string& reason) {
      if (!content) content.emplace(platform::NativePath(file));
      if (content->Valid() && content->Write(bytes)) return true;
      failure = content->Error();
      reason = std::strerror(failure);
      return false;
    });
    if (complete && content) failure = content->Commit();
    if (failure != 0) {
      ShowCatalogueError(ErrorId::CannotSave, kIconError,
                         file + u"\r\n" + FromUtf8(std::strerror(failure)));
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
