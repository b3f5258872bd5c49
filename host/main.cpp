// Start-up: reads the command line, chooses the backend, runs the script and ends the process.
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/script_text.h"
#include "engine/wgt.h"
#include "gui/events_file.h"
#include "host/compose.h"
#include "host/packaging.h"
#include "platform/os.h"
#include "platform/window_system.h"
#include "wagora_version.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCancelled = 1;
constexpr int kExitUsage = 2;
constexpr int kExitErrorShown = 3;

constexpr const char* kUsage =
    "usage: wagoto [--headless] [--events FILE] [--] SCRIPT [ARGUMENTS...]\n";

void Usage(const char* problem) {
  std::fprintf(stderr, "wagoto: %s\n%s", problem, kUsage);
}

void Help() {
  std::printf(
      "%s"
      "       wagoto --help | --version\n"
      "Runs a Wagoto script. Without SCRIPT, asks for one.\n"
      "\n"
      "  --headless  run without windows: message boxes are written to standard output and\n"
      "              answered on standard input\n"
      "  --events FILE\n"
      "              replay the user actions of FILE (one a line: click OBJECT, text OBJECT\n"
      "              TEXT, close [WINDOW], wait MS...) while the script waits\n"
      "  --help      show this help and exit\n"
      "  --version   show the version and exit\n"
      "  --          end of the options: the next argument is the script\n"
      "\n"
      "A first line beginning with #! is skipped, so scripts can be made executable.\n"
      "WAGOTO_DRY_SYSTEM=1 prints restart, poweroff, logout and suspend requests instead of\n"
      "making them.\n"
      "\n"
      "Exit status: 0 the script ended; 1 it was stopped with Cancel in an error box;\n"
      "2 a command-line error (an unknown option, a missing or unreadable script);\n"
      "3 the script ended after showing at least one error box.\n",
      kUsage);
}

// A job that runs scripts learns from the status whether anything went wrong on the way.
int ExitStatus(const wagora::Wgt& engine) {
  if (engine.RunState == wagora::kCancelled) return kExitCancelled;
  return engine.ErrorBoxShown ? kExitErrorShown : kExitOk;
}

// Arguments after the script, as one command line (arguments with blanks quoted).
std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    const bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    line += quote ? "\"" + argument + "\"" : argument;
  }
  return line;
}

// A C locale breaks the toolkit's text handling; fall back to UTF-8 in that case.
void SetUpLocale() {
  const char* chosen = std::setlocale(LC_ALL, "");
  if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
  }
}

// The runtime knows itself by its name; a copy under any other name is a packaged program.
bool IsPackagedProgram(const std::string& exePath) {
  if (exePath.empty()) return false;
  std::string name = std::filesystem::path(exePath).stem().string();
  for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name != "WAGOTO";
}

// A packaged program runs the script appended to its own file. Every argument belongs to that
// script, so the backend choice comes from the environment rather than from options.
int RunPackagedProgram(const std::string& exePath, int argc, char** argv) {
  using namespace wagora;
  const char* forceHeadless = std::getenv("WAGOTO_HEADLESS");
  const bool headless = forceHeadless && std::strcmp(forceHeadless, "1") == 0;
  SetUpLocale();
  auto ui = platform::CreateWindowSystem(headless, argc, argv);
  ui->EndWithProcess();
  Wgt engine(*ui);
  ComposeEngine(engine);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  engine.StartupArguments = FromUtf8(JoinArguments(arguments));
  engine.RunMode = kRunModePackaged;
  const auto program = ReadPackagedScript(exePath);
  // The damage has been reported; running an empty script would pass it off as a clean run.
  if (!program) return kExitUsage;
  engine.Run(*program, FromUtf8(exePath), false);
  RemoveAttachments();
  std::fflush(stdout);
  return ExitStatus(engine);
}

// Scripts nest blocks, procedure calls and expressions on this thread's stack. The run measures
// the room it gets and stops a script that would use it up; this much lets 2,000 nested calls of
// procedures whose bodies sit several blocks deep fit, in a build with sanitizers too, whose frames
// are several times larger. Only address space is set aside until a script nests that deep.
constexpr size_t kScriptStack = size_t{256} << 20;

}  // namespace

int main(int argc, char** argv) {
  using namespace wagora;
  platform::TuneMemoryAllocator();
  platform::AllowMainStackGrowth(kScriptStack);
  if (const std::string self = platform::ExecutablePath(); IsPackagedProgram(self)) {
    return RunPackagedProgram(self, argc, argv);
  }
  bool headless = false;
  bool runForm = false;
  std::string eventsFile;
  std::string script;
  std::vector<std::string> arguments;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--events" || arg.starts_with("--events=")) {
      if (arg == "--events") {
        if (i + 1 >= argc) {
          Usage("--events needs a file");
          return kExitUsage;
        }
        eventsFile = argv[++i];
      } else {
        eventsFile = arg.substr(9);
      }
    } else if (arg == "--help") {
      Help();
      return kExitOk;
    } else if (arg == "--version") {
      std::printf("wagoto %s\n", WAGORA_VERSION);
      return kExitOk;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      Usage(("unknown option " + arg).c_str());
      return kExitUsage;
    } else {
      break;
    }
  }
  if (i < argc) {
    std::string first = argv[i];
    std::string lower = first;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The editor's form "/run SCRIPT" names the script in the argument after it.
    if (lower == "/run" && i + 1 < argc) {
      runForm = true;
      ++i;
    }
    script = argv[i++];
    for (; i < argc; ++i) arguments.emplace_back(argv[i]);
  }

  SetUpLocale();
  // The events file is read whole before anything runs: a line that cannot be read stops the run
  // before the script starts.
  if (!eventsFile.empty()) {
    std::string error;
    if (!gui::LoadEventsFile(eventsFile, error)) {
      std::fprintf(stderr, "wagoto: events file %s: %s\n", eventsFile.c_str(), error.c_str());
      return kExitUsage;
    }
  }
  auto ui = platform::CreateWindowSystem(headless, argc, argv);
  ui->EndWithProcess();
  // Nobody answers the boxes of a run that an events file drives: they are answered from
  // standard input, as headless, so that the same expected output holds in real windows.
  if (!eventsFile.empty()) ui->AnswerBoxesAtConsole();
  Wgt engine(*ui);
  ComposeEngine(engine);
  engine.RunMode = kRunModeRuntime;

  if (script.empty()) {
    // No script named: ask for one.
    ustring chosen;
    const auto outcome = ui->OpenFileDialog(u"Wagoraプログラムを指定して実行",
                                            u"Wagoraファイル|*.wgt|", u"", chosen);
    if (outcome == platform::DialogOutcome::kCancelled) return kExitOk;
    if (outcome == platform::DialogOutcome::kFailed) {
      chosen = ui->InputBox(u"Wagoraプログラムファイル名を入力してください。", engine.Title(), u"");
    }
    if (chosen.empty()) return kExitOk;
    script = ToUtf8(chosen);
  }
  (void)runForm;

  ustring unquoted = FromUtf8(script);
  if (unquoted.size() >= 2 && unquoted.front() == u'"' && unquoted.back() == u'"') {
    unquoted = unquoted.substr(1, unquoted.size() - 2);
  }
  // A script that cannot be read is the command line's error: running it as an empty script
  // would pass the mistake off as a clean run.
  int error = 0;
  const std::optional<ustring> program = ReadScriptFile(unquoted, &error);
  if (!program) {
    std::fprintf(stderr, "wagoto: cannot read script file: %s: %s\n", script.c_str(),
                 std::strerror(error));
    return kExitUsage;
  }
  engine.StartupArguments = FromUtf8(JoinArguments(arguments));
  engine.Run(*program, unquoted, false);
  std::fflush(stdout);
  return ExitStatus(engine);
}
