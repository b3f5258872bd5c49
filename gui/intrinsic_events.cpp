// The event rows of windows and of the intrinsic controls. A control's rows run its procedures
// by name, then kind, then window word; a window's rows run its own procedures by name, then
// window word. Combo and check boxes tell their clicks only while their window is shown, so that
// a script filling a hidden window's boxes runs none of their procedures.
#include "gui/intrinsic_events.h"

#include <array>

namespace wagora::gui {

namespace {

using platform::KindSet;
using E = platform::WidgetEventKind;
using K = platform::WidgetKind;

constexpr uint32_t kFocusKinds =
    KindSet(K::kButton, K::kCheck, K::kOption, K::kDropDownList, K::kComboBox, K::kList, K::kText,
            K::kMultiLineText, K::kVScrollBar, K::kHScrollBar, K::kFolderList, K::kDriveList);
// The kinds with key procedures of their own, and those whose keys go to the window at once.
constexpr uint32_t kKeyKinds = KindSet(K::kCheck, K::kOption, K::kComboBox, K::kList, K::kText,
                                       K::kMultiLineText, K::kFolderList);
constexpr uint32_t kWindowKeyKinds =
    KindSet(K::kWindow, K::kButton, K::kVScrollBar, K::kHScrollBar, K::kPicture);
constexpr uint32_t kTypingKinds =
    KindSet(K::kComboBox, K::kList, K::kText, K::kMultiLineText, K::kFolderList);
constexpr uint32_t kMouseKinds =
    KindSet(K::kWindow, K::kButton, K::kCheck, K::kOption, K::kFrame, K::kImage, K::kLabel,
            K::kList, K::kPicture, K::kText, K::kMultiLineText, K::kFolderList);
// An option button's left click is its choice, told when the option has been chosen.
constexpr uint32_t kLeftClickKinds = kMouseKinds & ~KindSet(K::kOption);

constexpr std::array kRows = {
    EventRow{E::kClick,
             KindSet(K::kWindow, K::kButton, K::kOption, K::kImage, K::kLabel, K::kList,
                     K::kPicture, K::kText, K::kMultiLineText, K::kFrame),
             u"をクリック"},
    EventRow{E::kClick, KindSet(K::kCheck, K::kDropDownList, K::kComboBox), u"をクリック",
             kShownWindowOnly},
    EventRow{E::kValueChange,
             KindSet(K::kVScrollBar, K::kHScrollBar, K::kFolderList, K::kDriveList), u"をクリック"},
    EventRow{E::kDoubleClick,
             KindSet(K::kWindow, K::kDropDownList, K::kComboBox, K::kFrame, K::kImage, K::kLabel,
                     K::kList, K::kPicture, K::kText, K::kMultiLineText),
             u"をダブルクリック"},
    EventRow{E::kDoubleClick, KindSet(K::kOption), u"をダブルクリック", kShownWindowOnly},
    EventRow{E::kTextChange, KindSet(K::kDropDownList, K::kComboBox, K::kText, K::kMultiLineText),
             u"が変化"},
    EventRow{E::kScroll, KindSet(K::kVScrollBar, K::kHScrollBar, K::kList, K::kFolderList),
             u"を移動"},
    EventRow{E::kFocusGot, kFocusKinds, u"に入る"},
    EventRow{E::kFocusLost, kFocusKinds, u"を離れる"},
    EventRow{E::kKeyDown, kKeyKinds, u"でキーボードを押す"},
    EventRow{E::kKeyDown, kKeyKinds, u"", kWindowKeys | kModifierHeld},
    EventRow{E::kKeyDown, kWindowKeyKinds, u"", kWindowKeys},
    EventRow{E::kKeyUp, kKeyKinds, u"でキーボードを離す"},
    EventRow{E::kKeyUp, kKeyKinds, u"", kWindowKeys | kModifierHeld},
    EventRow{E::kKeyUp, kWindowKeyKinds, u"", kWindowKeys},
    EventRow{E::kKeyPress, kTypingKinds, u"に%を入力", kWithKeyName},
    EventRow{E::kKeyPress, kTypingKinds, u"に入力"},
    EventRow{E::kMouseDown, kMouseKinds, u"でマウスのボタンを下げる"},
    EventRow{E::kMouseMove, kMouseKinds, u"でマウスが動く"},
    EventRow{E::kMouseUp, kMouseKinds, u"を右クリック", kRightButton},
    EventRow{E::kMouseUp, kLeftClickKinds, u"を左クリック", kLeftButton},
    EventRow{E::kMouseUp, KindSet(K::kOption), u"をクリック", kNotRightButton | kNotLeftButton},
    EventRow{E::kMouseUp, kMouseKinds, u"でマウスのボタンを上げる"},
    EventRow{E::kFileDrop, KindSet(K::kImage, K::kList, K::kPicture, K::kText, K::kMultiLineText),
             u"にドラッグ＆ドロップ"},
    EventRow{E::kResize, KindSet(K::kWindow, K::kPicture), u"の大きさが変わる", kShownWindowOnly},
    EventRow{E::kCloseRequest, KindSet(K::kWindow), u"を閉じる"},
};

}  // namespace

void RegisterIntrinsicEvents() {
  RegisterEventRows(kRows);
}

}  // namespace wagora::gui
