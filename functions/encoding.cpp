// Encoding functions: 変換, 符号化, 簡易符号化, ＵＲＬ形式, 復元, バイナリ配列.
#include "encoding/base64_url.h"
#include "encoding/cp932.h"
#include "encoding/japanese.h"
#include "engine/api.h"
#include "functions/families.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

// Encoded bytes held in a text: two bytes to a unit, the first in the low half.
ustring PackBytes(std::string_view bytes) {
  ustring out;
  out.reserve((bytes.size() + 1) / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const unsigned low = static_cast<unsigned char>(bytes[i]);
    const unsigned high = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    out.push_back(static_cast<char16_t>(low | (high << 8)));
  }
  return out;
}

// The bytes of a packed text. An odd count of bytes leaves a zero high half in the last unit,
// which is not part of the data.
std::string UnpackBytes(ustring_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  return bytes;
}

ustring EncodingWord(ustring_view word) {
  return platform::ToFullWidth(platform::ToUpperCase(word));
}

// One byte per cell of a byte list; nothing when a cell is not a number; the overflow warning
// for a cell outside a byte.
std::optional<std::string> CellBytes(ustring_view text) {
  std::string bytes;
  for (const ustring& cell : SplitCells(text)) {
    const auto number = ParseNumber(cell);
    if (!number) return std::nullopt;
    const auto value = ToInt16(*number);
    if (!value || *value < 0 || *value > 255) throw NumericOverflow{};
    bytes.push_back(static_cast<char>(*value));
  }
  return bytes;
}

void ConvertFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  const ustring text = args.Text(0);
  const ustring from = args.Text(1);
  const ustring to = args.Text(2);
  ustring decoded;
  if (from == u"EUC") {
    decoded = DecodeEuc(UnpackBytes(text));
  } else if (from == u"JIS") {
    decoded = DecodeJis(EncodeCp932(text));
  } else if (from == u"UTF8") {
    decoded = DecodeUtf8(UnpackBytes(text));
  } else {
    decoded = text;
  }
  if (to == u"EUC") {
    result = PackBytes(EncodeEuc(decoded));
  } else if (to == u"JIS") {
    const std::string bytes = EncodeJis(decoded);
    result.assign(bytes.begin(), bytes.end());
  } else if (to == u"UTF8") {
    result = PackBytes(EncodeUtf8(decoded));
  } else {
    result = std::move(decoded);
  }
}

void EncodeFileFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(1);
  const ustring path = args.Text(0);
  std::string bytes;
  if (platform::ReadRegularFile(platform::NativePath(path), bytes) != 0) {
    ShowCatalogueError(ErrorId::FileNotFound, kIconError, path);
    return;
  }
  result = EncodeBase64(bytes);
}

void SimpleCipherFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const ustring text = args.Text(0);
  const int key = args.Int16(1).value_or(0);
  result.reserve(text.size());
  for (char16_t c : text) {
    const int code = static_cast<int16_t>(Cp932CodeOf(c));
    // Codes outside 16 bits wrap; a code that names no character gives what the code page does.
    result.push_back(Cp932CharOf(static_cast<uint16_t>(key - code + 150)));
  }
}

void UrlFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const ustring text = args.Text(0);
  const ustring word = EncodingWord(args.Text(1));
  std::string bytes;
  if (word == u"ＥＵＣ") {
    bytes = EncodeEuc(text);
  } else if (word == u"ＪＩＳ") {
    bytes = EncodeJis(text);
  } else if (word == u"バイナリ") {
    const auto cells = CellBytes(text);
    if (!cells) return;
    bytes = *cells;
  } else {
    bytes = EncodeCp932(text);
  }
  result = UrlEncode(bytes);
}

void RestoreFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const ustring text = args.Text(0);
  const ustring word = EncodingWord(args.Text(1));
  std::string bytes;
  if (word == u"バイナリ") {
    const auto cells = CellBytes(text);
    if (!cells) return;
    bytes = *cells;
  } else if (word == u"ＢＡＳＥ６４") {
    bytes = DecodeBase64(text, [] { PendingEventPass(PassKind::kBusy); });
  }
  result = DecodeCp932(bytes);
}

void ByteListFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(1);
  result = BytesToByteList(EncodeCp932(args.Text(0)));
}

const FunctionRow kRows[] = {
    {u"変換", ConvertFunction},
    {u"符号化", EncodeFileFunction},
    {u"簡易符号化", SimpleCipherFunction},
    {u"ＵＲＬ形式", UrlFunction},
    {u"復元", RestoreFunction},
    {u"バイナリ配列", ByteListFunction},
};

}  // namespace

const std::span<const FunctionRow> kEncodingFunctionTable(kRows);

}  // namespace wagora
