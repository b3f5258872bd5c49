// Operating-system services: clocks, the process itself and its stack, and where its files are
// kept. The file system itself is in file_system.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace wagora::platform {

// A path given by a script as the file system spells it: "\" is read as "/".
std::string NativePath(ustring_view path);

// Milliseconds since an arbitrary start, increasing (32-bit, wraps like the tick counter).
uint32_t TickCount();
void SleepMs(int ms);

// The running executable's own path.
std::string ExecutablePath();

// Sets the memory allocator up for an interpreter whose texts grow and shrink by megabytes: freed
// blocks stay with the process to be used again instead of going back to the system and being
// faulted in afresh.
void TuneMemoryAllocator();

// Lets the main thread's stack grow to `bytes`, as far as the hard limit allows. Only address
// space is set aside: pages are used as deep nesting reaches them.
void AllowMainStackGrowth(size_t bytes);

// Puts back the stack limit the process was started with, in a child between fork and exec:
// programs the script starts would otherwise inherit the raised limit, and the C library sets
// aside that much for each of their threads. Only calls that are safe after fork.
void RestoreStartingStackLimit();

// The lowest address the calling thread's stack may grow down to, and its size; nothing when the
// system does not tell.
struct StackExtent {
  uintptr_t lowest = 0;
  size_t size = 0;
};
std::optional<StackExtent> StackOfThisThread();

// The per-user configuration folder of the runtime ($XDG_CONFIG_HOME/wagoto, or ~/.config/wagoto).
std::string ConfigFolder();

}  // namespace wagora::platform
