// The task-tray icon belongs to the window that was current when it was added: its clicks run
// that window's procedures (a left click its click, a double click its double click, a right
// click its right click and mouse-up), as the tray's messages reach a window.
#include "gui/tray.h"

#include "gui/event_sink.h"
#include "gui/plain_objects.h"
#include "gui/registry.h"

namespace wagora::gui {

namespace {

using platform::kNoWidget;
using platform::WidgetId;

// Limits of the tray's texts.
constexpr size_t kToolTipLength = 128;
constexpr size_t kBalloonTitleLength = 64;
constexpr size_t kBalloonTextLength = 256;
constexpr int kBalloonTimeoutMs = 15000;

struct TrayState {
  WidgetId owner = kNoWidget;
  ustring iconText;  // what アイコン was written as ("file" or "file,number")
  ustring toolTip;
};

TrayState& State() {
  static TrayState state;
  return state;
}

platform::TrayService& Tray() {
  return Ui().Tray();
}

ustring Clipped(ustring_view text, size_t length) {
  return ustring(text.substr(0, std::min(text.size(), length)));
}

// The picture file of an アイコン text: the part before an icon number.
std::string IconFile(ustring_view iconText) {
  const size_t comma = iconText.find(u',');
  return ToUtf8(TrimAllBlanks(iconText.substr(0, comma)));
}

// Shows the icon with its picture and tooltip; reports a picture that cannot be read.
bool ShowIcon() {
  const TrayState& state = State();
  const std::string file = IconFile(state.iconText);
  if (Tray().Show(file, state.toolTip)) return true;
  ShowCatalogueError(ErrorId::FileNotFound, kIconError, FromUtf8(file));
  return false;
}

class TrayObject final : public PlainObject {
 public:
  const ustring& Name() const override { return name_; }

  PlainAccess Read(ustring_view word, ustring& value) override {
    if (word == u"アイコン") {
      value = State().iconText;
    } else if (word == u"説明") {
      value = State().toolTip;
    } else {
      return PlainAccess::kUnknownWord;
    }
    return PlainAccess::kOk;
  }

  PlainAccess Write(ustring_view word, const ustring& value) override {
    TrayState& state = State();
    if (word == u"アイコン") {
      const ustring before = state.iconText;
      state.iconText = value;
      if (Tray().Shown() && !ShowIcon()) state.iconText = before;
    } else if (word == u"説明") {
      state.toolTip = Clipped(value, kToolTipLength);
      Tray().SetToolTip(state.toolTip);
    } else {
      return PlainAccess::kUnknownWord;
    }
    return PlainAccess::kOk;
  }

 private:
  ustring name_ = u"タスクトレイ";
};

std::shared_ptr<PlainObject> MakeTrayObject() {
  return std::make_shared<TrayObject>();
}

class TraySink final : public platform::TrayEventSink {
 public:
  void OnTrayClick(platform::TrayClick click) override {
    const WidgetId owner = State().owner;
    if (!WindowOfWidget(owner) || StopRequested()) return;
    using E = platform::WidgetEventKind;
    platform::WidgetEvent event{.widget = owner};
    switch (click) {
      case platform::TrayClick::kLeft:
        event.kind = E::kClick;
        break;
      case platform::TrayClick::kDouble:
        event.kind = E::kDoubleClick;
        break;
      case platform::TrayClick::kRight:
        event.kind = E::kMouseUp;
        event.button = platform::kMouseRight;
        break;
    }
    DeliverWidgetEvent(event);
  }
};

// 「…」をタスクトレイに追加 adds the icon. Adding to other objects is the business of the
// objects that hold items.

const PseudoObjectRow kPseudoObjects[] = {
    {u"タスクトレイ", MakeTrayObject},
};

}  // namespace

void AddTrayIcon() {
  TrayState& state = State();
  GuiWindow& window = CurrentWindow();
  state.owner = window.id;
  platform::PropertyValue value;
  if (Ui().Widgets().Get(window.id, platform::WidgetProperty::kText, value) ==
      platform::PropertyResult::kOk)
    state.toolTip = Clipped(std::get<ustring>(value), kToolTipLength);
  // The window's own icon, unless the script gave the tray one.
  if (state.iconText.empty() && Ui().Widgets().Get(window.id, platform::WidgetProperty::kIconFile,
                                                   value) == platform::PropertyResult::kOk)
    state.iconText = std::get<ustring>(value);
  ShowIcon();
}

void RegisterTrayWords() {
  RegisterPseudoObjects(kPseudoObjects);
}

void InstallTraySink() {
  static TraySink sink;
  Ui().Tray().SetEventSink(&sink);
}

void RemoveTrayIcon() {
  Tray().Remove();
}

void ShowTrayBalloon(const ustring& text, int style) {
  if (!Tray().Shown()) {
    ShowCatalogueError(ErrorId::ObjectNotFound, kIconError, u"タスクトレイ");
    return;
  }
  const int icon = style & 0x70;
  const int kind = icon == kIconWarning ? platform::kBalloonWarning
                   : icon == kIconError ? platform::kBalloonError
                                        : platform::kBalloonInformation;
  Tray().ShowBalloon(Clipped(State().toolTip, kBalloonTitleLength),
                     Clipped(text, kBalloonTextLength), kind, kBalloonTimeoutMs);
}

bool ClickTrayIcon(platform::TrayClick click) {
  return Tray().SimulateClick(click);
}

}  // namespace wagora::gui
