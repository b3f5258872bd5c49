// The headless backend: message and input boxes on standard output and input, no windows.
#pragma once

#include <cstdio>

#include "platform/window_system.h"

namespace wagora::platform {

class HeadlessWindowSystem : public WindowSystem {
 public:
  // Reads answers from `in` and writes boxes to `out` (standard streams by default).
  explicit HeadlessWindowSystem(std::FILE* in = stdin, std::FILE* out = stdout);

  int MessageBox(ustring_view text, ustring_view caption, int style) override;
  ustring InputBox(ustring_view prompt, ustring_view caption, ustring_view defaultText) override;
  DialogOutcome OpenFileDialog(ustring_view title, ustring_view filter, ustring_view initialFolder,
                               ustring& fileName) override;
  void PumpEvents() override {}
  void SetApplicationTitle(ustring_view) override {}
  bool IsHeadless() const override { return true; }
  // Without windows, timers or scripted events nothing can happen any more.
  bool CanDeliverEvents() const override { return false; }

 private:
  // One line of input without its line break; false at the end of input.
  bool ReadLine(std::string& line);
  void WriteLine(ustring_view text);

  std::FILE* in_;
  std::FILE* out_;
};

}  // namespace wagora::platform
