// Drives from the mount table, statvfs and the udev links of labelled file systems.
#include "platform/drive_info.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/file_system.h"

namespace wagora::platform {

namespace {

struct MountRow {
  std::string device;
  std::string point;
  std::string type;
};

// The mount table writes blanks and other bytes in paths as octal escapes (\040).
std::string DecodeOctal(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
      decoded += static_cast<char>(std::stoi(text.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::vector<MountRow> MountTable() {
  std::vector<MountRow> rows;
  std::ifstream mounts("/proc/self/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    MountRow row;
    fields >> row.device >> row.point >> row.type;
    if (row.point.empty()) continue;
    row.device = DecodeOctal(row.device);
    row.point = DecodeOctal(row.point);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Whether `path` lies in the file system mounted at `point`.
bool Inside(const std::string& path, const std::string& point) {
  if (point == "/") return true;
  return path == point || (path.starts_with(point) && path[point.size()] == '/');
}

// udev names the labelled file systems in /dev/disk/by-label, with blanks and other bytes
// written as \xHH.
std::string LabelOf(const std::string& device) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(device, error);
  if (error) return {};
  for (const auto& entry : std::filesystem::directory_iterator("/dev/disk/by-label", error)) {
    std::error_code linkError;
    if (std::filesystem::canonical(entry.path(), linkError) != real || linkError) continue;
    const std::string name = entry.path().filename().string();
    std::string label;
    for (size_t i = 0; i < name.size(); ++i) {
      if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
        label += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        label += name[i];
      }
    }
    return label;
  }
  return {};
}

// Whether the block device (or the disk it is a partition of) says it is removable.
bool Removable(const std::string& device) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(device, error);
  if (error) return false;
  const std::filesystem::path block =
      std::filesystem::canonical("/sys/class/block" / real.filename(), error);
  if (error) return false;
  for (const auto& folder : {block, block.parent_path()}) {
    std::ifstream flag(folder / "removable");
    char value = '0';
    if (flag >> value && value == '1') return true;
  }
  return false;
}

DriveKind KindOf(const MountRow& row) {
  const std::string& type = row.type;
  if (type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" ||
      type.starts_with("fuse.sshfs")) {
    return DriveKind::kNetwork;
  }
  if (type == "iso9660" || type == "udf") return DriveKind::kOptical;
  if (type == "tmpfs" || type == "ramfs") return DriveKind::kMemory;
  if (row.device.starts_with("/dev/")) {
    return Removable(row.device) ? DriveKind::kRemovable : DriveKind::kFixed;
  }
  return DriveKind::kUnknown;
}

}  // namespace

std::optional<DriveInfo> DriveOf(const std::string& path) {
  if (!StatusOf(path).exists) return std::nullopt;
  const std::string real = CanonicalPath(path);
  // The last mount at the deepest point wins: a later mount hides what was mounted there before.
  const MountRow* holder = nullptr;
  const std::vector<MountRow> table = MountTable();
  for (const MountRow& row : table) {
    if (!Inside(real, row.point)) continue;
    if (!holder || row.point.size() >= holder->point.size()) holder = &row;
  }
  DriveInfo info;
  info.mountPoint = holder ? holder->point : "/";
  if (!info.mountPoint.ends_with('/')) info.mountPoint += '/';
  if (holder) {
    info.fileSystem = holder->type;
    info.kind = KindOf(*holder);
    info.label = LabelOf(holder->device);
  }
  struct statvfs sizes {};
  if (statvfs(info.mountPoint.c_str(), &sizes) == 0) {
    info.ready = true;
    info.totalBytes = static_cast<double>(sizes.f_blocks) * static_cast<double>(sizes.f_frsize);
    info.freeBytes = static_cast<double>(sizes.f_bavail) * static_cast<double>(sizes.f_frsize);
  }
  return info;
}

}  // namespace wagora::platform
