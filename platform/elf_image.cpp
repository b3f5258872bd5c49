// Reading the ELF header and the section header table of an executable file.
#include "platform/elf_image.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace wagora::platform {

namespace fs = std::filesystem;

// Reads the first 64 bytes, checks the magic, little-endian encoding and version, then takes the
// class's section table offset, entry size and entry count; the image ends where that table ends.
// Example: offset 0x1000 with 30 entries of 64 bytes gives 4096 + 1920 = 6016.
uint64_t ImageEnd(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return 0;
  const uint64_t fileSize = fs::file_size(path, error);
  if (error) return 0;
  std::ifstream in(path, std::ios::binary);
  unsigned char header[64] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto got = static_cast<size_t>(in.gcount());
  // Reads an unsigned little-endian field of `bytes` bytes starting at header offset `at`, taking
  // the highest byte first.
  const auto field = [&header](size_t at, int bytes) {
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | header[at + i];
    return value;
  };
  constexpr unsigned char kMagic[] = {0x7F, 'E', 'L', 'F'};
  // 52 bytes is the shortest header of either class; a 64-bit header also needs all 64, checked
  // below.
  if (got < 52 || !std::equal(std::begin(kMagic), std::end(kMagic), header)) return 0;
  constexpr int kClass32 = 1, kClass64 = 2, kLittleEndian = 1, kCurrentVersion = 1;
  if (header[5] != kLittleEndian || header[6] != kCurrentVersion) return 0;

  uint64_t tableOffset, entrySize, entryCount;
  size_t minimumEntry, countField, countBytes;
  if (header[4] == kClass64 && got >= 64) {
    tableOffset = field(0x28, 8);
    entrySize = field(0x3A, 2);
    entryCount = field(0x3C, 2);
    minimumEntry = 64;
    countField = 0x20;  // sh_size of section 0
    countBytes = 8;
  } else if (header[4] == kClass32) {
    tableOffset = field(0x20, 4);
    entrySize = field(0x2E, 2);
    entryCount = field(0x30, 2);
    minimumEntry = 40;
    countField = 0x14;
    countBytes = 4;
  } else {
    return 0;
  }
  // An offset of 0 means there is no section table; the offset and one whole entry must lie in the
  // file, and the subtraction cannot wrap once the offset is at most the size.
  if (tableOffset == 0 || entrySize < minimumEntry || tableOffset > fileSize ||
      entrySize > fileSize - tableOffset) {
    return 0;
  }
  if (entryCount == 0) {
    // More sections than 16 bits hold: the count is in the first section header.
    unsigned char count[8] = {};
    // A file shorter than 64 bytes leaves the stream at end of file after the header read;
    // clearing its state lets the seek and read work.
    in.clear();
    in.seekg(static_cast<std::streamoff>(tableOffset + countField));
    in.read(reinterpret_cast<char*>(count), static_cast<std::streamsize>(countBytes));
    if (in.gcount() != static_cast<std::streamsize>(countBytes)) return 0;
    for (int i = static_cast<int>(countBytes) - 1; i >= 0; --i) {
      entryCount = entryCount << 8 | count[i];
    }
    if (entryCount == 0) return 0;
  }
  // entrySize is at most 0xFFFF: the product cannot overflow once the count is bounded.
  if (entryCount > (fileSize - tableOffset) / entrySize) return 0;
  return tableOffset + entryCount * entrySize;
}

}  // namespace wagora::platform
