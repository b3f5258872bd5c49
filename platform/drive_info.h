// What scripts learn about a drive: on Linux a drive is a mounted file system, named by its
// mount point or by any path inside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wagora::platform {

// The kinds of drive as scripts number them.
enum class DriveKind : int {
  kUnknown = 0,
  kRemovable = 1,
  kFixed = 2,
  kNetwork = 3,
  kOptical = 4,
  kMemory = 5,
};

struct DriveInfo {
  std::string mountPoint;  // ends in "/"
  std::string fileSystem;  // the mount table's type: ext4, vfat, nfs4...
  std::string label;       // the volume label, empty when the file system has none
  DriveKind kind = DriveKind::kUnknown;
  bool ready = false;  // whether its sizes could be read
  double totalBytes = 0;
  double freeBytes = 0;  // what an ordinary user may still write
};

// The drive (mounted file system) that holds `path`; nothing when the path does not exist.
std::optional<DriveInfo> DriveOf(const std::string& path);

}  // namespace wagora::platform
