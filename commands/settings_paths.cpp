// Key paths of the settings stores.
#include "commands/settings_paths.h"

#include <algorithm>
#include <array>

#include "engine/api.h"
#include "platform/settings_store.h"

namespace wagora {

namespace {

constexpr std::array<ustring_view, 7> kRegistryRoots = {
    u"HKEY_CLASSES_ROOT",     u"HKEY_CURRENT_USER",   u"HKEY_LOCAL_MACHINE", u"HKEY_USERS",
    u"HKEY_PERFORMANCE_DATA", u"HKEY_CURRENT_CONFIG", u"HKEY_DYN_DATA",
};

}  // namespace

std::vector<ustring> CutAtNo(ustring_view text) {
  std::vector<ustring> pieces;
  size_t begin = 0;
  while (true) {
    const size_t at = FindNextOutside(text, u"の", begin);
    if (at == 0) break;
    pieces.emplace_back(text.substr(begin, at - 1 - begin));
    begin = at;  // the 1-based position of "の" is the 0-based start of what follows
  }
  pieces.emplace_back(text.substr(begin));
  return pieces;
}

SettingsPath ReadSettingsPath(ustring_view raw) {
  SettingsPath path;
  path.pieces = CutAtNo(raw);
  ustring word;
  if (path.pieces.size() < 2) {
    // A whole key path written as one value (「レジストリのHKEY_...」, or a variable holding it) is
    // cut once its value is known, and its pieces are values. A piece that begins with 「 was
    // written as an expression inside the path (「レジストリの「HKEY_...」」, or 「...」＆name) and
    // is evaluated in turn; a bare piece such as HKEY_CURRENT_USER\Software is taken as it stands,
    // as evaluating it would read its "\"s as divisions.
    path.pieces = CutAtNo(EvaluateCopy(raw));
    word = WrittenWord(TrimAllBlanks(path.pieces[0]));
    for (ustring& piece : path.pieces) {
      piece = TrimAllBlanks(piece);
      if (piece.starts_with(u'「')) piece = TrimAllBlanks(EvaluateCopy(piece));
    }
  } else {
    // Pieces written one by one (レジストリの「HKEY_...」) are expressions; the store's word counts
    // as written, in 「」 or not.
    word = WrittenWord(TrimBlanks(path.pieces[0]));
    for (ustring& piece : path.pieces) piece = EvaluateCopy(piece);
  }
  if (word == u"レジストリ") path.store = SettingsStore::kRegistry;
  if (word == u"設定ファイル") path.store = SettingsStore::kSettingsFile;
  return path;
}

ustring SettingsPath::Rest() const {
  ustring rest;
  for (size_t i = 1; i < pieces.size(); ++i) rest += (i > 1 ? u"の" : u"") + pieces[i];
  return rest;
}

std::optional<ustring> RegistryRootOf(ustring_view path) {
  ustring root(path.substr(0, path.find(u'\\')));
  for (auto& c : root) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  for (const auto known : kRegistryRoots) {
    if (root == known) return root;
  }
  ShowCatalogueError(ErrorId::InvalidKey, kIconError, root);
  return std::nullopt;
}

std::optional<ustring> ReadRegistryText(ustring_view key, ustring_view name) {
  auto value = platform::ReadRegistryValue(key, name);
  if (value) value->resize(std::min(value->size(), value->find(u'\0')));
  return value;
}

std::optional<RegistryValuePlace> RegistryValuePlaceOf(ustring_view path) {
  const auto root = RegistryRootOf(path);
  if (!root) return std::nullopt;
  const ustring_view rest = path.substr(path.find(u'\\') + 1);
  const size_t last = rest.rfind(u'\\');
  RegistryValuePlace place{*root,
                           ustring(last == ustring_view::npos ? rest : rest.substr(last + 1))};
  if (last != ustring_view::npos) place.key += u"\\" + ustring(rest.substr(0, last));
  return place;
}

}  // namespace wagora
