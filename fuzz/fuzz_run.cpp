// Fuzz target: any bytes as a script file are prepared and run headless to their end, within a
// budget of event passes and time, so that the endless loops and waits the language allows end
// too. Whatever a script does must never crash the runtime or trip a sanitizer.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/script_text.h"
#include "engine/wgt.h"
#include "host/compose.h"
#include "platform/headless/headless_window_system.h"

namespace {

// A run ends after this many event passes (each pass of an endless loop and each step of a wait
// makes one) or this much time, whichever comes first.
constexpr int kMaxEventPasses = 20000;
constexpr auto kMaxRunTime = std::chrono::milliseconds(1500);

// The engine of the current run, for the timer's signal.
wagora::Wgt* runningEngine = nullptr;

// The protection the fuzzed scripts run under: files and programs refused (message 99), so that
// a script can neither write outside its scratch folder nor start anything.
void Protect(wagora::Wgt& engine) {
  engine.ProtectionFlags = {false, true, true, false};
}

// The headless backend with boxes that show nothing and are answered by their first button, and
// an event pass that enforces the budget.
class BudgetedWindowSystem : public wagora::platform::HeadlessWindowSystem {
 public:
  BudgetedWindowSystem()
      : HeadlessWindowSystem(std::fopen("/dev/null", "r"), std::fopen("/dev/null", "w")) {}

  void Start() {
    passes_ = 0;
    deadline_ = std::chrono::steady_clock::now() + kMaxRunTime;
  }
  void PumpEvents() override {
    if (runningEngine == nullptr) return;
    Protect(*runningEngine);
    if (++passes_ > kMaxEventPasses || std::chrono::steady_clock::now() > deadline_) {
      runningEngine->StopRequested = true;
    }
  }

 private:
  int passes_ = 0;
  std::chrono::steady_clock::time_point deadline_{};
};

// Counted loops, recursion and jumps make no event pass: a timer stops them. Its signal only
// raises the stop flag that every loop of the executor reads after each statement.
void OnBudgetTimer(int) {
  if (runningEngine != nullptr) runningEngine->StopRequested = true;
}

timer_t budgetTimer;

void StartTimer() {
  itimerspec when{};
  const auto time = kMaxRunTime + std::chrono::milliseconds(100);
  when.it_value.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(time).count();
  when.it_value.tv_nsec = static_cast<long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(time % std::chrono::seconds(1)).count());
  // Again every 100 ms: a stop raised while a nested run was clearing it is raised once more.
  when.it_interval.tv_nsec = 100'000'000;
  timer_settime(budgetTimer, 0, &when, nullptr);
}

void StopTimer() {
  const itimerspec never{};
  timer_settime(budgetTimer, 0, &never, nullptr);
}

std::string scratchFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Everything a script writes or configures stays in a scratch folder of this process: the
  // current folder, the settings store, the temporary folder. System commands only say what they
  // would do.
  char pattern[] = "/tmp/wagora-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  scratchFolder = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
  });
  for (const char* name :
       {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
    setenv(name, scratchFolder.c_str(), 1);
  }
  setenv("WAGOTO_DRY_SYSTEM", "1", 1);
  // Nothing may reach the network beyond this machine.
  setenv("http_proxy", "http://127.0.0.1:9", 1);
  setenv("https_proxy", "http://127.0.0.1:9", 1);
  setenv("WAGOTO_HTTP_CONNECT_TIMEOUT", "1", 1);

  // A real-time signal: libFuzzer keeps SIGALRM for its own time-outs.
  struct sigaction action {};
  action.sa_handler = OnBudgetTimer;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGRTMIN + 4, &action, nullptr);
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGRTMIN + 4;
  if (timer_create(CLOCK_MONOTONIC, &event, &budgetTimer) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static BudgetedWindowSystem ui;
  static wagora::Wgt engine(ui);
  static const bool composed = (wagora::ComposeEngine(engine), true);
  (void)composed;
  // External routines are called with whatever arguments a script gives them: a crash there is
  // the routine's, not the runtime's, so the fuzzed scripts never call one.
  static const bool sandboxed = [] {
    static constexpr std::u16string_view kRefused[] = {u"呼び出せ"};
    for (const auto name : kRefused) {
      if (auto* entry = engine.CommandTable.Find(name)) {
        entry->FuncPnt = [](wagora::StatementRecord&, wagora::RunContext&) {};
      }
    }
    return true;
  }();
  (void)sandboxed;

  // Scripts run in the scratch folder; libFuzzer's own paths stay relative to where it started.
  const int startFolder = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (startFolder < 0 || chdir(scratchFolder.c_str()) != 0) std::abort();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const wagora::ustring program = wagora::DecodeScriptBytes(bytes);
  Protect(engine);
  runningEngine = &engine;
  ui.Start();
  StartTimer();
  engine.Run(program, u"fuzz.wgt", false);
  StopTimer();
  runningEngine = nullptr;
  std::fflush(nullptr);
  if (fchdir(startFolder) != 0) std::abort();
  close(startFolder);
  return 0;
}
