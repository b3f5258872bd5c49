// Operating-system services: files, folders, clocks and the process itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace wagora::platform {

// A path given by a script as the file system spells it: "\" is read as "/".
std::string NativePath(ustring_view path);

// The whole content of a regular file, or nothing when it cannot be read (missing, a folder...).
std::optional<std::string> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// A file, folder or anything else of that name exists.
bool PathExists(const std::string& path);
bool ChangeDirectory(const std::string& path);

// Rewrites a file under a lock on its folder: `change` receives the current content (nothing
// when the file does not exist) and answers the new content, or nothing to leave the file as it
// is. Two processes updating files of one folder this way never lose each other's changes. False
// when the file exists but cannot be read or written, or the new content cannot be written.
using FileChange = std::function<std::optional<std::string>(const std::optional<std::string>&)>;
bool UpdateFileLocked(const std::string& path, const FileChange& change);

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
