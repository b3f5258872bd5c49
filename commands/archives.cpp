// The archive commands: 圧縮 packs files into a zip or tar archive, 解凍 unpacks any readable
// archive into a folder.
#include "commands/archives.h"

#include <cerrno>
#include <exception>

#include "commands/archive_sources.h"
#include "engine/api.h"
#include "platform/archive.h"
#include "platform/os.h"

namespace wagora {

namespace {

using platform::ArchiveFormat;
using platform::ArchiveProblemKind;

// The table of option names (LHA非表示 and the rest).
constexpr int kOptionTable = 202;
// Problems listed in a message before the rest are only counted.
constexpr size_t kListedProblems = 10;

// Packing and unpacking call this now and then so that windows stay responsive.
void PassDuringWork() {
  PendingEventPass(PassKind::kBusy);
}

// The options of either command: option names joined by "＆" are concatenated. The switches were
// meant for the archivers' own windows and attribute handling; here every archive is handled the
// same way whatever they say, but the text is still evaluated as a script may rely on.
void EvaluateOptions(const ustring& optionText) {
  if (!optionText.empty()) {
    EvaluateWithConstants(kOptionTable, ReplaceAll(optionText, u"＆", u"＋"));
  }
}

ustring ProblemLine(const platform::ArchiveProblem& problem) {
  const ustring name = FromUtf8(problem.name);
  switch (problem.kind) {
    case ArchiveProblemKind::kMissing:
      return u"見つかりません：" + name;
    case ArchiveProblemKind::kNotArchive:
      return u"書庫として読めません：" + name;
    case ArchiveProblemKind::kDamaged:
      return u"書庫が壊れているか途中で切れています：" + name;
    case ArchiveProblemKind::kUnsupported:
      return u"扱えない形式です：" + name;
    case ArchiveProblemKind::kUnsafeName:
      return u"展開先の外を指すため展開しませんでした：" + name;
    case ArchiveProblemKind::kUnsafeLink:
      return u"展開先の外を指すリンクのため展開しませんでした：" + name;
    case ArchiveProblemKind::kThroughLink:
      return u"リンクを経由するため展開しませんでした：" + name;
    case ArchiveProblemKind::kWriteFailed:
      return u"書き込めませんでした：" + name;
    case ArchiveProblemKind::kUnreadable:
      return u"読み込めませんでした：" + name;
  }
  return name;
}

// The %1 of message 208: the error number alone, as the message has always read.
ustring ErrorNumberLine(const platform::ArchiveReport& report) {
  return u"エラー番号：" + IntToText(report.ErrorNumber());
}

// The %1 of message 207: the error number, then what went wrong, one line each.
ustring ErrorDetail(const platform::ArchiveReport& report) {
  ustring detail = ErrorNumberLine(report);
  const auto& problems = report.problems;
  for (size_t i = 0; i < problems.size() && i < kListedProblems; ++i) {
    detail += kCRLF;
    detail += ProblemLine(problems[i]);
  }
  if (problems.size() > kListedProblems) {
    detail += kCRLF;
    detail +=
        u"ほか" + IntToText(static_cast<long long>(problems.size() - kListedProblems)) + u"件";
  }
  return detail;
}

// The kind of an archive: by its extension, else by what the file holds.
platform::ArchiveKind KindOfArchive(ustring_view name) {
  const platform::ArchiveKind kind = ArchiveKindOfName(name);
  if (kind.format != ArchiveFormat::kNone) return kind;
  return platform::DetectArchiveKind(platform::NativePath(name));
}

// Both commands write files, so the protection of file changes guards them as it guards the other
// commands that write files.
void CompressCommand(StatementRecord& record, RunContext&) {
  if (!ConfirmProtected(kProtectFiles)) return;
  std::vector<ustring> slots = {u"で", u"から"};
  BindExtraParticles(record, slots);
  const ustring baseFolder = EvaluateCopy(slots[1]);
  const ustring source = EvaluateCopy(record.Object);
  const ustring archiveName = EvaluateCopy(record.Target);
  EvaluateOptions(slots[0]);

  const platform::ArchiveKind kind = KindOfArchive(archiveName);
  switch (kind.format) {
    case ArchiveFormat::kZip:
    case ArchiveFormat::kTar:
      break;
    case ArchiveFormat::kNone:
      ShowCatalogueError(ErrorId::UnknownArchiveFormat, kIconError);
      return;
    default:
      // Only zip and the tar family can be written here.
      ShowCatalogueError(ErrorId::UnsupportedArchiveFormat, kIconError,
                         UpperExtension(archiveName));
      return;
  }
  const ArchiveSources sources = ArchiveSourcesOf(source, baseFolder);
  platform::PackRequest request;
  request.archivePath = platform::NativePath(archiveName);
  request.kind = kind;
  request.baseFolder = platform::NativePath(sources.baseFolder);
  for (const ustring& name : sources.names) request.sources.push_back(platform::NativePath(name));
  request.codec = CodePage932EntryNames();
  request.pump = PassDuringWork;
  platform::ArchiveReport report;
  // Whatever fails while packing is reported like a refused write, never passed on.
  try {
    report = platform::PackArchive(request);
  } catch (const std::exception&) {
    report.problems.push_back({ArchiveProblemKind::kWriteFailed, ENOMEM, request.archivePath});
  }
  if (!report.problems.empty())
    ShowCatalogueError(ErrorId::CompressionFailed, kIconWarning, ErrorDetail(report));
}

void ExtractCommand(StatementRecord& record, RunContext&) {
  if (!ConfirmProtected(kProtectFiles)) return;
  std::vector<ustring> slots = {u"で"};
  BindExtraParticles(record, slots);
  const ustring archiveName = EvaluateCopy(record.Object);
  const ustring folder = EvaluateCopy(record.Target);
  EvaluateOptions(slots[0]);

  const platform::ArchiveKind kind = KindOfArchive(archiveName);
  platform::ArchiveReport report;
  switch (kind.format) {
    case ArchiveFormat::kNone:
      ShowCatalogueError(ErrorId::UnknownArchiveFormat, kIconError);
      return;
    case ArchiveFormat::kGca:
      // No library reads this format on Linux.
      report.problems.push_back(
          {ArchiveProblemKind::kUnsupported, ENOTSUP, platform::NativePath(archiveName)});
      break;
    default:
      report =
          platform::UnpackArchive(platform::NativePath(archiveName), platform::NativePath(folder),
                                  CodePage932EntryNames(), PassDuringWork);
      break;
  }
  if (!report.problems.empty())
    ShowCatalogueError(ErrorId::ExtractionFailed, kIconWarning, ErrorNumberLine(report));
}

const HandlerRow kRows[] = {
    {u"圧縮", CompressCommand},
    {u"解凍", ExtractCommand},
};

}  // namespace

const std::span<const HandlerRow> kArchiveCommandTable(kRows);

}  // namespace wagora
