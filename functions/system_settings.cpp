// Reading the settings stores: the registry, settings files and the application settings.
#include "functions/system_settings.h"

#include <array>
#include <optional>
#include <vector>

#include "engine/errors.h"
#include "platform/registry_listing.h"
#include "platform/settings_store.h"
#include "values/arguments.h"
#include "values/brackets.h"
#include "values/evaluate.h"
#include "values/profile_file.h"
#include "values/tables.h"
#include "values/text.h"

namespace wagora {

namespace {

constexpr std::array<std::u16string_view, 7> kRegistryRoots = {
    u"HKEY_CLASSES_ROOT",     u"HKEY_CURRENT_USER",   u"HKEY_LOCAL_MACHINE", u"HKEY_USERS",
    u"HKEY_PERFORMANCE_DATA", u"HKEY_CURRENT_CONFIG", u"HKEY_DYN_DATA",
};

// Cuts a key path at every "の" outside 「」 and （）.
std::vector<ustring> CutAtNo(ustring_view text) {
  std::vector<ustring> pieces;
  size_t begin = 0;
  while (true) {
    const size_t at = FindNextOutside(text, u"の", begin);
    if (at == 0) break;
    pieces.emplace_back(text.substr(begin, at - 1 - begin));
    begin = at;  // 1-based position of "の" is the 0-based start of what follows
  }
  pieces.emplace_back(text.substr(begin));
  return pieces;
}

// The registry root of a path (the text before its first "\", upper-cased), or nothing after
// message 32 for an unknown root.
std::optional<ustring> RootOf(ustring_view path) {
  ustring root(path.substr(0, path.find(u'\\')));
  for (auto& c : root) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  for (const auto known : kRegistryRoots) {
    if (root == known) return root;
  }
  ShowNumberedError(32, kIconError, root);
  return std::nullopt;
}

// A registry value: a text up to its first zero character (every value of this registry is a
// text).
std::optional<ustring> ReadRegistryPath(ustring_view path) {
  const auto root = RootOf(path);
  if (!root) return std::nullopt;
  const ustring_view rest = path.substr(path.find(u'\\') + 1);
  const size_t last = rest.rfind(u'\\');
  ustring key = *root;
  if (last != ustring_view::npos) key += u"\\" + ustring(rest.substr(0, last));
  const ustring_view name = last == ustring_view::npos ? rest : rest.substr(last + 1);
  auto value = platform::ReadRegistryValue(key, name);
  if (value) {
    if (const size_t zero = value->find(u'\0'); zero != ustring::npos) value->resize(zero);
  }
  return value;
}

// The key of a listing's path: root, "\" and the rest. Messages as 設定 gives them.
std::optional<ustring> ListedKey(const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 1);
  const ustring path = pieces.empty() ? ustring() : pieces[0];
  if (path.find(u'\\') == ustring::npos) {
    ShowNumberedError(32, kIconWarning, path);
    return std::nullopt;
  }
  const auto root = RootOf(path);
  if (!root) return std::nullopt;
  return *root + path.substr(path.find(u'\\'));
}

void ListRegistry(ustring& result, const ustring& arguments, bool subkeys) {
  const auto key = ListedKey(arguments);
  if (!key) return;
  const auto names = subkeys ? platform::RegistrySubkeys(*key) : platform::RegistryValueNames(*key);
  if (!names) {
    ShowNumberedError(32, kIconWarning, *key);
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
  std::vector<ustring> pieces = CutAtNo(arguments2[0]);
  // A whole key path written as one literal (「レジストリの HKEY_...」) is cut once its value
  // is known; those pieces are values already.
  bool evaluated = false;
  if (pieces.size() < 2) {
    pieces = CutAtNo(EvaluateCopy(arguments2[0]));
    for (ustring& piece : pieces) piece = TrimAllBlanks(piece);
    evaluated = true;
  }
  if (pieces.size() < 2) {
    ShowNumberedError(35, kIconError);
    return;
  }
  const ustring fallback = EvaluateCopy(arguments2[1]);
  const ustring store = TrimBlanks(pieces[0]);
  if (!evaluated) {
    for (ustring& piece : pieces) piece = Evaluate(piece);
  }
  if (store == u"レジストリ") {
    const ustring& path = pieces[1];
    if (path.find(u'\\') == ustring::npos) {
      ShowNumberedError(32, kIconWarning, path);
      return;
    }
    result = ReadRegistryPath(path).value_or(fallback);
  } else if (store == u"設定ファイル") {
    const ustring key = pieces.size() > 2 ? pieces[2] : ustring();
    result = ReadProfileValue(CurrentSettingsFile(), pieces[1], key).value_or(fallback);
  } else {
    result = platform::ReadAppSetting(u"AppSettings\\" + pieces[0], pieces[1]).value_or(fallback);
  }
}

void RegistrySubkeysFunction(ustring& result, const ustring& arguments) {
  ListRegistry(result, arguments, true);
}

void RegistryValuesFunction(ustring& result, const ustring& arguments) {
  ListRegistry(result, arguments, false);
}

}  // namespace wagora
