// Archives: names and sources, packing and unpacking every format, hostile and damaged archives,
// and the messages of 圧縮 and 解凍.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/archive_names.h"
#include "commands/archive_sources.h"
#include "encoding/cp932.h"
#include "platform/archive.h"
#include "platform/settings_store.h"
#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

namespace fs = std::filesystem;
using platform::ArchiveFilter;
using platform::ArchiveFormat;
using platform::ArchiveKind;
using platform::ArchiveProblemKind;

// Every Pack and Unpack in these tests hands the platform this code page 932 codec, so header
// names without a UTF-8 mark are read and written as code page bytes.
const platform::EntryNameCodec& kCodec = CodePage932EntryNames();

// Builds header names as the raw bytes a code-page archiver would have written, from a readable
// UTF-8 literal.
std::string Sjis(const char* utf8) {
  return EncodeCp932(FromUtf8(utf8));
}

// Parent folders are made first, so a test can write a deep path in one call. The stream is a
// temporary, so the file is closed before the next statement reads it.
void WriteFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Binary mode, so the bytes come back untranslated. Archive bytes and file contents are compared
// exactly.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Everything below a folder, one sorted line per item: "name: content" for a file, "name/" for a
// folder, "name -> target" for a link.
std::string Tree(const fs::path& root) {
  // A std::map keeps the lines sorted by name, so the listing does not depend on the order the
  // directory walk returns. Two trees can then be compared as two strings.
  std::map<std::string, std::string> items;
  // A folder that was never made lists as an empty string.
  if (!fs::exists(root)) return {};
  // The recursive iterator does not follow folder links by default. A link such as "in -> sub" is
  // listed as a link, and what it leads to is not walked again.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = it->path().lexically_relative(root).string();
    // Links are tested before folders because is_directory follows a link to its target.
    if (it->is_symlink()) {
      items[name] = " -> " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      // Folders get a trailing "/" in their key, so "d/" stays apart from a file or link named
      // "d".
      items[name + "/"] = "";
    } else {
      items[name] = ": " + ReadFile(it->path());
    }
  }
  std::string listing;
  for (const auto& [name, rest] : items) listing += name + rest + "\n";
  return listing;
}

// Builds the same shape as Tree, one line per item with a newline after each, so expectations can
// be written as a list. For example {"a.txt: a"} gives "a.txt: a\n", and an empty list gives "".
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// An entry of an archive made by the test: raw header bytes for its name.
struct RawEntry {
  // Raw header bytes, written without any conversion.
  std::string name;
  std::string data;
  // A regular file unless the entry says otherwise. AE_IFLNK entries use link and AE_IFDIR entries
  // make folders.
  mode_t type = AE_IFREG;
  std::string link = {};  // symbolic link target
  std::string hardlink = {};
};

// Writes an archive with libarchive: `setFormat` picks the format, names go in as raw bytes.
// `legacy` writes them in the C locale, where the zip writer marks no name as UTF-8, as the
// archivers of code-page machines did.
void MakeArchive(const fs::path& path, int (*setFormat)(archive*),
                 const std::vector<RawEntry>& entries, int (*addFilter)(archive*) = nullptr,
                 bool legacy = false) {
  fs::create_directories(path.parent_path());
  // The legacy path switches only LC_CTYPE and sets it back to C.UTF-8 afterwards, which is the
  // locale the fixture starts with.
  if (legacy) std::setlocale(LC_CTYPE, "C");
  archive* w = archive_write_new();
  ASSERT_EQ(setFormat(w), ARCHIVE_OK);
  if (addFilter) {
    ASSERT_EQ(addFilter(w), ARCHIVE_OK);
  }
  ASSERT_EQ(archive_write_open_filename(w, path.c_str()), ARCHIVE_OK);
  for (const RawEntry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_copy_pathname(entry, e.name.c_str());
    archive_entry_set_filetype(entry, e.type);
    // Folders get 0755 and everything else 0644, so the unpacked tree can be created and read
    // back.
    archive_entry_set_perm(entry, e.type == AE_IFDIR ? 0755 : 0644);
    if (!e.link.empty()) archive_entry_copy_symlink(entry, e.link.c_str());
    if (!e.hardlink.empty()) archive_entry_copy_hardlink(entry, e.hardlink.c_str());
    // Only a regular file that is not a hard link declares a body. Links and hard links declare
    // size 0, and their data, if any, is not written at the next step.
    archive_entry_set_size(entry, e.type == AE_IFREG && e.hardlink.empty() ? e.data.size() : 0);
    // ARCHIVE_WARN is accepted, for example when a raw name cannot be converted in the current
    // locale. Only a header that fails outright fails the test.
    EXPECT_GE(archive_write_header(w, entry), ARCHIVE_WARN) << archive_error_string(w);
    if (!e.data.empty() && e.hardlink.empty()) archive_write_data(w, e.data.data(), e.data.size());
    archive_entry_free(entry);
  }
  // Closing finishes the archive (its trailer or central directory) before the handle is freed.
  archive_write_close(w);
  archive_write_free(w);
  if (legacy) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Little-endian: Put16(s, 0x1234) appends 0x34 and then 0x12.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
// Low half first, so the four bytes come out least significant first.
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// Bitwise reflected CRC with a zero start and no final inversion. LzhArchive stores it over the
// entry data.
uint16_t Crc16(std::string_view data) {
  uint16_t crc = 0;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

// Starts from all ones and inverts at the end. RarArchive uses the whole value for the file data
// and its low 16 bits for each block.
uint32_t Crc32(std::string_view data) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

// The DOS date sits in the high half and the time in the low half. CabArchive writes the two
// halves separately.
constexpr uint32_t kDosTime = (40u << 25) | (1u << 21) | (1u << 16);  // 2020-01-01 00:00

// A stored (-lh0-) level 0 lzh archive, as the MS-DOS archivers wrote them.
std::string LzhArchive(const std::string& name, const std::string& data) {
  // The header starts at the method id. The size and checksum bytes are put in front of it at the
  // end.
  std::string header = "-lh0-";
  // Packed and original sizes are equal because the data is stored, not compressed.
  Put32(header, data.size());
  Put32(header, data.size());
  Put32(header, kDosTime);
  header += '\x20';  // attribute
  header += '\0';    // level 0
  // The name length is a single byte, so a name must stay under 256 bytes.
  header += static_cast<char>(name.size());
  header += name;
  Put16(header, Crc16(data));
  // The checksum is the low byte of the sum of all header bytes. The size byte that follows counts
  // only the header, not these two leading bytes.
  unsigned sum = 0;
  for (unsigned char c : header) sum += c;
  std::string out;
  out += static_cast<char>(header.size());
  out += static_cast<char>(sum & 0xFF);
  // The trailing zero byte is a header of size zero, which ends the archive.
  return out + header + data + std::string(1, '\0');
}

// An uncompressed cabinet of one file; the name has no UTF-8 attribute, so it is in the code page.
std::string CabArchive(const std::string& name, const std::string& data) {
  // A 36-byte cabinet header plus one 8-byte folder entry come before the file entry. The data
  // block follows the 16-byte file entry and the NUL-ended name. A 10-byte name gives dataAt = 44
  // + 16 + 11 = 71.
  const uint32_t filesAt = 36 + 8;
  const uint32_t dataAt = filesAt + 16 + name.size() + 1;
  std::string out = "MSCF";
  Put32(out, 0);
  // The cabinet size covers everything up to the end: the data block's 8-byte header plus the
  // data.
  Put32(out, dataAt + 8 + data.size());
  Put32(out, 0);
  Put32(out, filesAt);
  Put32(out, 0);
  out += '\x03';
  out += '\x01';
  Put16(out, 1);  // folders
  Put16(out, 1);  // files
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, 0);
  // The single folder points at the single data block and stores it uncompressed.
  Put32(out, dataAt);  // folder: first data block
  Put16(out, 1);
  Put16(out, 0);  // no compression
  // File entry: its size, offset 0 in folder 0, the DOS date and time, and its attributes,
  // followed by the name.
  Put32(out, data.size());
  Put32(out, 0);
  Put16(out, 0);
  Put16(out, kDosTime >> 16);
  Put16(out, kDosTime & 0xFFFF);
  Put16(out, 0x20);
  out += name + std::string(1, '\0');
  Put32(out, 0);  // no checksum
  // Block sizes are 16-bit, so the data must stay under 65536 bytes.
  Put16(out, data.size());
  Put16(out, data.size());
  return out + data;
}

// A RAR 4 archive of one stored file, its name in the code page of the machine that wrote it.
std::string RarArchive(const std::string& name, const std::string& data) {
  // HEAD_SIZE is inserted after the type and flag bytes and counts body, size and CRC. The 9-byte
  // main body, for example, gets size 13. The CRC covers everything after its own field.
  auto block = [](std::string body) {
    // body starts at HEAD_TYPE; the size covers the CRC field too.
    std::string sized = body.substr(0, 3);
    Put16(sized, body.size() + 4);
    sized += body.substr(3);
    std::string out;
    Put16(out, Crc32(sized) & 0xFFFF);
    return out + sized;
  };
  // The seven-byte RAR 4 signature ends with this zero byte.
  std::string out = "Rar!\x1a\x07";
  out += '\0';
  std::string main = "\x73";
  Put16(main, 0);
  main += std::string(6, '\0');
  out += block(main);
  std::string file = "\x74";
  Put16(file, 0x8000);
  Put32(file, data.size());
  Put32(file, data.size());
  file += '\x02';  // Windows
  Put32(file, Crc32(data));
  Put32(file, kDosTime);
  file += '\x1d';  // version 2.9
  file += '\x30';  // stored
  // The name length field is 16-bit. The name bytes follow the attributes without conversion.
  Put16(file, name.size());
  Put32(file, 0x20);
  file += name;
  // The stored data follows the file block directly, since its packed size equals data.size().
  out += block(file) + data;
  std::string end = "\x7b";
  Put16(end, 0x4000);
  return out + block(end);
}

class ArchivesTest : public EngineTest {
 protected:
  // MakeArchive's legacy path restores this same locale, so later tests convert names the same
  // way.
  static void SetUpTestSuite() {
    // Header names convert through the locale's character set, as in the runtime itself.
    std::setlocale(LC_ALL, "C.UTF-8");
  }
  // The command tests chdir into Work(). Saving and restoring the current folder keeps that from
  // reaching the tests after them.
  void SetUp() override { savedFolder_ = fs::current_path(); }
  void TearDown() override { fs::current_path(savedFolder_); }
  // Every test works below the engine's config folder, so its files stay within the test's own
  // folder.
  fs::path Work() const { return fs::path(configFolder) / "work"; }
  platform::ArchiveReport Unpack(const fs::path& archive, const fs::path& folder) {
    return platform::UnpackArchive(archive.string(), folder.string(), kCodec);
  }
  platform::ArchiveReport Pack(const fs::path& archive, ArchiveKind kind, const fs::path& base,
                               std::vector<std::string> sources) {
    platform::PackRequest request;
    request.archivePath = archive.string();
    request.kind = kind;
    request.baseFolder = base.string();
    request.sources = std::move(sources);
    request.codec = kCodec;
    return platform::PackArchive(request);
  }
  // The messages shown, without their location lines.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    // Each box is cut at its last "\r\n［". A box without one is kept whole, because rfind gives
    // npos and substr(0, npos) takes everything.
    for (const std::string& box : ui.boxes) texts.push_back(box.substr(0, box.rfind("\r\n［")));
    return texts;
  }

 private:
  fs::path savedFolder_;
};

// Only the kinds, in report order, so a test can compare the whole sequence of problems at once.
std::vector<ArchiveProblemKind> Kinds(const platform::ArchiveReport& report) {
  std::vector<ArchiveProblemKind> kinds;
  for (const auto& p : report.problems) kinds.push_back(p.kind);
  return kinds;
}

// In these cases, any ".." step, absolute path or drive prefix refuses the whole name. "." and
// empty steps are dropped, and dots inside a step name are allowed.
TEST(ArchiveNames, SafeStepsRefuseWhatLeavesTheFolder) {
  struct Case {
    const char* name;
    bool safe;
    const char* steps;
  } cases[] = {
      {"a/b.txt", true, "a/b.txt"},
      {"./a//b/", true, "a/b"},
      {"", true, ""},
      {"../x", false, ""},
      {"a/../../x", false, ""},
      {"a/..", false, ""},
      {"/etc/passwd", false, ""},
      {"C:/Windows/x", false, ""},
      {"c:x", false, ""},
      {"a/b..c/..d", true, "a/b..c/..d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto steps = SafeEntrySteps(c.name);
    ASSERT_EQ(steps.has_value(), c.safe);
    if (steps) {
      // Joining every step gives the name as it will be written, e.g. "./a//b/" becomes "a/b".
      EXPECT_EQ(JoinSteps(*steps, steps->size()), c.steps);
    }
  }
}

TEST(ArchiveNames, HeaderNamesDecodeBeforeBackslashesSeparate) {
  // 表 is 0x95 0x5C in code page 932: its second byte must not become a separator.
  EXPECT_EQ(EntryNameToUtf8(Sjis("表\\ソフト.txt"), kCodec.legacyToUtf8), "表/ソフト.txt");
  // Bytes that are already UTF-8 pass through, and an ASCII backslash becomes "/".
  EXPECT_EQ(EntryNameToUtf8("日本/語.txt", kCodec.legacyToUtf8), "日本/語.txt");
  EXPECT_EQ(EntryNameToUtf8("dir\\a.txt", kCodec.legacyToUtf8), "dir/a.txt");
  // A reader that already turned that 0x5C into "/" is undone.
  EXPECT_EQ(EntryNameToUtf8("\x95/\x83/.txt", kCodec.legacyToUtf8), "表ソ.txt");
}

// Unlike SafeEntrySteps, a stored name keeps what it can: the leading "/", "." and ".." steps are
// dropped, not applied, so "/abs/./x/../y" becomes "abs/x/y".
TEST(ArchiveNames, StoredNamesAndWildcards) {
  EXPECT_EQ(StoredEntryName("/abs/./x/../y"), "abs/x/y");
  EXPECT_EQ(StoredEntryName("../../up.txt"), "up.txt");
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "noext", true},     {"*.txt", "A.TXT", true},   {"*.txt", "a.txt.bak", false},
      {"a?c", "abc", true},       {"a?c", "ac", false},       {"日*", "日本.txt", true},
      {"*a*b*c", "xaxbxc", true}, {"*a*b*c", "xaxbx", false},
  };
  // Per these cases, matching ignores case, "*.*" also matches a name without a dot, and the
  // pattern must cover the whole name.
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

// The extension's case is ignored and a compound ".tar.gz" counts. A dot in a folder step
// ("dir.x\\", "a.zip/x") does not make an extension.
TEST(ArchiveNames, KindsByExtension) {
  struct Case {
    const char* name;
    ArchiveFormat format;
    ArchiveFilter filter;
  } cases[] = {
      {"a.LZH", ArchiveFormat::kLzh, ArchiveFilter::kNone},
      {"dir.x\\a.zip", ArchiveFormat::kZip, ArchiveFilter::kNone},
      {"a.tgz", ArchiveFormat::kTar, ArchiveFilter::kGzip},
      {"a.tar.gz", ArchiveFormat::kTar, ArchiveFilter::kGzip},
      {"a.tb2", ArchiveFormat::kTar, ArchiveFilter::kBzip2},
      {"a.Z", ArchiveFormat::kTar, ArchiveFilter::kCompress},
      {"a.txz", ArchiveFormat::kTar, ArchiveFilter::kXz},
      {"a.rar", ArchiveFormat::kRar, ArchiveFilter::kNone},
      {"a.gca", ArchiveFormat::kGca, ArchiveFilter::kNone},
      {"a.7z", ArchiveFormat::kSevenZip, ArchiveFilter::kNone},
      {"a.dat", ArchiveFormat::kNone, ArchiveFilter::kNone},
      {"zip", ArchiveFormat::kNone, ArchiveFilter::kNone},
      {"a.zip/x", ArchiveFormat::kNone, ArchiveFilter::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArchiveKind kind = ArchiveKindOfName(U(c.name));
    EXPECT_EQ(kind.format, c.format);
    EXPECT_EQ(kind.filter, c.filter);
  }
  // The extension comes back upper-cased and without its dot.
  EXPECT_EQ(ToUtf8(UpperExtension(u"c:\\x\\a.rar")), "RAR");
}

// Per these cases, a full path sets the base to its folder and ignores `from`. A list shares the
// folder common to all its names, relative names go under `from`, both "," and "、" separate names,
// and a 「」 literal is not split.
TEST(ArchiveNames, SourcesAndBaseFolder) {
  struct Case {
    const char* source;
    const char* from;
    const char* base;
    std::vector<std::string> names;
  } cases[] = {
      {"a.txt", "", "", {"a.txt"}},
      {"sub\\a.txt", "/data/", "/data/", {"sub\\a.txt"}},
      {"/data/a.txt", "/ignored/", "/data/", {"a.txt"}},
      {"\\data\\", "", "\\data\\", {"*.*"}},
      {"a.txt,b.txt", "", "", {"a.txt", "b.txt"}},
      {"/d/a.txt,/d/sub/b.txt", "", "/d/", {"a.txt", "sub/b.txt"}},
      // A list stores its names after the folder they share, not after the shortest folder.
      {"/d/x/a.txt,/d/yy/b.txt", "", "/d/", {"x/a.txt", "yy/b.txt"}},
      {"/d\\x/a.txt、/d/x\\b.txt", "", "/d\\x/", {"a.txt", "b.txt"}},
      {"s/a.txt,s/b.txt", "/base", "/base/s/", {"a.txt", "b.txt"}},
      {"「a,b」", "", "", {"「a,b」"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const ArchiveSources sources = ArchiveSourcesOf(U(c.source), U(c.from));
    EXPECT_EQ(ToUtf8(sources.baseFolder), c.base);
    std::vector<std::string> names;
    for (const ustring& name : sources.names) names.push_back(ToUtf8(name));
    EXPECT_EQ(names, c.names);
  }
}

// Each format packs the same tree, including an empty folder, a Japanese folder name and binary
// bytes. Detection is by content, and unpacking must give the same listing back.
TEST_F(ArchivesTest, PackedTreesUnpackTheSameInEveryWritableFormat) {
  const fs::path source = Work() / "src";
  WriteFile(source / "a.txt", "alpha");
  WriteFile(source / "日本語" / "表示.txt", "表");
  WriteFile(source / "deep" / "er" / "b.bin", std::string("\0\1\2", 3));
  fs::create_directories(source / "empty");
  const std::string expected = Tree(source);
  struct Case {
    const char* file;
    ArchiveKind kind;
  } cases[] = {
      {"t.zip", {ArchiveFormat::kZip, ArchiveFilter::kNone}},
      {"t.tar", {ArchiveFormat::kTar, ArchiveFilter::kNone}},
      {"t.tgz", {ArchiveFormat::kTar, ArchiveFilter::kGzip}},
      {"t.tbz", {ArchiveFormat::kTar, ArchiveFilter::kBzip2}},
      {"t.txz", {ArchiveFormat::kTar, ArchiveFilter::kXz}},
      {"t.taz", {ArchiveFormat::kTar, ArchiveFilter::kCompress}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path archive = Work() / c.file;
    EXPECT_TRUE(Kinds(Pack(archive, c.kind, source, {"*.*"})).empty());
    const ArchiveKind detected = platform::DetectArchiveKind(archive.string());
    EXPECT_EQ(detected.format, c.kind.format);
    EXPECT_EQ(detected.filter, c.kind.filter);
    const fs::path out = Work() / (std::string(c.file) + ".out");
    EXPECT_TRUE(Kinds(Unpack(archive, out)).empty());
    EXPECT_EQ(Tree(out), expected);
  }
}

// The names of a zip archive as its headers hold them, each with the UTF-8 bit of the header's
// flags: the local headers first, then the central directory that listings read.
using ZipNames = std::vector<std::pair<std::string, bool>>;
// Signatures are searched anywhere in the bytes, each search resuming 4 bytes past the last hit.
// The offsets are those of the zip local header (flags 6, name length 26, name 30) and central
// header (flags 8, name length 28, name 46).
ZipNames ZipHeaderNames(const std::string& bytes) {
  const auto get16 = [&bytes](size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  struct Header {
    std::string signature;
    size_t flags, nameLength, name;
  };
  const Header headers[] = {{"PK\x03\x04", 6, 26, 30}, {"PK\x01\x02", 8, 28, 46}};
  ZipNames names;
  for (const Header& h : headers) {
    for (size_t at = bytes.find(h.signature); at != std::string::npos;
         at = bytes.find(h.signature, at + 4)) {
      names.emplace_back(bytes.substr(at + h.name, get16(at + h.nameLength)),
                         (get16(at + h.flags) & 0x800) != 0);
    }
  }
  return names;
}

// Non-ASCII names carry the 0x800 flag and a plain ASCII name does not. Each name appears twice,
// once in its local header and once in the central directory.
TEST_F(ArchivesTest, ZipNamesAreWrittenInUtf8WithTheFlagThatSaysSo) {
  WriteFile(Work() / "表示.txt", "x");
  WriteFile(Work() / "한.txt", "y");
  WriteFile(Work() / "plain.txt", "p");
  const fs::path archive = Work() / "names.zip";
  EXPECT_TRUE(
      Kinds(Pack(archive, {ArchiveFormat::kZip}, Work(), {"表示.txt", "plain.txt", "한.txt"}))
          .empty());
  const ZipNames once = {{"表示.txt", true}, {"plain.txt", false}, {"한.txt", true}};
  ZipNames twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(ZipHeaderNames(ReadFile(archive)), twice);

  // An archive of code-page names that is added to comes out in UTF-8 throughout.
  MakeArchive(Work() / "old.zip", archive_write_set_format_zip, {{Sjis("表.txt"), "z"}}, nullptr,
              true);
  ASSERT_EQ(ZipHeaderNames(ReadFile(Work() / "old.zip")).front(),
            std::make_pair(Sjis("表.txt"), false));
  // Adding to the old archive rewrites the old entry's name as flagged UTF-8, keeps it first and
  // appends the new one.
  EXPECT_TRUE(
      Kinds(Pack(Work() / "old.zip", {ArchiveFormat::kZip}, Work(), {"plain.txt"})).empty());
  EXPECT_EQ(
      ZipHeaderNames(ReadFile(Work() / "old.zip")),
      (ZipNames{{"表.txt", true}, {"plain.txt", false}, {"表.txt", true}, {"plain.txt", false}}));
  EXPECT_TRUE(Kinds(Unpack(Work() / "old.zip", Work() / "o")).empty());
  EXPECT_EQ(Tree(Work() / "o"), Lines({"plain.txt: p", "表.txt: z"}));
}

// The same code-page name, with a backslash as its separator, is packed by hand in each format the
// runtime can only read.
TEST_F(ArchivesTest, LegacyArchivesOfEveryReadableFormat) {
  const std::string name = Sjis("フォルダ\\表計算.txt");
  struct Case {
    const char* file;
    std::string bytes;
    ArchiveFormat format;
  } cases[] = {
      {"a.lzh", LzhArchive(name, "lzh data"), ArchiveFormat::kLzh},
      {"a.cab", CabArchive(name, "cab data"), ArchiveFormat::kCab},
      {"a.rar", RarArchive(name, "rar data"), ArchiveFormat::kRar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(Work() / c.file, c.bytes);
    EXPECT_EQ(platform::DetectArchiveKind((Work() / c.file).string()).format, c.format);
    const fs::path out = Work() / (std::string(c.file) + ".out");
    EXPECT_TRUE(Kinds(Unpack(Work() / c.file, out)).empty());
    // c.file + 2 skips "a.", so the three letters taken are the extension: "a.lzh" expects "lzh
    // data".
    EXPECT_EQ(Tree(out),
              "フォルダ/\nフォルダ/表計算.txt: " + std::string(c.file + 2, 3) + " data\n");
  }
  // Tar and zip headers with code-page names, and 7z (always Unicode).
  MakeArchive(Work() / "sjis.tar", archive_write_set_format_ustar, {{Sjis("表.txt"), "t"}});
  MakeArchive(Work() / "sjis.zip", archive_write_set_format_zip, {{Sjis("表.txt"), "z"}}, nullptr,
              true);
  MakeArchive(Work() / "a.7z", archive_write_set_format_7zip, {{"七/z.txt", "7"}});
  EXPECT_EQ(platform::DetectArchiveKind((Work() / "a.7z").string()).format,
            ArchiveFormat::kSevenZip);
  for (const char* file : {"sjis.tar", "sjis.zip", "a.7z"}) {
    EXPECT_TRUE(Kinds(Unpack(Work() / file, Work() / "legacy")).empty()) << file;
  }
  EXPECT_EQ(Tree(Work() / "legacy"), Lines({"七/", "七/z.txt: 7", "表.txt: z"}));
}

// Among the links, "up", "etc", d/trick and e/trick leave the folder; "in" leads to sub, and
// writing in/through.txt through it is refused as kThroughLink. The hard link "hard" leads out,
// while "same" is a copy of ok.txt.
TEST_F(ArchivesTest, HostileEntriesAreRefusedAndTheRestUnpacked) {
  const fs::path outside = Work() / "outside";
  fs::create_directories(outside);
  MakeArchive(Work() / "evil.tar", archive_write_set_format_pax_restricted,
              {
                  {"ok.txt", "fine"},
                  {"../outside/climb.txt", "x"},
                  {"sub/../../outside/climb2.txt", "x"},
                  {"/tmp/absolute.txt", "x"},
                  {"C:\\windows.txt", "x"},
                  {"up", "", AE_IFLNK, ".."},
                  {"etc", "", AE_IFLNK, "/etc"},
                  {"in", "", AE_IFLNK, "sub"},
                  {"sub/", "", AE_IFDIR},
                  {"in/through.txt", "x"},
                  // A link that looks inside by its text but leaves through an earlier link.
                  {"d/q", "", AE_IFLNK, "."},
                  {"d/trick", "", AE_IFLNK, "q/../.."},
                  // The same, with the leaving link arriving after the one that uses it.
                  {"e/trick", "", AE_IFLNK, "r/../.."},
                  {"e/r", "", AE_IFLNK, "."},
                  {"hard", "", AE_IFREG, "", "../outside/secret"},
                  {"same", "", AE_IFREG, "", "ok.txt"},
                  {"last.txt", "end"},
              });
  // Written after the archive is made, so a hard link that led outside would find a real file to
  // reach.
  WriteFile(outside / "secret", "s");
  const fs::path target = Work() / "target";
  const auto report = Unpack(Work() / "evil.tar", target);
  // The expectation puts e/trick last, after "hard", although e/trick comes before "hard" in the
  // archive: it is refused only once e/r makes it leave.
  EXPECT_EQ(Kinds(report), (std::vector<ArchiveProblemKind>{
                               ArchiveProblemKind::kUnsafeName, ArchiveProblemKind::kUnsafeName,
                               ArchiveProblemKind::kUnsafeName, ArchiveProblemKind::kUnsafeName,
                               ArchiveProblemKind::kUnsafeLink, ArchiveProblemKind::kUnsafeLink,
                               ArchiveProblemKind::kThroughLink, ArchiveProblemKind::kUnsafeLink,
                               ArchiveProblemKind::kUnsafeLink, ArchiveProblemKind::kUnsafeLink}));
  EXPECT_EQ(report.problems.back().name, "e/trick");
  EXPECT_EQ(report.problems[0].name, "../outside/climb.txt");
  // Refused entries make the whole report answer EPERM, though the rest was unpacked.
  EXPECT_EQ(report.ErrorNumber(), EPERM);
  // The sub folder exists but in/through.txt does not, no refused link is left behind, and "same"
  // holds ok.txt's content.
  EXPECT_EQ(Tree(target), Lines({"d/", "d/q -> .", "e/", "e/r -> .", "in -> sub", "last.txt: end",
                                 "ok.txt: fine", "same: fine", "sub/"}));
  EXPECT_EQ(Tree(outside), "secret: s\n");
}

TEST_F(ArchivesTest, DamagedArchivesLeaveNoPartialFile) {
  // Data that does not compress, so that a cut lands inside it whatever the format.
  std::string big(200000, '\0');
  uint32_t seed = 12345;
  // A linear congruential step whose top byte fills each position, giving data that barely
  // compresses. Cutting at two thirds then lands inside big.bin in every format.
  for (char& c : big) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
  MakeArchive(Work() / "whole.tar", archive_write_set_format_ustar,
              {{"first.txt", "complete"}, {"big.bin", big}});
  MakeArchive(Work() / "whole.zip", archive_write_set_format_zip,
              {{"first.txt", "complete"}, {"big.bin", big}});
  MakeArchive(Work() / "whole.tgz", archive_write_set_format_ustar,
              {{"first.txt", "complete"}, {"big.bin", big}}, archive_write_add_filter_gzip);
  for (const char* file : {"whole.tar", "whole.zip", "whole.tgz"}) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadFile(Work() / file);
    const fs::path cut = Work() / (std::string("cut-") + file);
    // Only the first two thirds of each archive are kept, which cuts off the end of big.bin.
    WriteFile(cut, bytes.substr(0, bytes.size() * 2 / 3));
    const fs::path out = Work() / (std::string(file) + ".out");
    const auto report = Unpack(cut, out);
    ASSERT_FALSE(report.problems.empty());
    EXPECT_NE(report.ErrorNumber(), 0);
    // The complete first entry is kept; nothing of the cut one, nor any temporary file.
    EXPECT_EQ(Tree(out), "first.txt: complete\n");
  }
  // A flipped byte inside compressed data fails its check.
  std::string corrupt = ReadFile(Work() / "whole.zip");
  // One byte after the first occurrence of the name is flipped, and the entry's check must then
  // fail.
  corrupt[corrupt.find("big.bin") + 100] ^= 0x55;
  WriteFile(Work() / "corrupt.zip", corrupt);
  EXPECT_FALSE(Unpack(Work() / "corrupt.zip", Work() / "corrupt").problems.empty());
  EXPECT_FALSE(fs::exists(Work() / "corrupt" / "big.bin"));
}

// The .zip extension does not make plain text an archive, because detection reads the content.
TEST_F(ArchivesTest, NotArchivesAndMissingFiles) {
  WriteFile(Work() / "text.zip", "just some text, not an archive\n");
  EXPECT_EQ(platform::DetectArchiveKind((Work() / "text.zip").string()).format,
            ArchiveFormat::kNone);
  // A failed unpacking takes back the folders it made, and only those.
  EXPECT_EQ(Kinds(Unpack(Work() / "text.zip", Work() / "t" / "u")),
            std::vector<ArchiveProblemKind>{ArchiveProblemKind::kNotArchive});
  // Both "t" and "t/u" were made for the unpacking, and both are removed when it fails.
  EXPECT_FALSE(fs::exists(Work() / "t"));
  fs::create_directories(Work() / "kept");
  // A folder that already existed stays. Only the new folder under it is removed.
  EXPECT_FALSE(Unpack(Work() / "text.zip", Work() / "kept" / "new").problems.empty());
  EXPECT_TRUE(fs::is_directory(Work() / "kept"));
  EXPECT_FALSE(fs::exists(Work() / "kept" / "new"));
  // A missing archive is kMissing with ENOENT, and detection reports kNone without failing.
  const auto missing = Unpack(Work() / "none.zip", Work() / "n");
  EXPECT_EQ(Kinds(missing), std::vector<ArchiveProblemKind>{ArchiveProblemKind::kMissing});
  EXPECT_EQ(missing.ErrorNumber(), ENOENT);
  EXPECT_EQ(platform::DetectArchiveKind((Work() / "none.zip").string()).format,
            ArchiveFormat::kNone);
}

// A raw gzip stream of a single file is detected under kTar and unpacks under the archive's name
// without ".gz".
TEST_F(ArchivesTest, SingleCompressedFileUnpacksUnderItsOwnName) {
  MakeArchive(Work() / "notes.txt.gz", archive_write_set_format_raw, {{"data", "plain notes"}},
              archive_write_add_filter_gzip);
  EXPECT_EQ(platform::DetectArchiveKind((Work() / "notes.txt.gz").string()).format,
            ArchiveFormat::kTar);
  EXPECT_TRUE(Kinds(Unpack(Work() / "notes.txt.gz", Work() / "o")).empty());
  EXPECT_EQ(ReadFile(Work() / "o" / "notes.txt"), "plain notes");
}

// The second pack replaces a.txt, keeps b.txt and adds c.txt, so the archive is added to, not
// rewritten from scratch.
TEST_F(ArchivesTest, ZipIsAddedToAndFailuresKeepTheOldArchive) {
  WriteFile(Work() / "a.txt", "a1");
  WriteFile(Work() / "b.txt", "b1");
  const fs::path archive = Work() / "x.zip";
  EXPECT_TRUE(Pack(archive, {ArchiveFormat::kZip}, Work(), {"a.txt", "b.txt"}).problems.empty());
  WriteFile(Work() / "a.txt", "a2");
  WriteFile(Work() / "c.txt", "c1");
  EXPECT_TRUE(Pack(archive, {ArchiveFormat::kZip}, Work(), {"a.txt", "c.txt"}).problems.empty());
  EXPECT_TRUE(Unpack(archive, Work() / "o").problems.empty());
  EXPECT_EQ(Tree(Work() / "o"), Lines({"a.txt: a2", "b.txt: b1", "c.txt: c1"}));

  // A missing source writes nothing at all.
  const std::string before = ReadFile(archive);
  // The missing source is named in the report, and the archive stays byte for byte as it was.
  const auto report = Pack(archive, {ArchiveFormat::kZip}, Work(), {"a.txt", "missing.txt"});
  EXPECT_EQ(Kinds(report), std::vector<ArchiveProblemKind>{ArchiveProblemKind::kMissing});
  EXPECT_EQ(report.problems[0].name, "missing.txt");
  EXPECT_EQ(ReadFile(archive), before);
  // A wildcard that matches nothing counts as missing, and no archive file is created.
  EXPECT_EQ(Kinds(Pack(Work() / "y.zip", {ArchiveFormat::kZip}, Work(), {"*.none"})),
            std::vector<ArchiveProblemKind>{ArchiveProblemKind::kMissing});
  EXPECT_FALSE(fs::exists(Work() / "y.zip"));
  // A source that cannot be read stops the whole archive (root reads everything).
  if (geteuid() != 0) {
    WriteFile(Work() / "locked.txt", "l");
    fs::permissions(Work() / "locked.txt", fs::perms::none);
    EXPECT_EQ(Kinds(Pack(archive, {ArchiveFormat::kZip}, Work(), {"locked.txt"})),
              std::vector<ArchiveProblemKind>{ArchiveProblemKind::kUnreadable});
    EXPECT_EQ(ReadFile(archive), before);
  }
  // A "zip" that is no zip is not overwritten.
  WriteFile(Work() / "text.zip", "text");
  // An existing file that is not a zip is reported as kNotArchive and left untouched.
  EXPECT_EQ(Kinds(Pack(Work() / "text.zip", {ArchiveFormat::kZip}, Work(), {"a.txt"})),
            std::vector<ArchiveProblemKind>{ArchiveProblemKind::kNotArchive});
  EXPECT_EQ(ReadFile(Work() / "text.zip"), "text");
  // No temporary file whose name contains ".wagoto-" may stay in the folder after success or
  // failure.
  for (const auto& entry : fs::directory_iterator(Work())) {
    EXPECT_EQ(entry.path().filename().string().find(".wagoto-"), std::string::npos);
  }
}

// The pipe must be skipped, since reading it would block. The link is packed as what it leads to
// in zip and as a link in tar.
TEST_F(ArchivesTest, PackingSkipsTheArchiveItselfAndPipes) {
  WriteFile(Work() / "a.txt", "a");
  ASSERT_EQ(mkfifo((Work() / "pipe").c_str(), 0600), 0);
  fs::create_symlink("a.txt", Work() / "link");
  EXPECT_TRUE(Pack(Work() / "all.zip", {ArchiveFormat::kZip}, Work(), {"*.*"}).problems.empty());
  EXPECT_TRUE(Pack(Work() / "all.tar", {ArchiveFormat::kTar}, Work(), {"*"}).problems.empty());
  EXPECT_TRUE(Unpack(Work() / "all.zip", Work() / "z").problems.empty());
  EXPECT_TRUE(Unpack(Work() / "all.tar", Work() / "t").problems.empty());
  // Zip stores what a link leads to; tar keeps the link. The zip made first is in the tar.
  EXPECT_EQ(Tree(Work() / "z"), Lines({"a.txt: a", "link: a"}));
  const std::string tar = Tree(Work() / "t");
  // all.tar sorts before all.zip, so this check also shows that the tar does not hold itself.
  EXPECT_EQ(tar.substr(0, tar.find("all.zip")), "a.txt: a\n");
  // The pipe would sort after the link, so the link being the last line shows the pipe was
  // skipped.
  EXPECT_EQ(tar.substr(tar.find("\nlink")), "\nlink -> a.txt\n");
}

// Per the expected trees, a full file path stores just the file name, and a folder written with
// backslashes stores what is inside it. A list given with から stores its names below that folder,
// and a relative folder keeps its path. に works as へ.
TEST_F(ArchivesTest, CommandsNameEntriesAsTheirCommandLinesWould) {
  const std::string w = Work().string();
  WriteFile(Work() / "data" / "a.txt", "a");
  WriteFile(Work() / "data" / "sub" / "b.txt", "b");
  // The relative archive and folder names in the script resolve in Work().
  ASSERT_EQ(chdir(w.c_str()), 0);
  RunScript("「" + w + "/data/a.txt」を「" + w + "/full.zip」へ圧縮\n" + "「" + w +
            "\\data\\」を「full2.tar」へ圧縮\n" +
            "「a.txt,sub/b.txt」を「list.tgz」へ「data」から圧縮\n" +
            "「data/sub」を「rel.zip」へ圧縮\n" + "「full.zip」を「o1」へ解凍\n" +
            "「full2.tar」を「o2」へ解凍\n" + "「list.tgz」を「o3」へ解凍\n" + "「rel.zip」を「" +
            w + "/o4」に解凍");
  // All eight commands succeed without showing any message.
  EXPECT_EQ(Lines(Messages()), "");
  EXPECT_EQ(Tree(Work() / "o1"), "a.txt: a\n");
  const std::string tree = Lines({"a.txt: a", "sub/", "sub/b.txt: b"});
  EXPECT_EQ(Tree(Work() / "o2"), tree);
  EXPECT_EQ(Tree(Work() / "o3"), tree);
  EXPECT_EQ(Tree(Work() / "o4"), Lines({"data/", "data/sub/", "data/sub/b.txt: b"}));
}

TEST_F(ArchivesTest, CommandMessages) {
  const std::string w = Work().string();
  WriteFile(Work() / "a.txt", "a");
  WriteFile(Work() / "text.dat", "plain");
  ASSERT_EQ(chdir(w.c_str()), 0);
  MakeArchive(Work() / "evil.tar", archive_write_set_format_ustar,
              {{"../climb.txt", "x"}, {"ok.txt", "ok"}});
  WriteFile(Work() / "archive.bin", ReadFile(Work() / "evil.tar"));
  // One message per line: packing is refused for the read-only formats and for the unknown .dat
  // extension. archive.bin is detected by content and unpacks ok.txt while refusing ../climb.txt;
  // its extra option words do not stop it.
  RunScript(
      "「a.txt」を「x.rar」へ圧縮\n"
      "「a.txt」を「x.lzh」へ圧縮\n"
      "「a.txt」を「x.CAB」へ圧縮\n"
      "「a.txt」を「x.gca」へ圧縮\n"
      "「a.txt」を「x.dat」へ圧縮\n"
      "「none.txt」を「x.zip」へ圧縮\n"
      "「text.dat」を「o」へ解凍\n"
      "「none.zip」を「o」へ解凍\n"
      "「x.gca」を「o」へ解凍\n"
      "「archive.bin」を「o」へLHA属性維持＆LHAフォルダ有効で解凍");
  EXPECT_EQ(Lines(Messages()),
            Lines({
                "RAR形式の圧縮はできません。",
                "LZH形式の圧縮はできません。",
                "CAB形式の圧縮はできません。",
                "GCA形式の圧縮はできません。",
                "圧縮形式が不明です。拡張子を指定してください。",
                "圧縮時にエラーが発生しました。\r\nエラー番号：2\r\n見つかりません：none.txt",
                "圧縮形式が不明です。拡張子を指定してください。",
                "解凍時にエラーが発生しました。\r\nエラー番号：2",
                "解凍時にエラーが発生しました。\r\nエラー番号：95",
                "解凍時にエラーが発生しました。\r\nエラー番号：1",
            }));
  // Only the icon bits of the first box's style are compared, that of the refused rar packing.
  EXPECT_EQ(ui.styles[0] & 0xF0, platform::kIconError);
  // The box for the missing none.txt shows a warning icon instead.
  EXPECT_EQ(ui.styles[5] & 0xF0, platform::kIconWarning);
  EXPECT_EQ(ReadFile(Work() / "o" / "ok.txt"), "ok");
  EXPECT_FALSE(fs::exists(Work() / "climb.txt"));
}

TEST_F(ArchivesTest, LastResultIsKeptAndProtectionRefuses) {
  const std::string w = Work().string();
  WriteFile(Work() / "a.txt", "a");
  ASSERT_EQ(chdir(w.c_str()), 0);
  // それ still holds the result of 計算 after 圧縮 and 解凍, so neither command replaces the last result.
  RunScript("1+2を計算\n「a.txt」を「k.zip」へ圧縮\n「k.zip」を「k」へ解凍\nそれを表示");
  EXPECT_EQ(Lines(Messages()), "3\n");
  EXPECT_TRUE(fs::exists(Work() / "k" / "a.txt"));

  // Earlier boxes are cleared so that only the protected run's messages are counted.
  ui.boxes.clear();
  // File changes protected.
  ASSERT_TRUE(platform::WriteRegistryValue(u"HKEY_CURRENT_USER\\Software\\Wagoto\\Secure", u"Key",
                                           u"1125"));
  RunScript("「a.txt」を「p.zip」へ圧縮\n「k.zip」を「p」へ解凍");
  // Each refused command shows one box, and neither the archive nor the folder is created.
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_FALSE(fs::exists(Work() / "p.zip"));
  EXPECT_FALSE(fs::exists(Work() / "p"));
}

}  // namespace
}  // namespace wagora::testing
