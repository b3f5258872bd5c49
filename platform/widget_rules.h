// What both widget backends agree on without a toolkit: which property each kind has, the type
// and range of each property, and the state a new widget starts in.
#pragma once

#include <vector>

#include "platform/widgets.h"

namespace wagora::platform {

enum class PropertyType { kInt, kDouble, kBool, kText };

PropertyType TypeOf(WidgetProperty property);
// Whether a kind has the property at all, and whether a script may write it.
bool KindHasProperty(WidgetKind kind, WidgetProperty property);
bool IsReadOnly(WidgetProperty property);
// Whether a kind keeps rows (InsertItem and the other row calls).
bool KindHasItems(WidgetKind kind);
// Whether a kind is an extended control (platform/item_model.h keeps its items), and whether its
// rows are items that the row calls reach.
bool IsExtendedKind(WidgetKind kind);
bool KindHasItemRows(WidgetKind kind);
// Whether pressing a mouse button on a control of the kind gives it the keyboard focus.
bool TakesFocusOnPress(WidgetKind kind);
// Whether a kind may hold controls.
bool IsContainer(WidgetKind kind);

// Converts a written value to the property's type and checks its range. kBadValue for a text
// given to a number or the other way round, or a number out of range. Scroll positions are
// clamped by the backend, which knows the current limits.
PropertyResult NormaliseValue(WidgetProperty property, const PropertyValue& value,
                              PropertyValue& normalised);

// The value a new widget of a kind reports before anything is written.
PropertyValue DefaultValue(WidgetKind kind, WidgetProperty property);

// One step of a key stroke as a person makes it: the modifiers go down first (Control, Alt,
// Shift), the key goes down, types its character, comes up, and the modifiers come up in reverse
// order. Each step carries the modifiers held at that moment, the toolkit's way: a modifier's own
// press already counts it as held, its release no longer does.
struct KeyStep {
  WidgetEventKind kind;  // kKeyDown, kKeyPress or kKeyUp
  int keyCode;
  char32_t character;  // kKeyPress only
  bool shift;
  bool control;
  bool alt;
};
std::vector<KeyStep> KeySteps(int keyCode, char32_t character, bool shift, bool control, bool alt);

// The font every widget starts with: IPA Gothic carries the Japanese glyphs on every desktop
// the runtime supports.
inline constexpr char16_t kDefaultFontName[] = u"IPAGothic";
inline constexpr double kDefaultFontSize = 9;
inline constexpr char16_t kDefaultWindowTitle[] = u"Wagora";
inline constexpr int kDefaultWindowWidth = 312;
inline constexpr int kDefaultWindowHeight = 213;

// The size a label takes to fit its caption where no font can be measured (the headless
// backend): a full-width character is as wide as the font's pixel height, any other half as wide,
// and each line is a quarter higher than the font.
struct CaptionSize {
  int width;
  int height;
};
CaptionSize EstimatedCaptionSize(ustring_view text, double points);

// Cursor numbers of the mouse pointer (the custom one shows kCursorFile).
inline constexpr int kPointerCustom = 99;

}  // namespace wagora::platform
