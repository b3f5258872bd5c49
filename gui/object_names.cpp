// The tables of kind words and window words, and the canonical names made from them.
#include "gui/object_names.h"

#include <array>
#include <cmath>

#include "engine/api.h"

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

char16_t HalfWidth(char16_t c) {
  if (c >= u'！' && c <= u'～') return static_cast<char16_t>(c - 0xFEE0);
  if (c == u'　') return u' ';
  return c;
}

}  // namespace

ustring NameKey(ustring_view name) {
  ustring key;
  key.reserve(name.size());
  for (const char16_t c : name) key += FoldChar(HalfWidth(c));
  return TrimBlanks(key);
}

const KindRow* KindOfName(ustring_view name) {
  for (const KindRow& row : kKinds) {
    if (StartsWith(name, row.word)) return &row;
  }
  return nullptr;
}

const KindRow* KindOfWidget(platform::WidgetKind kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

const WindowWordRow* WindowWordOfName(ustring_view name) {
  for (const WindowWordRow& row : kWindowWords) {
    if (StartsWith(name, row.word)) return &row;
  }
  return nullptr;
}

NumberedName Canonical(ustring_view word, ustring_view name) {
  NumberedName result;
  const ustring_view written = name.substr(word.size());
  const ustring rest = NameKey(written);
  if (!rest.empty()) {
    // The number may be an expression (ボタン(i), ボタンＩ); a text that is no number counts as
    // 0. The expression is evaluated as written: the folded key would name another variable
    // (Ｉ and i are two names).
    const std::optional<double> number =
        ParseNumber(rest).has_value() ? ParseNumber(rest) : ParseNumber(EvaluateCopy(written));
    if (number && std::isfinite(*number)) {
      result.number = static_cast<int16_t>(static_cast<long long>(std::trunc(*number)));
    }
  }
  result.canonical = ustring(word) + NumberToText(result.number);
  return result;
}

}  // namespace wagora::gui
