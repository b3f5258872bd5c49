// The task-tray icon on wxTaskBarIcon (a status icon where the desktop has a tray), with balloon
// messages as desktop notifications. A desktop without a tray shows nothing, yet the icon keeps
// its state and takes the clicks an events file gives it.
#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/notifmsg.h>
#include <wx/taskbar.h>

#include "platform/wx/wx_menus.h"
#include "platform/wx/wx_text.h"

namespace wagora::platform {

namespace {

class WxTray final : public TrayService {
 public:
  ~WxTray() override {
    if (icon_) icon_->RemoveIcon();
  }

  void SetEventSink(TrayEventSink* sink) override { sink_ = sink; }

  bool Show(const std::string& iconFile, ustring_view toolTip) override {
    wxLogNull quiet;
    if (!iconFile.empty()) {
      wxImage image;
      if (!image.LoadFile(wxString::FromUTF8(iconFile))) return false;
      picture_.CopyFromBitmap(wxBitmap(image.Scale(16, 16, wxIMAGE_QUALITY_HIGH)));
    } else if (!picture_.IsOk()) {
      picture_ = wxArtProvider::GetIcon(wxART_EXECUTABLE_FILE, wxART_OTHER, wxSize(16, 16));
    }
    toolTip_ = ToWx(toolTip);
    if (!icon_) {
      icon_ = std::make_unique<wxTaskBarIcon>();
      Bind();
    }
    shown_ = true;
    icon_->SetIcon(wxBitmapBundle(picture_), toolTip_);
    return true;
  }

  bool SetToolTip(ustring_view toolTip) override {
    toolTip_ = ToWx(toolTip);
    if (shown_) {
      wxLogNull quiet;
      icon_->SetIcon(wxBitmapBundle(picture_), toolTip_);
    }
    return true;
  }

  // The icon object stays: a click procedure that removes the icon runs inside its event.
  void Remove() override {
    if (!shown_) return;
    icon_->RemoveIcon();
    shown_ = false;
  }

  bool Shown() const override { return shown_; }

  bool ShowBalloon(ustring_view title, ustring_view text, int kind, int timeoutMs) override {
    if (!shown_) return false;
    wxLogNull quiet;
    const int flags = kind == kBalloonWarning ? wxICON_WARNING
                      : kind == kBalloonError ? wxICON_ERROR
                                              : wxICON_INFORMATION;
    wxNotificationMessage message(ToWx(title), ToWx(text), nullptr, flags);
    message.Show(std::max(1, timeoutMs / 1000));
    return true;
  }

  bool SimulateClick(TrayClick click) override {
    if (!shown_) return false;
    const wxEventType type = click == TrayClick::kLeft    ? wxEVT_TASKBAR_LEFT_UP
                             : click == TrayClick::kRight ? wxEVT_TASKBAR_RIGHT_UP
                                                          : wxEVT_TASKBAR_LEFT_DCLICK;
    wxTaskBarIconEvent event(type, icon_.get());
    icon_->ProcessEvent(event);
    return true;
  }

 private:
  void Bind() {
    icon_->Bind(wxEVT_TASKBAR_LEFT_UP, [this](wxTaskBarIconEvent&) { Tell(TrayClick::kLeft); });
    icon_->Bind(wxEVT_TASKBAR_RIGHT_UP, [this](wxTaskBarIconEvent&) { Tell(TrayClick::kRight); });
    icon_->Bind(wxEVT_TASKBAR_LEFT_DCLICK,
                [this](wxTaskBarIconEvent&) { Tell(TrayClick::kDouble); });
  }
  void Tell(TrayClick click) {
    if (sink_) sink_->OnTrayClick(click);
  }

  TrayEventSink* sink_ = nullptr;
  std::unique_ptr<wxTaskBarIcon> icon_;
  bool shown_ = false;
  wxIcon picture_;
  wxString toolTip_;
};

}  // namespace

std::unique_ptr<TrayService> MakeWxTray() {
  return std::make_unique<WxTray>();
}

}  // namespace wagora::platform
