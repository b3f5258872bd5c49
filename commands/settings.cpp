// The settings commands: 設定 to the three stores, 関連づけ, the setting 設定ファイル, and the
// settings forms of 削除 (registry keys, settings-file sections and keys, associations).
#include "commands/settings.h"

#include "commands/settings_paths.h"
#include "engine/api.h"
#include "platform/settings_store.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

constexpr ustring_view kClassesRoot = u"HKEY_CLASSES_ROOT\\";

// Writes a registry string value at ROOT\key\name after the protection check; message 26 with
// the root when the write does not succeed.
void WriteRegistryString(ustring_view path, ustring_view value) {
  const size_t first = path.find(u'\\');
  if (first == ustring_view::npos || path.find(u'\\', first + 1) == ustring_view::npos) {
    ShowCatalogueError(ErrorId::InvalidKey, kIconWarning);
    return;
  }
  const auto place = RegistryValuePlaceOf(path);
  if (!ConfirmProtected(kProtectRegistry)) return;
  if (!place || !platform::WriteRegistryValue(place->key, place->name, value)) {
    ShowCatalogueError(ErrorId::RegistryWriteFailed, kIconWarning,
                       platform::ToUpperCase(path.substr(0, first)));
  }
}

// The file type an extension is registered under; empty when there is none.
ustring FileTypeOf(ustring_view extension) {
  return ReadRegistryText(ustring(kClassesRoot) + u"." + ustring(extension), u"").value_or(u"");
}

void SetCommand(StatementRecord& record, RunContext&) {
  const ustring value = EvaluateCopy(record.Object);
  const SettingsPath path = ReadSettingsPath(record.Target);
  const std::vector<ustring>& pieces = path.pieces;
  switch (path.store) {
    case SettingsStore::kRegistry:
      WriteRegistryString(path.Rest(), value);
      return;
    case SettingsStore::kSettingsFile:
      if (pieces.size() != 3 || CurrentSettingsFile().empty()) {
        ShowCatalogueError(ErrorId::MissingSettingsFileParts, kIconError);
      } else if (!WriteProfileValue(CurrentSettingsFile(), pieces[1], pieces[2], value)) {
        ShowCatalogueError(ErrorId::SettingsFileWriteFailed, kIconError);
      }
      return;
    case SettingsStore::kApplication:
      break;
  }
  if (pieces.size() < 2) {
    ShowCatalogueError(ErrorId::MissingCommandArguments, kIconError);
    return;
  }
  const ustring section = ustring(platform::kAppSettingsRoot) + u"AppSettings\\" + pieces[0];
  // An empty value clears the application's whole section, as the store has always done.
  const bool ok = value.empty() ? (platform::DeleteRegistryKey(section, true), true)
                                : platform::WriteRegistryValue(section, pieces[1], value);
  if (!ok) ShowCatalogueError(ErrorId::RegistryWriteFailed, kIconWarning, u"HKEY_CURRENT_USER");
}

// 「ext」を「command line」に[「icon」で]「description」として関連づけ.
void AssociateCommand(StatementRecord& record, RunContext&) {
  if (!ConfirmProtected(kProtectRegistry)) return;
  std::vector<ustring> slots = {u"として", u"で"};
  BindExtraParticles(record, slots);
  const ustring description = EvaluateCopy(slots[0]);
  const ustring extension = EvaluateCopy(record.Object);
  const ustring commandLine = EvaluateCopy(record.Target);
  ustring icon = EvaluateCopy(slots[1]);
  if (icon.empty()) icon = commandLine;

  const ustring extensionKey = ustring(kClassesRoot) + u"." + extension;
  ustring type = FileTypeOf(extension);
  if (type.empty()) {
    type = platform::ToUpperCase(extension) + u"File";
    WriteRegistryString(extensionKey + u"\\", type);
  }
  const ustring typeKey = ustring(kClassesRoot) + type;
  WriteRegistryString(typeKey + u"\\", description);
  WriteRegistryString(typeKey + u"\\shell\\open\\command\\", commandLine);
  WriteRegistryString(typeKey + u"\\DefaultIcon\\", icon);
}

void SettingsFileSetting(StatementRecord& record, RunContext&) {
  SetCurrentSettingsFile(EvaluateCopy(record.Object));
}

const HandlerRow kCommands[] = {
    {u"設定", SetCommand},
    {u"関連づけ", AssociateCommand},
};

const HandlerRow kSettings[] = {
    {u"設定ファイル", SettingsFileSetting},
};

}  // namespace

const std::span<const HandlerRow> kSettingsCommandTable(kCommands);
const std::span<const HandlerRow> kSettingsSettingTable(kSettings);

void DeleteRegistryTarget(StatementRecord& record, ustring_view path) {
  const ustring evaluated = EvaluateCopy(path);
  const auto root = RegistryRootOf(evaluated);
  const size_t first = evaluated.find(u'\\');
  const ustring_view keyPath =
      first == ustring::npos ? ustring_view() : ustring_view(evaluated).substr(first + 1);
  const bool complete = WrittenWord(TrimBlanks(record.Target)) == u"完全";
  if (complete && keyPath.find(u'\\') == ustring_view::npos) {
    // A key right under a root holds what the whole system relies on.
    ShowCatalogueError(ErrorId::SystemKeyProtected, kIconError, evaluated);
    return;
  }
  ustring key = root ? *root + u"\\" + ustring(keyPath) : ustring();
  while (!key.empty() && key.back() == u'\\') key.pop_back();
  if (!root || keyPath.empty() || !platform::DeleteRegistryKey(key, complete)) {
    ShowCatalogueError(ErrorId::RegistryDeleteFailed, kIconWarning, evaluated);
  }
}

void DeleteSettingsFileTarget(StatementRecord&, ustring_view rest) {
  const size_t no = FindNextOutside(rest, u"の");
  const ustring& file = CurrentSettingsFile();
  bool ok = false;
  if (no != 0) {
    const ustring section = EvaluateCopy(rest.substr(0, no - 1));
    const ustring key = EvaluateCopy(rest.substr(no));
    ok = WriteProfileValue(file, section, key, std::nullopt);
  } else {
    ok = RemoveProfileSection(file, EvaluateCopy(rest));
  }
  if (!ok) ShowCatalogueError(ErrorId::SettingsFileWriteFailed, kIconError);
}

void DeleteAssociationTarget(StatementRecord& record) {
  if (!ConfirmProtected(kProtectSystem)) return;
  // Failures are not reported: an extension without a type has nothing to remove.
  const ustring& object = record.Object;
  const size_t no = object.find(u"の");
  if (no == ustring::npos) return;
  const ustring extension = EvaluateCopy(ustring_view(object).substr(0, no));
  const ustring type = FileTypeOf(extension);
  // The type's own subkeys (its command and icon) go with it, or nothing could be removed.
  if (!type.empty()) platform::DeleteRegistryKey(ustring(kClassesRoot) + type, true);
}

}  // namespace wagora
