// Starting programs with fork and exec, collecting their exit codes, and finding other instances.
#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/file_system.h"
#include "platform/os.h"

namespace wagora::platform {

namespace {

struct DesktopProgram {
  std::array<const char*, 2> names;        // the names scripts use, lower case, without ".exe"
  std::array<const char*, 10> candidates;  // installed programs to try, in order
};

// Text editor, calculator, file manager and paint program of the common desktops.
const DesktopProgram kDesktopPrograms[] = {
    {{"notepad", nullptr},
     {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "featherpad",
      "leafpad", "xedit"}},
    {{"calc", nullptr},
     {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}},
    {{"explorer", nullptr}, {"nautilus", "dolphin", "thunar", "nemo", "caja", "pcmanfm"}},
    {{"pbrush", "mspaint"}, {"pinta", "kolourpaint", "mtpaint", "drawing", "gimp"}},
};

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    if (folder.empty()) folder = ".";
    if (IsExecutableFile(folder + "/" + program)) return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

// Exit codes of the children this program started, kept once collected: waitpid reports a code
// only once, and a finished child must be collected so that it does not linger as a zombie.
std::map<pid_t, std::optional<int>>& Children() {
  static std::map<pid_t, std::optional<int>> children;
  return children;
}

int CodeOfStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

// Collects the children that have finished.
void CollectFinishedChildren() {
  for (auto& [pid, code] : Children()) {
    if (code) continue;
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      code = CodeOfStatus(status);
    } else if (done < 0 && errno == ECHILD) {
      code = 0;  // collected elsewhere (SIGCHLD ignored): the code is gone
    }
  }
}

// Starts `program` in a new session with standard input from /dev/null, no blocked signals, the
// usual handling of the signals the runtime catches or ignores, and the stack limit the runtime
// was started with (no spawn attribute sets a limit, hence fork and exec). Answers the error of
// the exec, 0 when the program runs.
int Spawn(const std::string& program, char* const* argv, pid_t& pid) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return error;
  }
  if (pid == 0) {
    setsid();
    const int input = open("/dev/null", O_RDONLY);
    if (input > 0) {
      dup2(input, STDIN_FILENO);
      close(input);
    }
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    for (const int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP}) {
      sigaction(signal, &usual, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    RestoreStartingStackLimit();
    execvp(program.c_str(), argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    int status = 0;
    waitpid(pid, &status, 0);  // the child that could not exec has ended
    return error;
  }
  return 0;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote == '\'') {
      if (c == '\'') {
        quote = 0;
      } else {
        word.push_back(c);
      }
      continue;
    }
    if (c == '\\' && i + 1 < line.size() &&
        (line[i + 1] == '"' || (!quote && line[i + 1] == '\''))) {
      word.push_back(line[++i]);
      inWord = true;
      continue;
    }
    if (quote == '"') {
      if (c == '"') {
        quote = 0;
      } else {
        word.push_back(c);
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '"' || c == '\'') {
      quote = c;
    } else {
      word.push_back(c);
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string SubstituteDesktopProgram(const std::string& program) {
  std::string name = program;
  if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) {
    name = name.substr(slash + 1);
  }
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
    name.resize(name.size() - 4);
  for (const DesktopProgram& kind : kDesktopPrograms) {
    bool named = false;
    for (const char* alias : kind.names) named = named || (alias && name == alias);
    if (!named) continue;
    for (const char* candidate : kind.candidates) {
      if (candidate && OnPath(candidate)) return candidate;
    }
  }
  return program;
}

StartResult StartProgram(const std::vector<std::string>& words) {
  StartResult result;
  CollectFinishedChildren();
  if (words.empty() || words[0].empty()) {
    result.failure = StartFailure::kNotFound;
    return result;
  }
  // A bare name is a program on PATH; failing that, a file of that name in the current folder,
  // where scripts have always kept the programs they start.
  std::string program = words[0];
  if (program.find('/') == std::string::npos && !OnPath(program.c_str()) &&
      StatusOf(program).exists) {
    program = "./" + program;
  }
  // A path that names a folder or a file without the right to run it is no program, whatever
  // the kernel would say about it.
  if (program.find('/') != std::string::npos) {
    struct stat info {};
    if (stat(program.c_str(), &info) != 0) {
      result.failure = StartFailure::kNotFound;
      return result;
    }
    if (!IsExecutableFile(program)) {
      result.failure = StartFailure::kNotProgram;
      return result;
    }
  }
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  // What the script wrote so far comes before anything the program writes.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = 0;
  const int error = Spawn(program, argv.data(), pid);
  switch (error) {
    case 0:
      Children()[pid] = std::nullopt;
      result.processId = pid;
      break;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      result.failure = StartFailure::kNotFound;
      break;
    case EACCES:
    case ENOEXEC:
    case EISDIR:
      result.failure = StartFailure::kNotProgram;
      break;
    default:
      result.failure = StartFailure::kOther;
      result.description = std::strerror(error);
      break;
  }
  return result;
}

std::optional<int> ProcessExitCode(int64_t processId) {
  if (processId <= 0 || processId > INT32_MAX) return 0;
  const auto pid = static_cast<pid_t>(processId);
  auto& children = Children();
  if (const auto child = children.find(pid); child != children.end()) {
    if (child->second) return child->second;
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == 0) return std::nullopt;
    child->second = done == pid ? CodeOfStatus(status) : 0;
    return child->second;
  }
  // Not a child of ours: it runs as long as it exists.
  if (kill(pid, 0) == 0 || errno == EPERM) return std::nullopt;
  return 0;
}

bool OtherInstanceRunning() {
  struct stat self {};
  if (stat("/proc/self/exe", &self) != 0) return false;
  const pid_t me = getpid();
  DIR* proc = opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0 || pid == me) continue;
    struct stat other {};
    const std::string exe = std::string("/proc/") + entry->d_name + "/exe";
    if (stat(exe.c_str(), &other) == 0 && other.st_dev == self.st_dev &&
        other.st_ino == self.st_ino) {
      found = true;
      break;
    }
  }
  closedir(proc);
  return found;
}

}  // namespace wagora::platform
