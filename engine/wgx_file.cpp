// Packaged script files (.wgx): the text layer, the byte scramble and the file reader.
#include "engine/wgx_file.h"

#include <array>

#include "encoding/cp932.h"
#include "engine/errors.h"
#include "platform/file_system.h"
#include "platform/os.h"

namespace wagora {

namespace {

// Joins the lines of a .wgx text layer.
constexpr char16_t kWgxLineSeparator = 17;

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

}  // namespace

std::optional<ustring> DecodePackagedScript(ustring_view path) {
  std::string bytes;
  std::optional<ustring> text;
  if (platform::ReadRegularFile(platform::NativePath(path), bytes) == 0) text = DecodeWgx(bytes);
  if (!text) ShowCatalogueError(ErrorId::FileNotFound, kIconError, path);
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

}  // namespace wagora
