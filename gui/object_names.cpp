// The tables of kind words and window words, and the canonical names made from them.
#include "gui/object_names.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/api.h"
#include "gui/dialog_object.h"

namespace wagora::gui {

namespace {

using platform::WidgetKind;
using platform::WindowStyle;

// Tested in this order against the start of a name: the first that matches wins.
constexpr std::array kKinds = {
    KindRow{u"ボタン", WidgetKind::kButton, u"ボタン"},
    KindRow{u"テキスト", WidgetKind::kText, u""},
    KindRow{u"文章テキスト", WidgetKind::kMultiLineText, u""},
    KindRow{u"ピクチャー", WidgetKind::kPicture, u""},
    KindRow{u"イメージ", WidgetKind::kImage, u""},
    KindRow{u"ラベル", WidgetKind::kLabel, u"ラベル"},
    KindRow{u"選択リスト", WidgetKind::kDropDownList, u""},
    KindRow{u"入力選択リスト", WidgetKind::kComboBox, u""},
    KindRow{u"縦スクロールバー", WidgetKind::kVScrollBar, u""},
    KindRow{u"横スクロールバー", WidgetKind::kHScrollBar, u""},
    KindRow{u"チェック", WidgetKind::kCheck, u"チェック"},
    KindRow{u"オプション", WidgetKind::kOption, u"オプション"},
    KindRow{u"リスト", WidgetKind::kList, u""},
    KindRow{u"フレーム", WidgetKind::kFrame, u"フレーム"},
    KindRow{u"形", WidgetKind::kShape, u"", u"", true},
    KindRow{u"シェイプ", WidgetKind::kShape, u"", u"形"},
    KindRow{u"線", WidgetKind::kLine, u"", u"ライン", true},
    KindRow{u"ライン", WidgetKind::kLine, u""},
    KindRow{u"フォルダリスト", WidgetKind::kFolderList, u""},
    KindRow{u"ドライブリスト", WidgetKind::kDriveList, u""},
};

constexpr std::array kWindowWords = {
    WindowWordRow{u"ウィンドウ", WindowStyle::kNormal},
    WindowWordRow{u"固定ウィンドウ", WindowStyle::kFixed},
    WindowWordRow{u"縁無しウィンドウ", WindowStyle::kBorderless},
    WindowWordRow{u"ツールウィンドウ", WindowStyle::kTool},
    WindowWordRow{u"固定ツールウィンドウ", WindowStyle::kFixedTool},
    WindowWordRow{u"フルスクリーン", WindowStyle::kFullScreen},
};

constexpr std::array kOtherWords = {kExtensionWord, kDriveWord, kActiveWord, kDialogWord};

// One bit per first character of the words that begin object names, folded to 64 bits: a name
// whose first character has no bit begins with none of them.
constexpr uint64_t InitialBit(char16_t c) {
  return uint64_t{1} << (c & 63);
}
constexpr uint64_t InitialsOf(std::span<const std::u16string_view> words) {
  uint64_t bits = 0;
  for (const std::u16string_view word : words) bits |= InitialBit(word[0]);
  return bits;
}
constexpr uint64_t kOtherInitials = InitialsOf(kOtherWords);

// The initials of the window words and of every registered kind word.
uint64_t& KindInitials() {
  static uint64_t bits = [] {
    uint64_t windows = 0;
    for (const WindowWordRow& row : kWindowWords) windows |= InitialBit(row.word[0]);
    return windows;
  }();
  return bits;
}

char16_t HalfWidth(char16_t c) {
  if (c >= u'！' && c <= u'～') return static_cast<char16_t>(c - 0xFEE0);
  if (c == u'　') return u' ';
  return c;
}

std::vector<std::span<const KindRow>>& KindFamilies() {
  static std::vector<std::span<const KindRow>> families;
  return families;
}

}  // namespace

ustring NameKey(ustring_view name) {
  ustring key;
  key.reserve(name.size());
  for (const char16_t c : name) key += FoldChar(HalfWidth(c));
  return TrimBlanks(key);
}

void RegisterKinds(std::span<const KindRow> rows) {
  KindFamilies().push_back(rows);
  for (const KindRow& row : rows) KindInitials() |= InitialBit(row.word[0]);
}

namespace {

std::vector<PseudoObjectRow>& PseudoObjects() {
  static std::vector<PseudoObjectRow> rows;
  return rows;
}

std::vector<MadeByWordRow>& MadeByWords() {
  static std::vector<MadeByWordRow> rows;
  return rows;
}

uint64_t& PseudoInitials() {
  static uint64_t bits = 0;
  return bits;
}

}  // namespace

void RegisterPseudoObjects(std::span<const PseudoObjectRow> rows) {
  for (const PseudoObjectRow& row : rows) {
    PseudoObjects().push_back(row);
    PseudoInitials() |= InitialBit(row.word[0]);
  }
}

const PseudoObjectRow* PseudoObjectOf(ustring_view name) {
  if (name.empty() || !(PseudoInitials() & InitialBit(name[0]))) return nullptr;
  for (const PseudoObjectRow& row : PseudoObjects()) {
    if (row.word == name) return &row;
  }
  return nullptr;
}

void RegisterMadeByWord(std::span<const MadeByWordRow> rows) {
  MadeByWords().insert(MadeByWords().end(), rows.begin(), rows.end());
}

const MadeByWordRow* MadeByWordOf(ustring_view text) {
  for (const MadeByWordRow& row : MadeByWords()) {
    if (StartsWith(text, row.word)) return &row;
  }
  return nullptr;
}

bool LooksLikeObjectName(ustring_view name) {
  if (name.empty()) return false;
  const uint64_t initial = InitialBit(name[0]);
  if ((KindInitials() & initial) && (KindOfName(name) || WindowWordOfName(name))) return true;
  if (kOtherInitials & initial) {
    for (const std::u16string_view word : kOtherWords) {
      if (StartsWith(name, word)) return true;
    }
  }
  if (PseudoInitials() & initial) {
    for (const PseudoObjectRow& row : PseudoObjects()) {
      if (StartsWith(name, row.word)) return true;
    }
  }
  return false;
}

std::span<const KindRow> IntrinsicKinds() {
  return kKinds;
}

namespace {

// Whether what follows a kind word is a number written in digits (線1, 形１).
bool DigitsFollow(ustring_view name, size_t start) {
  const ustring rest = NameKey(name.substr(start));
  return !rest.empty() &&
         std::all_of(rest.begin(), rest.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

const KindRow* LongestKindWord(ustring_view name, bool making) {
  // The longest word wins, so that リストビュー is not read as リスト whichever family registered
  // first.
  const KindRow* found = nullptr;
  for (const std::span<const KindRow> family : KindFamilies()) {
    for (const KindRow& row : family) {
      if (StartsWith(name, row.word) &&
          (making || !row.makesOnly || DigitsFollow(name, row.word.size())) &&
          (!found || row.word.size() > found->word.size()))
        found = &row;
    }
  }
  return found;
}

}  // namespace

const KindRow* KindOfName(ustring_view name) {
  return LongestKindWord(name, false);
}

const KindRow* KindToMake(ustring_view name) {
  return LongestKindWord(name, true);
}

const KindRow* KindOfWidget(platform::WidgetKind kind) {
  for (const std::span<const KindRow> family : KindFamilies()) {
    for (const KindRow& row : family) {
      if (row.kind == kind) return &row;
    }
  }
  return nullptr;
}

const WindowWordRow* WindowWordOfName(ustring_view name) {
  for (const WindowWordRow& row : kWindowWords) {
    if (StartsWith(name, row.word)) return &row;
  }
  return nullptr;
}

NumberedName Canonical(ustring_view word, ustring_view name, ustring_view canonicalWord) {
  NumberedName result;
  const ustring_view written = name.substr(word.size());
  const ustring rest = NameKey(written);
  if (!rest.empty()) {
    // The number may be an expression (ボタン(i), ボタンＩ); a text that is no number counts as
    // 0. The expression is evaluated as written: the folded key would name another variable
    // (Ｉ and i are two names).
    std::optional<double> number = ParseNumber(rest);
    if (!number) number = ParseNumber(NameKey(EvaluateCopy(TrimAllBlanks(written))));
    // Beyond what a whole number of 64 bits holds, a number names no element.
    if (number && std::isfinite(*number) && std::abs(*number) < 9.2e18) {
      result.number = static_cast<int16_t>(static_cast<long long>(std::trunc(*number)));
      result.numbered = true;
    }
  }
  result.canonical =
      ustring(canonicalWord.empty() ? word : canonicalWord) + NumberToText(result.number);
  return result;
}

}  // namespace wagora::gui
