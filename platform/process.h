// Programs started by scripts: command-line splitting, starting without a shell, exit codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wagora::platform {

// Splits a command line into words the way a shell does, without running one: blanks and tabs
// separate words; double or single quotes group a part with blanks in it (the quotes go);
// inside double quotes and outside quotes a backslash keeps a following quote character
// literally, any other backslash stays as written (it is a path separator to scripts).
std::vector<std::string> SplitCommandLine(std::string_view line);

// A program name scripts use for a standard desktop program (notepad.exe, calc.exe,
// explorer.exe, pbrush.exe or mspaint.exe, with or without the extension, any letter case)
// becomes the first installed program of its kind; anything else is returned as it is.
std::string SubstituteDesktopProgram(const std::string& program);

enum class StartFailure {
  kNone,
  kNotFound,    // no such program
  kNotProgram,  // the file exists but cannot be run (a document, a folder)
  kOther,
};

struct StartResult {
  int64_t processId = 0;
  StartFailure failure = StartFailure::kNone;
  std::string description;  // what went wrong, for kOther
};

// Starts a program from its words. The first is the program: a path when it has a "/", else a
// program on PATH or, when there is none, a file of that name in the current folder. It runs in a
// session of its own, so that it outlives the script, with standard input from /dev/null; standard
// output and error are the runtime's.
StartResult StartProgram(const std::vector<std::string>& words);

// The exit code of a process: nothing while it still runs. Processes this program started
// report their real code (128 plus the signal number when a signal ended them); any other
// process reports 0 once it is gone.
std::optional<int> ProcessExitCode(int64_t processId);

// Whether another process runs the same executable file as this one.
bool OtherInstanceRunning();

}  // namespace wagora::platform
