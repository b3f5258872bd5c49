// Packaged programs and .wgx files: ELF image end, script encoding both ways, attachment
// extraction and removal, and the refusal of damaged or unsafe input.
#include "host/packaging.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "encoding/cp932.h"
#include "engine/wgx_file.h"
#include "platform/elf_image.h"
#include "platform/os.h"
#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

namespace fs = std::filesystem;

// The box shown for any damaged program is this text followed by the program's path, as the
// damaged-program test checks, and it is shown with an error icon.
const std::string kMalformedBox =
    "実行ファイルサイズの取得に失敗しました。\r\r添付されたファイルを展開できません。\r\n";

// Opens in binary mode and truncates, so a case can reuse one path and a shorter content leaves no
// bytes of the previous case behind.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Stores the low `size` bytes of value at `at`, least significant first; for example value 0x0140
// with size 2 gives bytes 40 01. The string must already hold at + size bytes, because operator[]
// does no bounds check.
void PutLittle(std::string& bytes, size_t at, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A minimal little-endian ELF image: its header, then a section header table of `count`
// entries. With `count` 0 the real count goes into section 0, as for very many sections.
std::string ElfImage(bool is64, uint16_t count, uint64_t extendedCount = 0) {
  // Sizes of the ELF file header and of one section header entry, for the 64-bit and the 32-bit
  // class.
  const size_t headerSize = is64 ? 64 : 52;
  const size_t entrySize = is64 ? 64 : 40;
  // With count 0 the table still holds extendedCount entries, so the image length matches what a
  // reader computes from section 0.
  const size_t entries = count != 0 ? count : extendedCount;
  // Every other byte stays zero, so program headers, section contents and all section 0 fields
  // other than the count are empty.
  std::string image(headerSize + entries * entrySize, '\0');
  // The four-byte ELF magic. It is split into two literals so that \x7F and the following E are
  // not read as one hex escape.
  image.replace(0, 4,
                "\x7F"
                "ELF");
  // e_ident holds class 2 for 64-bit or 1 for 32-bit, data encoding 1 for little endian, and
  // version 1. The image-end tests change these bytes to make an image that is refused.
  image[4] = is64 ? 2 : 1;
  image[5] = 1;
  image[6] = 1;
  if (is64) {
    // The 64-bit fields: e_shoff at 0x28 places the table right after the header, e_shentsize is
    // at 0x3A and e_shnum at 0x3C.
    PutLittle(image, 0x28, headerSize, 8);
    PutLittle(image, 0x3A, entrySize, 2);
    PutLittle(image, 0x3C, count, 2);
    // With e_shnum 0, ELF extended numbering keeps the true count in sh_size of section 0, at
    // offset 0x20 of a 64-bit entry.
    if (count == 0) PutLittle(image, headerSize + 0x20, extendedCount, 8);
  } else {
    // The same fields in the 32-bit layout: e_shoff at 0x20, e_shentsize at 0x2E, e_shnum at 0x30,
    // and sh_size at 0x14 of section 0.
    PutLittle(image, 0x20, headerSize, 4);
    PutLittle(image, 0x2E, entrySize, 2);
    PutLittle(image, 0x30, count, 2);
    if (count == 0) PutLittle(image, headerSize + 0x14, extendedCount, 4);
  }
  return image;
}

// The appended data of a packaged program with no attachments: the info marker, then the script as
// digits from EncodePackagedScript.
std::string Packed(ustring_view script) {
  return std::string(kInfoMarker) + EncodePackagedScript(script).bytes;
}

// One attachment record: the header naming it and giving its byte length, the content as it is,
// then the end marker. The reader goes by the length, so the content may itself hold bytes that
// look like markers.
std::string Attached(const std::string& name, const std::string& content) {
  return AttachmentHeader(name, content.size()) + content + std::string(kEndMarker);
}

// The code page 932 bytes of a UTF-8 text, used to compare stored attachment names and .wgx layers
// byte for byte.
std::string Cp932(const std::string& utf8) {
  return EncodeCp932(U(utf8));
}

// A folder of its own per test, removed afterwards.
class PackagingFolderTest : public EngineTest {
 protected:
  // mkdtemp fills in the X's with a unique name and creates the folder, so tests do not share
  // files. TMPDIR is pointed at root/tmp so that extracted attachments land where the tests can
  // list them; the old value, or the fact that it was unset, is kept for the destructor.
  PackagingFolderTest() {
    char pattern[] = "/tmp/wagora-pack-XXXXXX";
    root = mkdtemp(pattern);
    fs::create_directories(root + "/program");
    fs::create_directories(root + "/tmp");
    programFolder = root + "/program";
    tempFolder = root + "/tmp";
    const char* old = std::getenv("TMPDIR");
    if (old) savedTmp = old;
    hadTmp = old != nullptr;
    setenv("TMPDIR", tempFolder.c_str(), 1);
  }
  ~PackagingFolderTest() override {
    // Attachments are removed first, while the files they went to still exist under root. Only
    // after that is the environment restored and the folder tree deleted.
    RemoveAttachments();
    if (hadTmp) {
      setenv("TMPDIR", savedTmp.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    fs::remove_all(root);
  }

  // Writes a packaged program (an ELF image plus `appended`) into the program folder.
  std::string Program(const std::string& appended) {
    // The image is a 64-bit ELF of three sections, 256 bytes long, so the appended data starts
    // exactly where ImageEnd says the image ends.
    const std::string path = programFolder + "/prog";
    WriteFile(path, ElfImage(true, 3) + appended);
    return path;
  }

  // Only the names are returned, sorted, so the comparisons do not depend on directory order.
  std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root, programFolder, tempFolder, savedTmp;
  bool hadTmp = false;
};

// ImageEnd is the offset of the section header table plus count times entry size, or 0 when the
// file is not a little-endian ELF whose table lies wholly inside it. For 64-bit with 3 sections
// this is 64 + 3 * 64 = 256.
TEST(PackagingImageEndTest, FindsTheEndOfTheSectionHeaderTable) {
  std::string bigEndian = ElfImage(true, 2);
  // Each copy breaks one field: data encoding 2 is big endian, class 3 is neither 32- nor 64-bit,
  // offset 0 means there is no table, and an entry size of 8 is below the 40 bytes a 32-bit
  // section header needs.
  bigEndian[5] = 2;
  std::string badClass = ElfImage(true, 2);
  badClass[4] = 3;
  std::string noTable = ElfImage(true, 2);
  PutLittle(noTable, 0x28, 0, 8);
  std::string smallEntries = ElfImage(false, 2);
  PutLittle(smallEntries, 0x2E, 8, 2);
  std::string tablePastEnd = ElfImage(true, 2);
  // An offset near the top of uint64_t, where the offset plus the table size would wrap around to
  // a small number.
  PutLittle(tablePastEnd, 0x28, 0xFFFFFFFFFFFFFF00u, 8);
  std::string countPastEnd = ElfImage(true, 2);
  // 65535 entries of 64 bytes reach far past the end of the 256-byte file.
  PutLittle(countPastEnd, 0x3C, 0xFFFF, 2);
  const std::string sixtyFour = ElfImage(true, 3);
  const std::string thirtyTwo = ElfImage(false, 3);
  struct Case {
    const char* name;
    std::string bytes;
    uint64_t end;
  } cases[] = {
      {"64-bit", sixtyFour, 64 + 3 * 64},
      {"32-bit", thirtyTwo, 52 + 3 * 40},
      {"data appended", sixtyFour + "INFO:14", 64 + 3 * 64},
      {"count in section 0", ElfImage(true, 0, 5), 64 + 5 * 64},
      {"32-bit count in section 0", ElfImage(false, 0, 4), 52 + 4 * 40},
      {"table cut short", sixtyFour.substr(0, sixtyFour.size() - 1), 0},
      {"header cut short", sixtyFour.substr(0, 40), 0},
      {"big endian", bigEndian, 0},
      {"unknown class", badClass, 0},
      {"no section table", noTable, 0},
      {"entries too small", smallEntries, 0},
      {"table offset past the end", tablePastEnd, 0},
      {"count past the end", countPastEnd, 0},
      {"portable executable", "MZ" + std::string(200, '\0'), 0},
      {"text", "INFO:14", 0},
      {"empty", "", 0},
  };
  // One path is rewritten by each case.
  const std::string path = ::testing::TempDir() + "/image_end_case";
  for (const Case& c : cases) {
    WriteFile(path, c.bytes);
    EXPECT_EQ(platform::ImageEnd(path), c.end) << c.name;
  }
  fs::remove(path);
  // A path that cannot be read as a file gives 0, whether it is missing or a folder.
  EXPECT_EQ(platform::ImageEnd(path), 0u) << "missing file";
  EXPECT_EQ(platform::ImageEnd(::testing::TempDir()), 0u) << "folder";
}

TEST(PackagingImageEndTest, RealExecutableEndsAtItsFileSize) {
  // The test binary ends exactly at its section header table, so its image end equals its file
  // size. Bytes appended after it are ignored, and cutting off one byte makes the table run past
  // the end.
  const std::string self = platform::ExecutablePath();
  const uint64_t size = fs::file_size(self);
  ASSERT_EQ(platform::ImageEnd(self), size);

  const std::string image = ReadFile(self);
  const std::string copy = ::testing::TempDir() + "/image_end_copy";
  WriteFile(copy, image + "INFO:" + std::string(1000, 'x'));
  EXPECT_EQ(platform::ImageEnd(copy), size);
  WriteFile(copy, image.substr(0, image.size() - 1));
  EXPECT_EQ(platform::ImageEnd(copy), 0u);
  fs::remove(copy);
}

// The script becomes code page 932 bytes, with CR LF stored as 04. Each byte is written as two
// upper-case hex digits and the whole digit string is reversed. For "a\rb\nc", the bytes 61 0D 62
// 0A 63 give "610D620A63", which read backwards is "36A026D016"; a lone CR or LF keeps its own
// byte.
TEST(PackagingScriptTest, DigitFormat) {
  struct Case {
    const char* text;
    const char* digits;
  } cases[] = {
      {"", ""},
      {"AB\r\nC", "34402414"},  // 41 42 04 43, reversed
      {"あ", "0A28"},           // 82A0
      {"ｱ", "1B08"},            // single byte B1, carried as 80B1
      {"\\~", "E7C5"},          // 5C 7E
      {"～", "0618"},           // FF5E is 8160 in code page 932
      {"a\rb\nc", "36A026D016"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodePackagedScript(U(c.text)).bytes, c.digits) << c.text;
  }
}

TEST(PackagingScriptTest, RoundTrips) {
  const char* texts[] = {
      "「こんにちは」を表示",   "ｱｲｳｴｵﾞﾟ｡､ｰ", "一行目\r\n\r\n三行目\r\n",
      "混在ｶﾀｶﾅと漢字①～＼\\~", "\r\r\n\n",   "\x7F\x01 tab\tend",
      "\u0080\uF8F0\uF8F3",  // single bytes 80, A0 and FF
  };
  // Every text here fits code page 932, so nothing is replaced and decoding the digits gives the
  // same text back. This includes a lone CR, a lone LF and the three single bytes.
  for (const char* text : texts) {
    const EncodedScript encoded = EncodePackagedScript(U(text));
    EXPECT_EQ(encoded.replaced, 0u) << text;
    const auto decoded = DecodePackagedScriptDigits(encoded.bytes);
    ASSERT_TRUE(decoded) << text;
    EXPECT_EQ(ToUtf8(*decoded), text);
  }
}

// replaced counts the characters that became "?"; a real "?" in the text counts as none.
TEST(PackagingScriptTest, CharactersItCannotStoreBecomeQuestionMarks) {
  struct Case {
    const char* text;
    const char* stored;
    size_t replaced;
  } cases[] = {
      {"a😀b", "a?b", 1},     // beyond the BMP: one mark for the pair
      {"한국", "??", 2},     // not in code page 932
      {"a\x04z", "a?z", 1},  // would read back as a line break
      {"?", "?", 0},
  };
  for (const Case& c : cases) {
    const EncodedScript encoded = EncodePackagedScript(U(c.text));
    EXPECT_EQ(encoded.replaced, c.replaced) << c.text;
    // value_or turns a failed decode into a mismatch instead of a crash.
    EXPECT_EQ(ToUtf8(DecodePackagedScriptDigits(encoded.bytes).value_or(u"-")), c.stored);
  }
}

// A group's first digit sets its length: a digit below 8 means two digits for one byte, and 8 or
// above means four digits. For example "7E8160" reads as 7E, then 8160. Any non-hex digit,
// including a space, or a group cut off at the end makes the whole decode fail.
TEST(PackagingScriptTest, GroupLengthComesFromTheFirstDigit) {
  // Digits are given here in reading order and reversed for storage.
  struct Case {
    const char* forward;
    std::optional<std::string> text;
  } cases[] =
      {
          {"7E8160", "~～"},  // 7: two digits; 8: four digits
          {"418140", "A　"},      {"889FE040", "亜漾"},
          {"82a0", "あ"},  // lower-case digits read as well
          {"04", "\r\n"},         {"80B180DF", "ｱﾟ"},
          {"4", std::nullopt},    // a two-digit group cut off
          {"82A", std::nullopt},  // a four-digit group cut off
          {"G1", std::nullopt},   {"4G", std::nullopt},
          {"8Z41", std::nullopt}, {"41 2", std::nullopt},
      };
  for (const Case& c : cases) {
    const std::string forward = c.forward;
    // Reversed here because the stored form is the reading order backwards.
    const auto decoded = DecodePackagedScriptDigits(std::string(forward.rbegin(), forward.rend()));
    ASSERT_EQ(decoded.has_value(), c.text.has_value()) << c.forward;
    if (decoded) {
      EXPECT_EQ(ToUtf8(*decoded), *c.text) << c.forward;
    }
  }
}

TEST(PackagingWgxTest, TextLayer) {
  // The layer a reader sees: the stored bytes scrambled back, padding zeros included.
  struct Case {
    const char* text;
    std::string layer;
  } cases[] = {
      {"", std::string(1, '\0')},
      {"A", "A"},
      {"ab\r\ncd",
       "ba\x11"
       "dc"},
      {"手順は「に」", std::string("\x1D\x12\x18\x15") + '\0'},
      {"変えし終わりのを", "\x19\x13\x14\x1A\x1B"},
      {"メニュー（　）", std::string("\x0F\x17\x0E\x05") + '\0'},
      {"あい", Cp932("いあ") + '\0'},
      {"表示", Cp932("示表") + '\0'},
  };
  for (const Case& c : cases) {
    const EncodedScript encoded = EncodeWgx(U(c.text));
    // Every case confirms that the writer produces a length one more than a multiple of 4, which
    // DecodeWgx requires.
    EXPECT_EQ(encoded.bytes.size() % 4, 1u) << c.text;
    EXPECT_EQ(ScrambleBytes(encoded.bytes), c.layer) << c.text;
  }
}

// ScrambleBytes uses whole groups of four plus one more byte, and treats a byte past the end as
// zero; even empty input gives one output byte.
TEST(PackagingWgxTest, ByteLayer) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"A", "\xBE"},
      // 42 41 and three padding zeros: even positions are inverted, the order reversed.
      {std::string("BA\0\0\0", 5), std::string("\xFF\x00\xFF\x41\xBD", 5)},
      // A reader of four stored bytes takes a fifth, past the end, as zero.
      {"abcd", std::string("\xFF"
                           "d\x9C"
                           "b\x9E",
                           5)},
      // Bytes after the last multiple of 4 take no part.
      {"abcdefg", std::string("\x9A"
                              "d\x9C"
                              "b\x9E",
                              5)},
      {"", "\xFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScrambleBytes(c.in), c.out);
  }
  const std::string nine(
      "\x01\x80\xFF\x00\x7F\x11"
      "abc",
      9);
  // For nine bytes, one more than a multiple of 4, applying it twice gives the input back.
  EXPECT_EQ(ScrambleBytes(ScrambleBytes(nine)), nine);
}

// The texts of 3, 4 and 5 bytes sit around one group of four and so exercise the padding.
TEST(PackagingWgxTest, RoundTrips) {
  const char* texts[] = {
      "",
      "手順は挨拶\r\n　「こんにちは」を表示\r\n終わり",
      "メニューを変えして（に）の",
      "ｱｲｳ半角\r\n\r\n",
      "abc",
      "abcd",
      "abcde",
      "\r\n",
  };
  for (const char* text : texts) {
    const EncodedScript encoded = EncodeWgx(U(text));
    EXPECT_EQ(encoded.replaced, 0u) << text;
    const auto decoded = DecodeWgx(encoded.bytes);
    ASSERT_TRUE(decoded) << text;
    EXPECT_EQ(ToUtf8(*decoded), text);
  }
}

TEST(PackagingWgxTest, ReservedAndForeignCharactersBecomeQuestionMarks) {
  const EncodedScript encoded = EncodeWgx(U(std::string("a\x11"
                                                        "b\x15"
                                                        "c",
                                                        5) +
                                            '\0' + "😀"));
  // Four replacements: the two reserved control bytes, the NUL, and the emoji, which counts as
  // one.
  EXPECT_EQ(encoded.replaced, 4u);
  EXPECT_EQ(ToUtf8(DecodeWgx(encoded.bytes).value_or(u"-")), "a?b?c??");
}

TEST(PackagingWgxTest, RefusesLengthsTheWriterNeverProduces) {
  // good is one more than a multiple of 4 in size. Every length tried below is not, including
  // good.size() - 1, which is a multiple of 4.
  const std::string good = EncodeWgx(u"abcdefgh").bytes;
  for (size_t length : {size_t{0}, size_t{4}, size_t{6}, size_t{7}, good.size() - 1}) {
    EXPECT_FALSE(DecodeWgx(std::string(length, 'x'))) << length;
  }
  EXPECT_TRUE(DecodeWgx(good));
}

class PackagingWgxFileTest : public PackagingFolderTest {};

// DecodePackagedScript takes a .wgx path. On success it shows nothing; for a damaged file, a
// missing file or a folder it returns nullopt and shows one box that starts with the path.
TEST_F(PackagingWgxFileTest, ReadsFileOrReportsIt) {
  const std::string good = tempFolder + "/good.wgx";
  const std::string damaged = tempFolder + "/damaged.wgx";
  const std::string missing = tempFolder + "/missing.wgx";
  WriteFile(good, EncodeWgx(U("手順は「あ」を表示")).bytes);
  // Dropping the first byte leaves a length that is a multiple of 4, which the decoder refuses.
  WriteFile(damaged, EncodeWgx(U("手順は「あ」を表示")).bytes.substr(1));

  EXPECT_EQ(ToUtf8(DecodePackagedScript(U(good)).value_or(u"-")), "手順は「あ」を表示");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Entries(tempFolder), (std::vector<std::string>{"damaged.wgx", "good.wgx"}))
      << "nothing decoded is left on disk";

  for (const std::string& path : {damaged, missing, tempFolder}) {
    ui.boxes.clear();
    EXPECT_FALSE(DecodePackagedScript(U(path))) << path;
    ASSERT_EQ(ui.boxes.size(), 1u) << path;
    EXPECT_EQ(ui.boxes[0].rfind(path + "が見つかりません。", 0), 0u) << ui.boxes[0];
  }
}

// Folder parts up to the last "/" or "\" are dropped, and the name is stored in code page 932. A
// comma, which separates name from size in the attachment header, dot names, empty names and names
// outside code page 932 give nullopt.
TEST(PackagingAttachmentNameTest, StoresBareNamesItCanReadBack) {
  struct Case {
    const char* given;
    std::optional<std::string> stored;
  } cases[] = {
      {"note.txt", "note.txt"},
      {"/some/folder/pic.png", "pic.png"},
      {"C:\\dir\\lib.dll", "lib.dll"},
      {"表.txt", Cp932("表.txt")},  // its second byte is "\" and must not be cut
      {"ｶﾅ.wgx", Cp932("ｶﾅ.wgx")},
      {"a,b.txt", std::nullopt},
      {"..", std::nullopt},
      {"dir/.", std::nullopt},
      {"dir/", std::nullopt},
      {"😀.txt", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttachmentName(U(c.given)), c.stored) << c.given;
  }
}

class PackagingReadTest : public PackagingFolderTest {};

// After the ELF image the reader looks for the info marker and decodes the digits up to the first
// attachment. Bytes before the marker and after the last end marker are ignored, and a marker with
// no digits gives an empty script. RemoveAttachments clears what each case extracted.
TEST_F(PackagingReadTest, ScriptWithoutAttachments) {
  struct Case {
    const char* name;
    std::string appended;
    std::string script;
  } cases[] = {
      {"plain", Packed(U("「あ」を表示\r\nｱ")), "「あ」を表示\r\nｱ"},
      {"bytes before the marker", "junk//" + Packed(U("x")), "x"},
      {"empty script", "INFO:", ""},
      {"data after the last attachment", Packed(U("y")) + Attached("a.txt", "1") + "tail", "y"},
  };
  for (const Case& c : cases) {
    ui.boxes.clear();
    const auto script = ReadPackagedScript(Program(c.appended));
    ASSERT_TRUE(script) << c.name;
    EXPECT_EQ(ToUtf8(*script), c.script) << c.name;
    EXPECT_TRUE(ui.boxes.empty()) << c.name;
    RemoveAttachments();
  }
}

TEST_F(PackagingReadTest, ExtractsAttachmentsAndRemovesThem) {
  // These two files exist before the read: keep.dll in the program folder and old.txt in the temp
  // folder.
  WriteFile(programFolder + "/keep.dll", "the user's own");
  WriteFile(tempFolder + "/old.txt", "stale");
  // The content holds a NUL, runs that look like a header and an end marker, and byte FF. It comes
  // back intact because the reader takes the stored length, not the markers.
  const std::string binary("\0//FILE:x,1/\\/END/\xFF", 19);
  const std::string program =
      Program(Packed(U("「a」を表示")) + Attached("c:\\x\\sub/note.txt", "note") +
              Attached("plug.SO", "library") + Attached("keep.dll", "replacement") +
              Attached("old.txt", "fresh") + Attached("data.bin", binary) +
              Attached(Cp932("表.txt"), "hyou") + Attached("empty.wgx", ""));

  const auto script = ReadPackagedScript(program);
  ASSERT_TRUE(script);
  EXPECT_EQ(ToUtf8(*script), "「a」を表示");
  EXPECT_TRUE(ui.boxes.empty());
  // Only the last part of a stored name is used. plug.SO and keep.dll go beside the program and
  // the rest go to the temp folder. The existing keep.dll is left as it was, while old.txt in the
  // temp folder is overwritten.
  EXPECT_EQ(ReadFile(tempFolder + "/note.txt"), "note");
  EXPECT_EQ(ReadFile(programFolder + "/plug.SO"), "library");
  EXPECT_EQ(ReadFile(programFolder + "/keep.dll"), "the user's own");
  EXPECT_EQ(ReadFile(tempFolder + "/old.txt"), "fresh");
  EXPECT_EQ(ReadFile(tempFolder + "/data.bin"), binary);
  EXPECT_EQ(ReadFile(tempFolder + "/表.txt"), "hyou");
  EXPECT_TRUE(fs::exists(tempFolder + "/empty.wgx"));
  EXPECT_EQ(Entries(tempFolder),
            (std::vector<std::string>{"data.bin", "empty.wgx", "note.txt", "old.txt", "表.txt"}))
      << "no temporary files are left behind";

  // Removal deletes each file the read wrote, including the overwritten old.txt, but not keep.dll,
  // which the read did not write.
  RemoveAttachments();
  EXPECT_TRUE(Entries(tempFolder).empty());
  EXPECT_EQ(Entries(programFolder), (std::vector<std::string>{"keep.dll", "prog"}));
}

// A stored name that would resolve to a folder or that holds a NUL is reported with a warning and
// skipped. The script and the later attachment are still delivered, and nothing is written outside
// the temp folder. The message shows the temp folder followed by the part of the name after its
// last separator.
TEST_F(PackagingReadTest, UnsafeOrUnwritableTargetsAreReportedAndSkipped) {
  struct Case {
    const char* name;
    std::string stored;
    std::string target;  // as the message names it
  } cases[] = {
      {"parent folder", "..", "/tmp/.."},
      {"parent after a folder", "a\\..", "/tmp/.."},
      {"current folder", "sub/.", "/tmp/."},
      {"empty", "", "/tmp/"},
      {"folder only", "dir/", "/tmp/"},
      {"nul in the name", std::string("a\0b", 3), std::string("/tmp/a\0b", 8)},
  };
  for (const Case& c : cases) {
    ui.boxes.clear();
    const auto script = ReadPackagedScript(
        Program(Packed(U("z")) + Attached(c.stored, "evil") + Attached("fine.txt", "ok")));
    ASSERT_TRUE(script) << c.name << ": the run goes on";
    EXPECT_EQ(ToUtf8(*script), "z");
    ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
    EXPECT_EQ(ui.boxes[0], root + c.target + "ファイルが作成できませんでした。") << c.name;
    EXPECT_EQ(ui.styles[0], platform::kIconWarning) << c.name;
    EXPECT_EQ(Entries(tempFolder), std::vector<std::string>{"fine.txt"}) << c.name;
    EXPECT_EQ(Entries(root), (std::vector<std::string>{"program", "tmp"})) << c.name;
    RemoveAttachments();
  }

  ui.boxes.clear();
  // TMPDIR now names a folder that does not exist: the write fails and one box reports it, yet the
  // script is still returned.
  setenv("TMPDIR", (root + "/nowhere").c_str(), 1);
  const auto script = ReadPackagedScript(Program(Packed(U("z")) + Attached("a.txt", "1")));
  EXPECT_TRUE(script);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], root + "/nowhere/a.txtファイルが作成できませんでした。");
}

// Any damage makes the read return nullopt with one error box naming the program. Nothing is left
// in the temp folder, not even first.txt from the intact part before the damage.
TEST_F(PackagingReadTest, DamagedProgramsReportAndExtractNothing) {
  const std::string good = Packed(U("「a」を表示")) + Attached("first.txt", "1");
  struct Case {
    const char* name;
    std::string appended;
  } cases[] = {
      {"no appended data", ""},
      {"no INFO marker", "14"},
      {"marker only after the first attachment", "//FILE:INFO:a,1/\\1/END/"},
      {"size past the end", good + AttachmentHeader("a.txt", 100) + "abc/END/"},
      {"size far past the end", good + "//FILE:a.txt,99999999999999999999/\\x/END/"},
      {"no END after the content", good + AttachmentHeader("a.txt", 3) + "abcXXXXX"},
      {"END missing at the end", good + AttachmentHeader("a.txt", 3) + "abc"},
      {"size not a number", good + "//FILE:a.txt,x/\\/END/"},
      {"negative size", good + "//FILE:a.txt,-1/\\/END/"},
      {"no comma", good + "//FILE:a.txt/\\/END/"},
      {"header cut off", good + "//FILE:a.txt,3"},
      {"digits that are not hex", "INFO:ZZ"},
      {"digit group cut off", "INFO:414"},
  };
  for (const Case& c : cases) {
    ui.boxes.clear();
    const std::string program = Program(c.appended);
    EXPECT_FALSE(ReadPackagedScript(program)) << c.name;
    ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
    EXPECT_EQ(ui.boxes[0], kMalformedBox + program) << c.name;
    EXPECT_EQ(ui.styles[0], platform::kIconError) << c.name;
    EXPECT_TRUE(Entries(tempFolder).empty()) << c.name;
  }

  ui.boxes.clear();
  // The same appended data in a file with no ELF image is refused the same way, since its image
  // end is 0.
  const std::string notElf = programFolder + "/text";
  WriteFile(notElf, good);
  EXPECT_FALSE(ReadPackagedScript(notElf));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], kMalformedBox + notElf);
}

}  // namespace
}  // namespace wagora::testing
