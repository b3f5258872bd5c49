// How scripts name windows and controls: the kind words, the window words, and the canonical
// names they make (ボタン１, ボタン1 and ボタン 1 are all ボタン1).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/text.h"
#include "platform/widgets.h"

namespace wagora::gui {

// One kind of control that a script makes by its word: one row per kind.
struct KindRow {
  std::u16string_view word;  // as scripts write it; also the kind's name in event procedures
  platform::WidgetKind kind;
  std::u16string_view caption;  // the caption a new control starts with; empty to keep the text
  std::u16string_view name =
      {};  // the word of its canonical names, when not `word` (線 makes ライン1)
  // Whether the word names a kind only when digits follow it, except in 作れ: 形 and 線 begin
  // too many ordinary names (形式, 線路) to be read as kinds otherwise.
  bool makesOnly = false;
};

// The word a kind's canonical names and event procedures begin with.
inline std::u16string_view KindName(const KindRow& row) {
  return row.name.empty() ? row.word : row.name;
}

// One window word and the style it makes.
struct WindowWordRow {
  std::u16string_view word;
  platform::WindowStyle style;
};

// The registry key of a name: full-width Latin letters, digits and signs read as their half-width
// forms, letters without case, blanks dropped at both ends.
ustring NameKey(ustring_view name);

// A name split into its word and the number after it, the number evaluated as scripts evaluate
// it (0 when empty or no number).
struct NumberedName {
  ustring canonical;  // word + the number in half-width digits
  int number = 0;
  bool numbered = false;  // whether the rest gave a number (an empty rest gives none)
};

// Adds a family's kind words. Every family that makes controls registers its rows once, before
// the run.
void RegisterKinds(std::span<const KindRow> rows);
// The kinds every window can hold.
std::span<const KindRow> IntrinsicKinds();

// Words that name objects made without a widget or found without registration.
inline constexpr std::u16string_view kExtensionWord = u"拡張オブジェクト";
inline constexpr std::u16string_view kDriveWord = u"ドライブ";  // not followed by リスト
inline constexpr std::u16string_view kActiveWord = u"アクティブ";

class PlainObject;

// Pseudo-objects: words that are no registered object yet take properties (メニュー, タスクトレイ).
// A family registers its rows once, before the run; `make` gives the object the word names.
struct PseudoObjectRow {
  std::u16string_view word;
  std::shared_ptr<PlainObject> (*make)();
};
void RegisterPseudoObjects(std::span<const PseudoObjectRow> rows);
// The row whose word is exactly `name`, or none.
const PseudoObjectRow* PseudoObjectOf(ustring_view name);

// Objects that a family makes from the text 作れ gives when it begins with a word of theirs
// (メニューファイル, サブメニュー開く): `make` takes the rest of the text.
struct MadeByWordRow {
  std::u16string_view word;
  void (*make)(ustring_view rest);
};
void RegisterMadeByWord(std::span<const MadeByWordRow> rows);
// The row whose word begins `text`, or none.
const MadeByWordRow* MadeByWordOf(ustring_view text);

// Whether a name is written as an object's: it begins with a kind word, a window word, a
// pseudo-object's word or one of the words above. Names of variables are told apart by their first
// character at once, as assignments ask this for every target.
bool LooksLikeObjectName(ustring_view name);

// The kind row whose word begins `name` (the longest such word), or none.
const KindRow* KindOfName(ustring_view name);
// The same, with the words that only make controls (作れ's 形1).
const KindRow* KindToMake(ustring_view name);
const KindRow* KindOfWidget(platform::WidgetKind kind);
// The window word row whose word begins `name`, or none.
const WindowWordRow* WindowWordOfName(ustring_view name);
// The canonical name of a control or window name that begins with `word`: `canonicalWord` (or
// `word` when it is empty) and the number.
NumberedName Canonical(ustring_view word, ustring_view name, ustring_view canonicalWord = {});

}  // namespace wagora::gui
