// Packaged programs: the appended-data reader with attachment extraction, and the script and
// attachment encoders the packaging tool writes with.
#include "host/packaging.h"

#include <algorithm>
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
#include "platform/elf_image.h"
#include "platform/os.h"

namespace wagora {

namespace {

namespace fs = std::filesystem;

// Stands for a CR LF inside the encoded script of a packaged program.
constexpr char16_t kLineBreakMark = 4;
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

std::optional<ustring> ReadPackagedScript(const std::string& exePath) {
  ExtractingTitle title;
  const auto malformed = [&exePath]() -> std::optional<ustring> {
    Engine().Ui().MessageBox(ustring(kMalformedPackage) + FromUtf8(exePath), Engine().Title(),
                             platform::kButtonsOk | kIconError);
    return std::nullopt;
  };
  const uint64_t imageEnd = platform::ImageEnd(exePath);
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
