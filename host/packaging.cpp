// Packaged programs and .wgx files: ELF image end, the appended-data reader with attachment
// extraction, the .wgx reader, and the encoders the packaging tool writes with.
#include "host/packaging.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "encoding/cp932.h"
#include "engine/errors.h"
#include "engine/wgt.h"
#include "platform/atomic_file.h"
#include "platform/os.h"

namespace wagora {

namespace {

namespace fs = std::filesystem;

// Stands for a CR LF inside the encoded script of a packaged program.
constexpr char16_t kLineBreakMark = 4;
// Joins the lines of a .wgx text layer.
constexpr char16_t kWgxLineSeparator = 17;
// Never a lead byte of code page 932, so a four-digit group with this "lead" can carry a
// single byte at or above 0x80 (half-width katakana), which two digits could not: a group whose
// first digit is 8 or above is always read as four digits.
constexpr unsigned kSingleByteEscape = 0x80;
constexpr size_t kCopyBlock = 64 * 1024;
// The longest size text a header may carry without overflowing 64 bits.
constexpr size_t kMaxSizeDigits = 19;

constexpr std::u16string_view kMalformedPackage =
    u"実行ファイルサイズの取得に失敗しました。\r\r添付されたファイルを展開できません。\r\n";
constexpr std::u16string_view kNotCreated = u"ファイルが作成できませんでした。";
constexpr int kMessageNotFound = 201;

// Words a .wgx text layer stores as single control characters.
struct WgxWord {
  char16_t code;
  std::u16string_view word;
};
constexpr std::array<WgxWord, 13> kWgxWords = {{
    {21, u"手順は"},
    {20, u"終わり"},
    {23, u"　"},
    {18, u"に"},
    {19, u"の"},
    {25, u"を"},
    {26, u"し"},
    {27, u"変え"},
    {5, u"メニュー"},
    {24, u"「"},
    {29, u"」"},
    {14, u"（"},
    {15, u"）"},
}};

// The files extracted by ReadPackagedScript, as full paths, for RemoveAttachments.
std::vector<std::string> extractedFiles;

struct Attachment {
  ustring name;  // as stored, folder included
  uint64_t offset = 0;
  uint64_t size = 0;
};

struct PackagedData {
  std::string digits;
  std::vector<Attachment> attachments;
};

bool IsHighSurrogate(char16_t ch) {
  return ch >= 0xD800 && ch <= 0xDBFF;
}
bool IsLowSurrogate(char16_t ch) {
  return ch >= 0xDC00 && ch <= 0xDFFF;
}

// Replaces every character code page 932 cannot hold, and every character `reserved` says the
// format cannot carry, by '?'; a character beyond the BMP counts once.
template <typename Reserved>
ustring StorableText(ustring_view text, size_t& replaced, Reserved reserved) {
  ustring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i];
    if (IsHighSurrogate(ch) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    const bool lost = IsHighSurrogate(ch) || IsLowSurrogate(ch) || reserved(ch) ||
                      (ch != u'?' && Cp932CodeOf(ch) == '?');
    if (lost) ++replaced;
    out.push_back(lost ? u'?' : ch);
  }
  return out;
}

void AppendHex(std::string& out, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out.push_back(kDigits[(value >> shift) & 0xF]);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of `count` hex digits at `at`; -1 when one is not a hex digit.
long HexAt(std::string_view text, size_t at, size_t count) {
  long value = 0;
  for (size_t i = at; i < at + count; ++i) {
    const int digit = HexValue(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

bool EndsWithBytes(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::string_view(text).substr(text.size() - suffix.size()) == suffix;
}

std::optional<uint64_t> ParseSize(std::string_view text) {
  if (text.empty() || text.size() > kMaxSizeDigits) return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the appended data from `start` (the last byte of the image) to the end of the file.
// Content bytes are skipped, not scanned. Nothing when the data is missing or malformed: no
// "INFO:" before the first attachment, a header without a comma or a decimal size, a size
// running past the end of the file, content not followed by "/END/", or a header cut off.
std::optional<PackagedData> ScanPackagedData(std::istream& in, uint64_t start, uint64_t fileSize) {
  PackagedData data;
  bool haveScript = false;
  std::string text;
  size_t marker = std::string::npos;
  uint64_t position = start;
  in.seekg(static_cast<std::streamoff>(start));
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    ++position;
    text.push_back(static_cast<char>(c));
    if (marker == std::string::npos) {
      if (EndsWithBytes(text, kFileMarker)) marker = text.size() - kFileMarker.size();
      continue;
    }
    if (!EndsWithBytes(text, kHeaderEnd)) continue;

    if (!haveScript) {
      const size_t info = text.find(kInfoMarker);
      if (info == std::string::npos || info + kInfoMarker.size() > marker) return std::nullopt;
      data.digits = text.substr(info + kInfoMarker.size(), marker - info - kInfoMarker.size());
      haveScript = true;
    }
    const size_t nameStart = marker + kFileMarker.size();
    const std::string_view header =
        std::string_view(text).substr(nameStart, text.size() - kHeaderEnd.size() - nameStart);
    const size_t comma = header.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto size = ParseSize(header.substr(comma + 1));
    if (!size || *size > fileSize - position) return std::nullopt;
    data.attachments.push_back({DecodeCp932(header.substr(0, comma)), position, *size});

    position += *size;
    in.seekg(static_cast<std::streamoff>(position));
    char end[kEndMarker.size()];
    in.read(end, sizeof end);
    if (in.gcount() != static_cast<std::streamsize>(sizeof end) ||
        std::string_view(end, sizeof end) != kEndMarker) {
      return std::nullopt;
    }
    position += sizeof end;
    text.clear();
    marker = std::string::npos;
  }
  if (marker != std::string::npos) return std::nullopt;
  if (!haveScript) {
    const size_t info = text.find(kInfoMarker);
    if (info == std::string::npos) return std::nullopt;
    data.digits = text.substr(info + kInfoMarker.size());
  }
  return data;
}

// The name without any folder part: cut at the last "\" and the last "/".
ustring BareName(ustring_view name) {
  const size_t cut = name.find_last_of(u"\\/");
  return ustring(cut == ustring_view::npos ? name : name.substr(cut + 1));
}

// A name that would leave the target folder or could not name a file of it.
bool IsUnsafeName(ustring_view name) {
  return name.empty() || name == u"." || name == u".." || name.find(u'\0') != ustring_view::npos;
}

// Libraries and controls belong next to the program.
bool IsLibraryName(ustring_view name) {
  const ustring folded = FoldCase(name);
  return EndsWith(folded, u".dll") || EndsWith(folded, u".ocx") || EndsWith(folded, u".so");
}

std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return WithoutTrailingSlash(tmp && *tmp ? tmp : "/tmp");
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// Copies an attachment's content to `target` through an atomic replacement, so the target is
// either the complete content or untouched.
bool WriteAttachment(std::istream& in, const Attachment& attachment, const std::string& target) {
  platform::AtomicFile out(target);
  if (!out.Valid()) return false;
  in.clear();
  in.seekg(static_cast<std::streamoff>(attachment.offset));
  std::vector<char> block(kCopyBlock);
  uint64_t left = attachment.size;
  while (left > 0 && in) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
    in.read(block.data(), static_cast<std::streamsize>(count));
    if (!out.Write(std::string_view(block.data(), static_cast<size_t>(in.gcount())))) break;
    left -= static_cast<uint64_t>(in.gcount());
  }
  if (left != 0) out.Fail(EIO);
  return out.Commit() == 0;
}

void ExtractAttachments(std::istream& in, const std::string& exePath,
                        const std::vector<Attachment>& attachments) {
  const std::string programFolder = WithoutTrailingSlash(fs::path(exePath).parent_path().string());
  for (const Attachment& attachment : attachments) {
    const ustring name = BareName(attachment.name);
    const bool library = IsLibraryName(name);
    const std::string folder = library ? programFolder : TemporaryFolder();
    const std::string target = JoinPath(folder, ToUtf8(name));
    std::error_code error;
    // A library the program's folder already holds is the user's: neither replaced nor removed.
    if (!IsUnsafeName(name) && library && fs::exists(fs::symlink_status(target, error))) continue;
    if (!IsUnsafeName(name) && WriteAttachment(in, attachment, target)) {
      extractedFiles.push_back(target);
    } else {
      Engine().Ui().MessageBox(FromUtf8(target) + ustring(kNotCreated), Engine().Title(),
                               platform::kButtonsOk | kIconWarning);
    }
  }
}

// Shows "extracting" in the title while attachments are written, and the old title afterwards.
class ExtractingTitle {
 public:
  ExtractingTitle() : previous_(Engine().Title()) {
    Engine().SetTitle(u"ファイルを展開中 - " + previous_);
  }
  ~ExtractingTitle() { Engine().SetTitle(previous_); }
  ExtractingTitle(const ExtractingTitle&) = delete;
  ExtractingTitle& operator=(const ExtractingTitle&) = delete;

 private:
  ustring previous_;
};

}  // namespace

uint64_t ImageEnd(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return 0;
  const uint64_t fileSize = fs::file_size(path, error);
  if (error) return 0;
  std::ifstream in(path, std::ios::binary);
  unsigned char header[64] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto got = static_cast<size_t>(in.gcount());
  const auto field = [&header](size_t at, int bytes) {
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | header[at + i];
    return value;
  };
  constexpr unsigned char kMagic[] = {0x7F, 'E', 'L', 'F'};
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
  if (tableOffset == 0 || entrySize < minimumEntry || tableOffset > fileSize ||
      entrySize > fileSize - tableOffset) {
    return 0;
  }
  if (entryCount == 0) {
    // More sections than 16 bits hold: the count is in the first section header.
    unsigned char count[8] = {};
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

std::optional<ustring> ReadPackagedScript(const std::string& exePath) {
  ExtractingTitle title;
  const auto malformed = [&exePath]() -> std::optional<ustring> {
    Engine().Ui().MessageBox(ustring(kMalformedPackage) + FromUtf8(exePath), Engine().Title(),
                             platform::kButtonsOk | kIconError);
    return std::nullopt;
  };
  const uint64_t imageEnd = ImageEnd(exePath);
  if (imageEnd == 0) return malformed();
  std::ifstream in(exePath, std::ios::binary);
  std::error_code error;
  const uint64_t fileSize = fs::file_size(exePath, error);
  if (!in || error) return malformed();
  // Everything is checked before anything is written: a damaged program extracts nothing.
  const auto data = ScanPackagedData(in, imageEnd - 1, fileSize);
  if (!data) return malformed();
  auto text = DecodePackagedScriptDigits(data->digits);
  if (!text) return malformed();
  ExtractAttachments(in, exePath, data->attachments);
  return text;
}

void RemoveAttachments() {
  for (const std::string& path : extractedFiles) {
    std::error_code error;
    fs::remove(path, error);
  }
  extractedFiles.clear();
}

std::optional<ustring> DecodePackagedScript(ustring_view path) {
  const auto bytes = platform::ReadFileBytes(platform::NativePath(path));
  std::optional<ustring> text;
  if (bytes) text = DecodeWgx(*bytes);
  if (!text) ShowNumberedError(kMessageNotFound, kIconError, path);
  return text;
}

EncodedScript EncodePackagedScript(ustring_view text) {
  EncodedScript encoded;
  const ustring storable =
      StorableText(text, encoded.replaced, [](char16_t ch) { return ch == kLineBreakMark; });
  std::string digits;
  digits.reserve(storable.size() * 4);
  for (size_t i = 0; i < storable.size(); ++i) {
    if (storable[i] == kCR && i + 1 < storable.size() && storable[i + 1] == kLF) {
      AppendHex(digits, kLineBreakMark, 2);
      ++i;
      continue;
    }
    const unsigned code = Cp932CodeOf(storable[i]);
    if (code >= 0x100) {
      AppendHex(digits, code, 4);
    } else if (code < 0x80) {
      AppendHex(digits, code, 2);
    } else {
      AppendHex(digits, kSingleByteEscape << 8 | code, 4);
    }
  }
  encoded.bytes.assign(digits.rbegin(), digits.rend());
  return encoded;
}

std::optional<ustring> DecodePackagedScriptDigits(std::string_view digits) {
  const std::string forward(digits.rbegin(), digits.rend());
  ustring text;
  text.reserve(forward.size() / 2);
  for (size_t i = 0; i < forward.size();) {
    const int first = HexValue(forward[i]);
    const size_t length = first >= 0 && first < 8 ? 2 : 4;
    if (first < 0 || i + length > forward.size()) return std::nullopt;
    const long code = HexAt(forward, i, length);
    if (code < 0) return std::nullopt;
    i += length;
    const unsigned value = static_cast<unsigned>(code);
    const char16_t ch =
        (value >> 8) == kSingleByteEscape ? Cp932CharOf(value & 0xFF) : Cp932CharOf(value);
    if (ch == kLineBreakMark) {
      text += kCRLF;
    } else {
      text.push_back(ch);
    }
  }
  return text;
}

std::string ScrambleBytes(std::string_view bytes) {
  const size_t last = bytes.size() / 4 * 4;
  std::string out(last + 1, '\0');
  for (size_t k = 0; k <= last; ++k) {
    const auto stored = static_cast<unsigned char>(last - k < bytes.size() ? bytes[last - k] : 0);
    out[k] = static_cast<char>(k % 2 == 0 ? 255 - stored : stored);
  }
  return out;
}

EncodedScript EncodeWgx(ustring_view text) {
  EncodedScript encoded;
  const auto reserved = [](char16_t ch) {
    if (ch == 0 || ch == kWgxLineSeparator) return true;
    for (const WgxWord& word : kWgxWords) {
      if (ch == word.code) return true;
    }
    return false;
  };
  const ustring storable = StorableText(text, encoded.replaced, reserved);
  ustring layer;
  size_t start = 0;
  for (;;) {
    const size_t end = storable.find(kCRLF, start);
    ustring line = storable.substr(start, end == ustring::npos ? ustring::npos : end - start);
    for (const WgxWord& word : kWgxWords) line = ReplaceAll(line, word.word, ustring(1, word.code));
    layer.append(line.rbegin(), line.rend());
    if (end == ustring::npos) break;
    layer.push_back(kWgxLineSeparator);
    start = end + kCRLF.size();
  }
  std::string bytes = EncodeCp932(layer);
  // Zero bytes up to one more than a multiple of 4, so every stored byte takes part.
  bytes.append((4 - (bytes.size() + 3) % 4) % 4, '\0');
  encoded.bytes = ScrambleBytes(bytes);
  return encoded;
}

std::optional<ustring> DecodeWgx(std::string_view stored) {
  // The writer always stores one more than a multiple of 4 bytes; any other length is a
  // truncated or foreign file, whose first or last bytes would decode to garbage.
  if (stored.size() % 4 != 1) return std::nullopt;
  std::string layer = ScrambleBytes(stored);
  std::erase(layer, '\0');
  const ustring decoded = DecodeCp932(layer);
  ustring text;
  size_t start = 0;
  for (;;) {
    const size_t end = decoded.find(kWgxLineSeparator, start);
    const ustring_view part =
        ustring_view(decoded).substr(start, end == ustring::npos ? ustring::npos : end - start);
    ustring line(part.rbegin(), part.rend());
    for (const WgxWord& word : kWgxWords) line = ReplaceAll(line, ustring(1, word.code), word.word);
    text += line;
    if (end == ustring::npos) break;
    text += kCRLF;
    start = end + 1;
  }
  return text;
}

std::optional<std::string> AttachmentName(ustring_view fileName) {
  const ustring name = BareName(fileName);
  // A comma would end the name early in the header.
  if (IsUnsafeName(name) || name.find(u',') != ustring::npos) return std::nullopt;
  size_t replaced = 0;
  StorableText(name, replaced, [](char16_t) { return false; });
  if (replaced != 0) return std::nullopt;
  return EncodeCp932(name);
}

std::string AttachmentHeader(std::string_view storedName, uint64_t size) {
  return std::string(kFileMarker) + std::string(storedName) + "," + std::to_string(size) +
         std::string(kHeaderEnd);
}

}  // namespace wagora
