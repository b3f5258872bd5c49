// The task-tray icon: one for the program, with its tooltip, balloon messages and the clicks a
// person gives it. Both backends implement it; no toolkit type crosses this header.
#pragma once

#include <string>

#include "base/text.h"

namespace wagora::platform {

enum class TrayClick { kLeft, kRight, kDouble };

// The one receiver of the icon's clicks; the GUI layer implements it.
class TrayEventSink {
 public:
  virtual ~TrayEventSink() = default;
  virtual void OnTrayClick(TrayClick click) = 0;
};

// Balloon icon kinds.
inline constexpr int kBalloonInformation = 1;
inline constexpr int kBalloonWarning = 2;
inline constexpr int kBalloonError = 3;

class TrayService {
 public:
  virtual ~TrayService() = default;

  virtual void SetEventSink(TrayEventSink* sink) = 0;

  // Puts the icon in the tray, or changes it while it is there. `iconFile` is a picture file;
  // empty gives the program's own icon. False when the file cannot be read as a picture (the
  // icon then stays as it was).
  virtual bool Show(const std::string& iconFile, ustring_view toolTip) = 0;
  virtual bool SetToolTip(ustring_view toolTip) = 0;
  virtual void Remove() = 0;
  virtual bool Shown() const = 0;
  // A notification beside the icon. False when the icon is not in the tray.
  virtual bool ShowBalloon(ustring_view title, ustring_view text, int kind, int timeoutMs) = 0;

  // A person clicking the icon: the sink hears it. False when the icon is not in the tray.
  virtual bool SimulateClick(TrayClick click) = 0;
};

}  // namespace wagora::platform
