// How scripts name windows and controls: the kind words, the window words, and the canonical
// names they make (ボタン１, ボタン1 and ボタン 1 are all ボタン1).
#pragma once

#include <optional>
#include <string_view>

#include "base/text.h"
#include "platform/widgets.h"

namespace wagora::gui {

// One kind of control that a script makes by its word: one row per kind.
struct KindRow {
  std::u16string_view word;  // as scripts write it; also the kind's name in event procedures
  platform::WidgetKind kind;
  std::u16string_view caption;  // the caption a new control starts with; empty to keep the text
};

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

// Words that name objects made without a widget or found without registration.
inline constexpr std::u16string_view kExtensionWord = u"拡張オブジェクト";
inline constexpr std::u16string_view kDriveWord = u"ドライブ";  // not followed by リスト
inline constexpr std::u16string_view kActiveWord = u"アクティブ";

// Whether a name is written as an object's: it begins with a kind word, a window word or one of
// the words above. Names of variables are told apart by their first character at once, as
// assignments ask this for every target.
bool LooksLikeObjectName(ustring_view name);

// The kind row whose word begins `name` (the first in the table's order), or none.
const KindRow* KindOfName(ustring_view name);
const KindRow* KindOfWidget(platform::WidgetKind kind);
// The window word row whose word begins `name`, or none.
const WindowWordRow* WindowWordOfName(ustring_view name);
// The canonical name of a control or window name that begins with `word`.
NumberedName Canonical(ustring_view word, ustring_view name);

}  // namespace wagora::gui
