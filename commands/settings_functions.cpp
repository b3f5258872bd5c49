// Reading the settings stores: the registry, settings files and the application settings.
#include "commands/settings_functions.h"

#include <optional>
#include <vector>

#include "base/text.h"
#include "commands/settings_paths.h"
#include "engine/api.h"
#include "platform/registry_listing.h"
#include "platform/settings_store.h"

namespace wagora {

namespace {

std::optional<ustring> ReadRegistryPath(ustring_view path) {
  const auto place = RegistryValuePlaceOf(path);
  if (!place) return std::nullopt;
  return ReadRegistryText(place->key, place->name);
}

// The key of a listing's path: root, "\" and the rest. Messages as 設定 gives them.
std::optional<ustring> ListedKey(const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 1);
  const ustring path = pieces.empty() ? ustring() : pieces[0];
  if (path.find(u'\\') == ustring::npos) {
    ShowCatalogueError(ErrorId::InvalidKey, kIconWarning, path);
    return std::nullopt;
  }
  const auto root = RegistryRootOf(path);
  if (!root) return std::nullopt;
  return *root + path.substr(path.find(u'\\'));
}

void ListRegistry(ustring& result, const ustring& arguments, bool subkeys) {
  const auto key = ListedKey(arguments);
  if (!key) return;
  const auto names = subkeys ? platform::RegistrySubkeys(*key) : platform::RegistryValueNames(*key);
  if (!names) {
    ShowCatalogueError(ErrorId::InvalidKey, kIconWarning, *key);
    return;
  }
  std::vector<ustring> shown = *names;
  for (ustring& name : shown) {
    if (name.empty()) name = u"(既定)";
  }
  result = JoinCells(shown, u",");
}

}  // namespace

void SettingFunction(ustring& result, const ustring& arguments) {
  std::vector<ustring> arguments2 = SplitArguments(arguments, false, 2);
  arguments2.resize(2);
  const SettingsPath path = ReadSettingsPath(arguments2[0]);
  const std::vector<ustring>& pieces = path.pieces;
  if (pieces.size() < 2) {
    ShowCatalogueError(ErrorId::MissingCommandArguments, kIconError);
    return;
  }
  const ustring fallback = EvaluateCopy(arguments2[1]);
  switch (path.store) {
    case SettingsStore::kRegistry: {
      const ustring registryPath = path.Rest();
      if (registryPath.find(u'\\') == ustring::npos) {
        ShowCatalogueError(ErrorId::InvalidKey, kIconWarning, registryPath);
        return;
      }
      result = ReadRegistryPath(registryPath).value_or(fallback);
      return;
    }
    case SettingsStore::kSettingsFile: {
      const ustring key = pieces.size() > 2 ? pieces[2] : ustring();
      result = ReadProfileValue(CurrentSettingsFile(), pieces[1], key).value_or(fallback);
      return;
    }
    case SettingsStore::kApplication:
      result = platform::ReadAppSetting(u"AppSettings\\" + pieces[0], pieces[1]).value_or(fallback);
      return;
  }
}

void SettingsFileFunction(ustring& result, const ustring&) {
  result = CurrentSettingsFile();
}

void RegistrySubkeysFunction(ustring& result, const ustring& arguments) {
  ListRegistry(result, arguments, true);
}

void RegistryValuesFunction(ustring& result, const ustring& arguments) {
  ListRegistry(result, arguments, false);
}

namespace {

const FunctionRow kRows[] = {
    {u"設定", SettingFunction},
    {u"設定ファイル", SettingsFileFunction},
    {u"レジストリのサブキー一覧", RegistrySubkeysFunction},
    {u"レジストリの値一覧", RegistryValuesFunction},
};

}  // namespace

const std::span<const FunctionRow> kSettingsFunctionTable(kRows);

}  // namespace wagora
