// Operating-system services on Linux.
#include "platform/os.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace wagora::platform {

std::string NativePath(ustring_view path) {
  ustring copy(path);
  for (auto& c : copy) {
    if (c == u'\\') c = u'/';
  }
  return ToUtf8(copy);
}

uint32_t TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TuneMemoryAllocator() {
  // Blocks below this come from the heap, whose free space is reused; a growing text of some
  // megabytes otherwise gets a fresh mapping at every doubling, each page faulted in anew.
  constexpr int kLargestHeapBlock = 256 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  // Free space at the top of the heap is kept up to this much rather than returned at once.
  mallopt(M_TRIM_THRESHOLD, kLargestHeapBlock);
}

namespace {
// The stack limit before AllowMainStackGrowth raised it; kept for the programs scripts start.
rlimit startingStackLimit{};
bool stackLimitRaised = false;
}  // namespace

void RestoreStartingStackLimit() {
  if (stackLimitRaised) setrlimit(RLIMIT_STACK, &startingStackLimit);
}

void AllowMainStackGrowth(size_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
  if (!stackLimitRaised) startingStackLimit = limit;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= bytes) return;
  rlim_t wanted = bytes;
  if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max) wanted = limit.rlim_max;
  if (wanted <= limit.rlim_cur) return;
  limit.rlim_cur = wanted;
  if (setrlimit(RLIMIT_STACK, &limit) == 0) stackLimitRaised = true;
}

std::optional<StackExtent> StackOfThisThread() {
  // For the main thread the answer takes the stack limit and the mappings below the stack into
  // account, so it is the room the stack really has.
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return std::nullopt;
  void* lowest = nullptr;
  size_t size = 0;
  const int failed = pthread_attr_getstack(&attributes, &lowest, &size);
  pthread_attr_destroy(&attributes);
  if (failed != 0 || !lowest || size == 0) return std::nullopt;
  return StackExtent{reinterpret_cast<uintptr_t>(lowest), size};
}

std::string ExecutablePath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

std::string ConfigFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    return std::string(xdg) + "/wagoto";
  }
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config/wagoto";
}

}  // namespace wagora::platform
