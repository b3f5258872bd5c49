// Desktop services of an X11 display: other programs' window titles, activation and key sending.
#pragma once

#include <cstdint>
#include <vector>

#include "base/text.h"
#include "platform/key_stroke.h"

namespace wagora::platform {

// The services work on the X connection that the wx backend already holds. libX11 and the XTest
// extension library are loaded when first needed, so that the runtime starts (and refuses key
// sending) on a desktop without them.
class X11Desktop {
 public:
  // The desktop of an X display connection (a Display*); nullptr when there is no connection or
  // libX11 cannot be loaded.
  static X11Desktop* For(void* display);

  std::vector<ustring> TopLevelTitles();
  ustring ActiveTitle();
  bool Activate(ustring_view title, int64_t processId);
  // False when the XTest extension is missing.
  bool SendKeys(const std::vector<KeyStroke>& keys);

  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

 private:
  explicit X11Desktop(void* display) : display_(display) {}
  void* display_;
};

}  // namespace wagora::platform
