// Message and input boxes at the console: the text on an output stream, the answer a line of an
// input stream. The headless backend shows every box this way; the wx backend answers its boxes
// this way when the run is driven by an events file, so that both give the same output.
#pragma once

#include <cstdio>
#include <string>

#include "base/text.h"

namespace wagora::platform {

class ConsoleBoxes {
 public:
  ConsoleBoxes(std::FILE* in, std::FILE* out) : in_(in), out_(out) {}

  // Writes the text; a box with a choice reads its answer, a button number, from a line of
  // input. An empty line, a line that is no answer and the end of input choose the first button.
  int MessageBox(ustring_view text, int style);
  // Writes the prompt and answers the next line of input, or empty text at the end of input.
  ustring InputBox(ustring_view prompt);
  // Writes the prompt and reads the answer line into `answer`; false at the end of input.
  bool Ask(ustring_view prompt, ustring& answer);
  // Reads one more answer line, with no prompt; false at the end of input.
  bool ReadAnswer(ustring& answer);

 private:
  // One line of input without its line break; false at the end of input.
  bool ReadLine(std::string& line);
  void WriteLine(ustring_view text);

  std::FILE* in_;
  std::FILE* out_;
};

}  // namespace wagora::platform
