// The extension object and the drive information object.
#include "gui/plain_objects.h"

#include <array>

#include "engine/api.h"
#include "platform/drive_info.h"
#include "platform/file_system.h"

namespace wagora::gui {

namespace {

// A bridge whose plug-in would come from its プログラム or コントロール property. Without a
// plug-in it has no property to read and no command of its own: every statement written with its
// name goes on to the command table.
class ExtensionObject final : public PlainObject {
 public:
  explicit ExtensionObject(ustring_view name) : name_(name) {}
  bool IsPluginBridge() const override { return true; }
  const ustring& Name() const override { return name_; }
  PlainAccess Read(ustring_view, ustring&) override { return PlainAccess::kUnknownWord; }
  PlainAccess Write(ustring_view word, const ustring& value) override {
    if (word != u"プログラム" && word != u"コントロール") return PlainAccess::kUnknownWord;
    // No plug-in component can be loaded by this runtime yet: the class cannot be used.
    ShowCatalogueError(ErrorId::PluginUnavailable, kIconError, value);
    return PlainAccess::kReported;
  }

 private:
  ustring name_;
};

enum class DriveField { kTotal, kLabel, kFree, kKind, kReady, kFileSystem, kName };

struct DriveWord {
  std::u16string_view word;
  DriveField field;
};

// The Japanese words and the platform's own names of a drive's properties.
constexpr std::array kDriveWords = {
    DriveWord{u"合計サイズ", DriveField::kTotal},
    DriveWord{u"合計容量", DriveField::kTotal},
    DriveWord{u"ボリュームラベル", DriveField::kLabel},
    DriveWord{u"空き容量", DriveField::kFree},
    DriveWord{u"空き領域", DriveField::kFree},
    DriveWord{u"種類", DriveField::kKind},
    DriveWord{u"状態", DriveField::kReady},
    DriveWord{u"ファイルシステム", DriveField::kFileSystem},
    DriveWord{u"ドライブ名", DriveField::kName},
    DriveWord{u"TotalSize", DriveField::kTotal},
    DriveWord{u"VolumeName", DriveField::kLabel},
    DriveWord{u"FreeSpace", DriveField::kFree},
    DriveWord{u"AvailableSpace", DriveField::kFree},
    DriveWord{u"DriveType", DriveField::kKind},
    DriveWord{u"IsReady", DriveField::kReady},
    DriveWord{u"FileSystem", DriveField::kFileSystem},
    DriveWord{u"DriveLetter", DriveField::kName},
};

// A drive read afresh at every property read, as sizes change while a script runs.
class DriveObject final : public PlainObject {
 public:
  DriveObject(ustring_view name, std::string mountPoint)
      : name_(name), mountPoint_(std::move(mountPoint)) {}
  const ustring& Name() const override { return name_; }
  PlainAccess Read(ustring_view word, ustring& value) override {
    const DriveWord* found = nullptr;
    for (const DriveWord& row : kDriveWords) {
      if (EqualsIgnoreCase(row.word, word)) found = &row;
    }
    if (!found) return PlainAccess::kUnknownWord;
    const std::optional<platform::DriveInfo> drive = platform::DriveOf(mountPoint_);
    if (!drive) {
      value = found->field == DriveField::kReady ? u"0" : u"";
      return PlainAccess::kOk;
    }
    switch (found->field) {
      case DriveField::kTotal:
        value = NumberToText(drive->totalBytes);
        break;
      case DriveField::kLabel:
        value = FromUtf8(drive->label);
        break;
      case DriveField::kFree:
        value = NumberToText(drive->freeBytes);
        break;
      case DriveField::kKind:
        value = NumberToText(static_cast<int>(drive->kind));
        break;
      case DriveField::kReady:
        value = drive->ready ? u"1" : u"0";
        break;
      case DriveField::kFileSystem:
        value = FromUtf8(drive->fileSystem);
        break;
      case DriveField::kName:
        value = FromUtf8(drive->mountPoint);
        break;
    }
    return PlainAccess::kOk;
  }
  PlainAccess Write(ustring_view, const ustring&) override { return PlainAccess::kUnknownWord; }

 private:
  ustring name_;
  std::string mountPoint_;
};

// A drive letter alone, or with ":" or ":\": its place among the mount points, counted from C.
std::optional<size_t> LetterIndex(ustring_view written) {
  if (written.empty() || written.size() > 3) return std::nullopt;
  char16_t letter = written[0];
  if (letter >= u'a' && letter <= u'z') letter = static_cast<char16_t>(letter - u'a' + u'A');
  if (letter < u'C' || letter > u'Z') return std::nullopt;
  const ustring_view rest = written.substr(1);
  if (!rest.empty() && rest != u":" && rest != u":\\" && rest != u":/") return std::nullopt;
  return static_cast<size_t>(letter - u'C');
}

}  // namespace

PlainAccess PlainObject::WriteWritten(ustring_view word, const ustring& raw) {
  return Write(word, EvaluateCopy(raw));
}

std::shared_ptr<PlainObject> MakeExtensionObject(ustring_view name) {
  return std::make_shared<ExtensionObject>(name);
}

std::shared_ptr<PlainObject> MakeDriveObject(ustring_view name, ustring_view written) {
  std::string path;
  if (const std::optional<size_t> index = LetterIndex(written)) {
    const std::vector<std::string> points = platform::MountPoints();
    if (*index >= points.size()) return nullptr;
    path = points[*index];
  } else if (!written.empty() && (written[0] == u'/' || written[0] == u'\\')) {
    path = ToUtf8(written);
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
  } else {
    return nullptr;
  }
  const std::optional<platform::DriveInfo> drive = platform::DriveOf(path);
  if (!drive) return nullptr;
  return std::make_shared<DriveObject>(name, drive->mountPoint);
}

}  // namespace wagora::gui
