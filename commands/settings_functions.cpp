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

// Splits the path into key and value name; an unknown root gives nothing (after RegistryRootOf's
// message), and a missing key or value also gives nothing, so the caller falls back to its
// default.
std::optional<ustring> ReadRegistryPath(ustring_view path) {
  const auto place = RegistryValuePlaceOf(path);
  if (!place) return std::nullopt;
  return ReadRegistryText(place->key, place->name);
}

// The key of a listing's path: root, "\" and the rest. Messages as 設定 gives them.
std::optional<ustring> ListedKey(CallArguments& args) {
  const ustring path = args.EvaluateFirst(1).TakeText(0);
  // A listing path needs a "\" between root and key; without one it is refused with a warning
  // before the root is checked.
  if (path.find(u'\\') == ustring::npos) {
    ShowCatalogueError(ErrorId::InvalidKey, kIconWarning, path);
    return std::nullopt;
  }
  const auto root = RegistryRootOf(path);
  if (!root) return std::nullopt;
  // The root comes back upper-cased and is joined to the text from the first "\" on, so
  // "hkey_current_user\Software" becomes "HKEY_CURRENT_USER\Software".
  return *root + path.substr(path.find(u'\\'));
}

void ListRegistry(ustring& result, CallArguments& args, bool subkeys) {
  const auto key = ListedKey(args);
  if (!key) return;
  const auto names = subkeys ? platform::RegistrySubkeys(*key) : platform::RegistryValueNames(*key);
  if (!names) {
    ShowCatalogueError(ErrorId::InvalidKey, kIconWarning, *key);
    return;
  }
  std::vector<ustring> shown = *names;
  for (ustring& name : shown) {
    // An empty value name stands for the key's default value and is listed as (既定).
    if (name.empty()) name = u"(既定)";
  }
  result = JoinCells(shown, u",");
}

}  // namespace

void SettingFunction(ustring& result, CallArguments& args) {
  const SettingsPath path = ReadSettingsPath(args.Written(0));
  const std::vector<ustring>& pieces = path.pieces;
  // A path needs the store's piece and at least one more.
  if (pieces.size() < 2) {
    ShowCatalogueError(ErrorId::MissingCommandArguments, kIconError);
    return;
  }
  // The fallback is evaluated once, before any store is read, and becomes the result whenever the
  // value is missing.
  const ustring fallback = args.Evaluate(1);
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
      // Pieces beyond the third are ignored; with only two pieces the key is empty.
      const ustring key = pieces.size() > 2 ? pieces[2] : ustring();
      result = ReadProfileValue(CurrentSettingsFile(), pieces[1], key).value_or(fallback);
      return;
    }
    case SettingsStore::kApplication:
      // In the application store the first piece is the application key under AppSettings, and the
      // second is the value name.
      result = platform::ReadAppSetting(u"AppSettings\\" + pieces[0], pieces[1]).value_or(fallback);
      return;
  }
}

void SettingsFileFunction(ustring& result, CallArguments&) {
  result = CurrentSettingsFile();
}

void RegistrySubkeysFunction(ustring& result, CallArguments& args) {
  ListRegistry(result, args, true);
}

void RegistryValuesFunction(ustring& result, CallArguments& args) {
  ListRegistry(result, args, false);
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
