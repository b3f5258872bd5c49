// The headless backend: boxes become lines on standard output, answers lines on standard input.
#include "platform/headless/headless_window_system.h"

#include <cstdlib>
#include <string>

#include "platform/file_system.h"

namespace wagora::platform {

HeadlessWindowSystem::HeadlessWindowSystem(std::FILE* in, std::FILE* out) : in_(in), out_(out) {}

bool HeadlessWindowSystem::ReadLine(std::string& line) {
  std::fflush(out_);
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(in_)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

void HeadlessWindowSystem::WriteLine(ustring_view text) {
  // CR LF and a lone CR both end a line on the console.
  std::string bytes = ToUtf8(ReplaceAll(ReplaceAll(text, kCRLF, u"\n"), u"\r", u"\n"));
  bytes.push_back('\n');
  std::fwrite(bytes.data(), 1, bytes.size(), out_);
  std::fflush(out_);
}

int HeadlessWindowSystem::MessageBox(ustring_view text, ustring_view, int style) {
  WriteLine(text);
  if (!HasChoice(style)) return kAnswerOk;
  std::string line;
  if (!ReadLine(line) || line.empty()) return FirstButtonOf(style);
  char* end = nullptr;
  const long answer = std::strtol(line.c_str(), &end, 10);
  if (end == line.c_str() || answer < kAnswerOk || answer > kAnswerNo) return FirstButtonOf(style);
  return static_cast<int>(answer);
}

ustring HeadlessWindowSystem::InputBox(ustring_view prompt, ustring_view, ustring_view) {
  WriteLine(prompt);
  std::string line;
  if (!ReadLine(line)) return {};
  return FromUtf8(line);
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
