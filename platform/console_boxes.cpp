// Message and input boxes as lines on the console.
#include "platform/console_boxes.h"

#include <cstdlib>

#include "platform/window_system.h"

namespace wagora::platform {

bool ConsoleBoxes::ReadLine(std::string& line) {
  // Flushing first shows anything already written to the output before this read waits for input.
  std::fflush(out_);
  line.clear();
  int c;
  bool any = false;
  // `any` tells an empty line, which returns true with empty text, from the end of input; a last
  // line with no line break still counts.
  while ((c = std::fgetc(in_)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  // Dropping a trailing CR makes CR LF input read the same as LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

void ConsoleBoxes::WriteLine(ustring_view text) {
  // CR LF and a lone CR both end a line on the console.
  std::string bytes = ToUtf8(ReplaceAll(ReplaceAll(text, kCRLF, u"\n"), u"\r", u"\n"));
  bytes.push_back('\n');
  std::fwrite(bytes.data(), 1, bytes.size(), out_);
  std::fflush(out_);
}

int ConsoleBoxes::MessageBox(ustring_view text, int style) {
  WriteLine(text);
  if (!HasChoice(style)) return kAnswerOk;
  std::string line;
  if (!ReadLine(line) || line.empty()) return FirstButtonOf(style);
  char* end = nullptr;
  // Only the leading number is read, so "2 ok" answers 2. A line that starts with no number, or a
  // number outside kAnswerOk to kAnswerNo, falls back to the first button.
  const long answer = std::strtol(line.c_str(), &end, 10);
  if (end == line.c_str() || answer < kAnswerOk || answer > kAnswerNo) return FirstButtonOf(style);
  return static_cast<int>(answer);
}

ustring ConsoleBoxes::InputBox(ustring_view prompt) {
  WriteLine(prompt);
  std::string line;
  if (!ReadLine(line)) return {};
  return FromUtf8(line);
}

bool ConsoleBoxes::Ask(ustring_view prompt, ustring& answer) {
  WriteLine(prompt);
  return ReadAnswer(answer);
}

bool ConsoleBoxes::ReadAnswer(ustring& answer) {
  std::string line;
  if (!ReadLine(line)) return false;
  answer = FromUtf8(line);
  return true;
}

}  // namespace wagora::platform
