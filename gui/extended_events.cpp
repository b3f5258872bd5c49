// The event rows of the extended controls, the kind words that make them, and the label edits:
// before an edit starts and after it ends the procedures may cancel it through ラベル編集中止,
// and ラベル編集後 holds the edited text.
#include <array>

#include "gui/event_table.h"
#include "gui/extended_controls.h"
#include "gui/extended_items.h"
#include "gui/item_words.h"
#include "gui/object_names.h"

namespace wagora::gui {

namespace {

using platform::KindSet;
using platform::WidgetEvent;
using E = platform::WidgetEventKind;
using K = platform::WidgetKind;

constexpr std::array kKinds = {
    KindRow{u"プログレスバー", K::kProgressBar, u""},
    KindRow{u"スライダ", K::kSlider, u""},
    KindRow{u"ステータスバー", K::kStatusBar, u""},
    KindRow{u"ツールバー", K::kToolBar, u""},
    KindRow{u"タブ", K::kTabStrip, u""},
    KindRow{u"リストビュー", K::kListView, u""},
    KindRow{u"ツリービュー", K::kTreeView, u""},
    // 表 begins too many ordinary words (表示, 表計算) to name a grid without its number.
    KindRow{u"表", K::kGrid, u"", u"", true},
};

constexpr uint32_t kViews = KindSet(K::kListView, K::kTreeView);
constexpr uint32_t kFocusKinds =
    KindSet(K::kSlider, K::kTabStrip, K::kListView, K::kTreeView, K::kGrid);
constexpr uint32_t kMouseKinds = kFocusKinds | KindSet(K::kToolBar);

constexpr std::array kRows = {
    EventRow{E::kClick, KindSet(K::kToolBar), u"の%番目のボタンをクリック", kWithItemNumber},
    EventRow{E::kClick, KindSet(K::kToolBar) | (kFocusKinds & ~KindSet(K::kTabStrip)),
             u"をクリック"},
    EventRow{E::kSelectionChange, KindSet(K::kTabStrip), u"の%番目のタブをクリック",
             kWithItemNumber},
    EventRow{E::kSelectionChange, KindSet(K::kTabStrip), u"をクリック"},
    EventRow{E::kDoubleClick, kViews | KindSet(K::kGrid), u"をダブルクリック"},
    EventRow{E::kColumnClick, KindSet(K::kListView), u"の項目%をクリック", kWithItemText},
    EventRow{E::kItemCheck, kViews, u"をチェック"},
    EventRow{E::kExpand, KindSet(K::kTreeView), u"を展開"},
    EventRow{E::kCollapse, KindSet(K::kTreeView), u"を折りたたむ"},
    EventRow{E::kLabelEditStart, kViews, u"のラベル編集直前"},
    EventRow{E::kLabelEditEnd, kViews, u"のラベル編集直後"},
    EventRow{E::kValueChange, KindSet(K::kSlider), u"が変化"},
    EventRow{E::kScroll, KindSet(K::kSlider, K::kGrid), u"を移動"},
    EventRow{E::kCellEnter, KindSet(K::kGrid), u"のセルを移動"},
    EventRow{E::kCellLeave, KindSet(K::kGrid), u"のセルを移動前"},
    EventRow{E::kSelectionChange, KindSet(K::kGrid), u"が変化"},
    EventRow{E::kFocusGot, kFocusKinds, u"に入る"},
    EventRow{E::kFocusLost, kFocusKinds, u"を離れる"},
    EventRow{E::kKeyDown, kFocusKinds, u"でキーボードを押す"},
    EventRow{E::kKeyDown, kFocusKinds, u"", kWindowKeys | kModifierHeld},
    EventRow{E::kKeyUp, kFocusKinds, u"でキーボードを離す"},
    EventRow{E::kKeyUp, kFocusKinds, u"", kWindowKeys | kModifierHeld},
    EventRow{E::kMouseDown, kMouseKinds, u"でマウスのボタンを下げる"},
    EventRow{E::kMouseMove, kMouseKinds, u"でマウスが動く"},
    EventRow{E::kMouseUp, kMouseKinds, u"を右クリック", kRightButton},
    EventRow{E::kMouseUp, kMouseKinds, u"でマウスのボタンを上げる"},
    EventRow{E::kFileDrop, kMouseKinds, u"にドラッグ＆ドロップ"},
};

// Keeps what a label edit carries for the procedures, and gives the platform their answer.
void LabelEdits(WidgetEvent& event, K, bool after) {
  if (event.kind != E::kLabelEditStart && event.kind != E::kLabelEditEnd) return;
  ExtendedState& state = StateOf(event.widget);
  if (!after) {
    state.labelEditCancel = false;
    if (event.kind == E::kLabelEditEnd) state.labelEditText = event.text;
    return;
  }
  if (state.labelEditCancel) event.cancelled = true;
}

}  // namespace

void RegisterExtendedEvents() {
  RegisterEventRows(kRows);
  RegisterEventHook(kViews, LabelEdits);
}

void RegisterExtendedControls() {
  // The family's own words come before the common ones, so that a word both have (the tab
  // strip's 配置, a grid's 内容) means what it means for the control.
  RegisterKinds(kKinds);
  RegisterExtendedProperties();
  RegisterItemWords();
  RegisterExtendedEvents();
}

}  // namespace wagora::gui
