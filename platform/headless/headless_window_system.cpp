// The headless backend: boxes become lines on standard output, answers lines on standard input.
#include "platform/headless/headless_window_system.h"

#include "platform/file_system.h"

namespace wagora::platform {

HeadlessWindowSystem::HeadlessWindowSystem(std::FILE* in, std::FILE* out) : console_(in, out) {}

int HeadlessWindowSystem::MessageBox(ustring_view text, ustring_view, int style) {
  return console_.MessageBox(text, style);
}

ustring HeadlessWindowSystem::InputBox(ustring_view prompt, ustring_view, ustring_view) {
  return console_.InputBox(prompt);
}

DialogOutcome HeadlessWindowSystem::OpenFileDialog(ustring_view, ustring_view, ustring_view,
                                                   ustring&) {
  // There is no dialog without a display; the caller falls back to asking by input box.
  return DialogOutcome::kFailed;
}

bool HeadlessWindowSystem::SetScreenCursor(int number, const std::string& customFile) {
  // Nothing is shown, but a custom pointer still needs a file to come from.
  if (number == kCursorCustom && !StatusOf(customFile).isFile) return false;
  cursor_ = number;
  return true;
}

}  // namespace wagora::platform
