// Structures in native memory: laying a structure dictionary out as bytes and reading it back.
#include "values/structures.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/error_report.h"
#include "encoding/cp932.h"
#include "values/number.h"
#include "values/tables.h"

namespace wagora {

namespace {

// Nested structures are texts inside texts, so their depth is bounded by the text; this bound only
// keeps a pathological text from exhausting the stack.
constexpr int kMaxNesting = 16;

std::vector<ustring> SplitAtCommas(ustring_view text) {
  std::vector<ustring> pieces;
  size_t begin = 0;
  while (true) {
    const size_t comma = text.find(u',', begin);
    pieces.emplace_back(
        text.substr(begin, comma == ustring_view::npos ? ustring_view::npos : comma - begin));
    if (comma == ustring_view::npos) return pieces;
    begin = comma + 1;
  }
}

// A byte count written in a structure's layout: a whole number from 0 to the block limit.
std::optional<size_t> ReadByteCount(ustring_view text) {
  const ustring trimmed = TrimBlanks(text);
  if (trimmed.empty()) return 0;  // a definition without "=" has no size
  const auto number = ParseNumber(trimmed);
  if (!number || !(*number >= 0) || *number > static_cast<double>(kMaxStructureBytes) ||
      *number != std::trunc(*number)) {
    return std::nullopt;
  }
  return static_cast<size_t>(*number);
}

// The smallest declared size a field of this kind can be written into.
size_t MinimumSize(char16_t kind) {
  switch (kind) {
    case u'@':
      return sizeof(void*);
    case u'!':
      return sizeof(float);
    case u'%':
      return sizeof(double);
    default:
      return 0;
  }
}

float ToFloat(double value) {
  // Converting a double outside the float range is undefined; beyond it the field holds infinity.
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (value > kLargest) return std::numeric_limits<float>::infinity();
  if (value < -kLargest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// A single-precision number holds about 7 significant digits; written with more, 1.1 would come
// back as 1.10000002384186.
ustring FloatToText(float value) {
  if (!std::isfinite(value)) return NumberToText(value);
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                     std::chars_format::general, 7);
  double shortened = value;
  std::from_chars(buffer, written.ptr, shortened);
  return NumberToText(shortened);
}

// How many bytes of `bytes` fit into `room` without splitting a double-byte character.
size_t FittingLength(const std::string& bytes, size_t room) {
  size_t end = 0;
  while (end < bytes.size()) {
    const size_t step =
        IsCp932LeadByte(static_cast<unsigned char>(bytes[end])) && end + 1 < bytes.size() ? 2 : 1;
    if (end + step > room) break;
    end += step;
  }
  return end;
}

}  // namespace

// Builds blocks; a friend of StructureBlock so that only a checked layout ever makes one.
class StructureWriter {
 public:
  static std::optional<StructureBlock> Write(ustring_view structure, int depth) {
    const double total = ToNumber(DictionaryGet(structure, u"__Total"));
    if (total == 0) {
      ShowCatalogueError(ErrorId::NotAStructure, kIconInformation);
      return std::nullopt;
    }
    if (depth > kMaxNesting) return Refuse(ErrorId::BadStructureSize, u"@");
    if (!(total > 0) || total > static_cast<double>(kMaxStructureBytes) ||
        total != std::trunc(total)) {
      return Refuse(ErrorId::BadStructureSize, u"__Total");
    }
    const std::vector<ustring> names = SplitAtCommas(DictionaryGet(structure, u"__Keys"));
    const std::vector<ustring> sizes = SplitAtCommas(DictionaryGet(structure, u"__Size"));
    if (names.size() != sizes.size()) return Refuse(ErrorId::BadStructureSize, u"__Size");

    // The whole layout is checked before anything is written.
    StructureBlock block;
    size_t offset = 0;
    for (size_t i = 0; i < names.size(); ++i) {
      const auto size = ReadByteCount(sizes[i]);
      if (!size || *size > static_cast<size_t>(total) - offset) {
        return Refuse(ErrorId::BadStructureSize, names[i].empty() ? u"__Size" : names[i]);
      }
      const char16_t kind = names[i].empty() ? 0 : names[i][0];
      if (!names[i].empty() && *size < MinimumSize(kind)) {
        // An address on this machine takes 8 bytes; a "@" field declared with 4 (as "long")
        // cannot hold it, and writing it there would overwrite the next field.
        if (kind == u'@') return Refuse(ErrorId::AddressFieldTooSmall, names[i]);
        const ustring text = ReplaceAll(CatalogueText(ErrorId::StructureFieldTooSmall), u"%2",
                                        IntToText(MinimumSize(kind)));
        ShowErrorWithText(ErrorId::StructureFieldTooSmall, text, kIconWarning, names[i]);
        return std::nullopt;
      }
      if (!names[i].empty()) block.fields_.push_back({names[i], offset, *size, nullptr});
      offset += *size;
    }
    if (offset != static_cast<size_t>(total)) return Refuse(ErrorId::BadStructureSize, u"__Total");

    block.bytes_.assign(offset, 0);
    for (StructureBlock::Field& field : block.fields_) {
      if (!WriteField(block, field, DictionaryGet(structure, field.name), depth)) {
        return std::nullopt;
      }
    }
    return block;
  }

 private:
  static std::nullopt_t Refuse(ErrorId message, ustring_view subject) {
    ShowCatalogueError(message, kIconWarning, subject);
    return std::nullopt;
  }

  static bool WriteField(StructureBlock& block, StructureBlock::Field& field, ustring_view value,
                         int depth) {
    uint8_t* at = block.bytes_.data() + field.offset;
    switch (field.name[0]) {
      case u'@': {
        auto nested = Write(value, depth + 1);
        if (!nested) return false;
        block.nested_.push_back(std::make_unique<StructureBlock>(std::move(*nested)));
        field.nested = block.nested_.back().get();
        const auto address = reinterpret_cast<uintptr_t>(field.nested->Data());
        std::memcpy(at, &address, sizeof(address));
        return true;
      }
      case u'$': {
        // Zero-filled already; the text keeps at least one byte for its terminating zero.
        if (field.size == 0) return true;
        const std::string text = EncodeCp932(value);
        std::memcpy(at, text.data(), FittingLength(text, field.size - 1));
        return true;
      }
      case u'#':
        return true;  // an output buffer: zero-filled, the value is not copied
      case u'!': {
        const float number = ToFloat(ToNumber(value));
        std::memcpy(at, &number, sizeof(number));
        return true;
      }
      case u'%': {
        const double number = ToNumber(value);
        std::memcpy(at, &number, sizeof(number));
        return true;
      }
      default: {
        const auto number = ToInt32(ToNumber(value));
        if (!number) {
          ShowCatalogueError(ErrorId::NumberOutOfRange, kIconWarning, {}, field.name);
          return false;
        }
        // Little-endian: the low bytes first; bytes past the fourth stay zero.
        const auto bits = static_cast<uint32_t>(*number);
        for (size_t i = 0; i < field.size && i < 4; ++i) at[i] = (bits >> (8 * i)) & 0xFF;
        return true;
      }
    }
  }
};

std::optional<StructureBlock> StructureToMemory(ustring_view structure) {
  return StructureWriter::Write(structure, 0);
}

void MemoryToStructure(ustring& structure, const StructureBlock& block) {
  for (const StructureBlock::Field& field : block.Fields()) {
    const uint8_t* at = block.Data() + field.offset;
    ustring value;
    switch (field.name[0]) {
      case u'@':
        // Read from the block this runtime made, whatever the routine left in the field: an
        // address it wrote there would point at memory of unknown size.
        value = DictionaryGet(structure, field.name);
        MemoryToStructure(value, *field.nested);
        break;
      case u'$': {
        value = DecodeCp932(std::string_view(reinterpret_cast<const char*>(at), field.size));
        for (char16_t& c : value) {
          if (c == 0) c = u' ';
        }
        value.erase(value.find_last_not_of(u' ') + 1);
        break;
      }
      case u'#':
        value = BytesToByteList(std::string_view(reinterpret_cast<const char*>(at), field.size));
        break;
      case u'!': {
        float number;
        std::memcpy(&number, at, sizeof(number));
        value = FloatToText(number);
        break;
      }
      case u'%': {
        double number;
        std::memcpy(&number, at, sizeof(number));
        value = NumberToText(number);
        break;
      }
      default: {
        // Narrow fields read zero-extended (a 2-byte field gives 0 to 65535); four bytes read as
        // the signed 32-bit integer that was written, so -1 comes back as -1.
        uint32_t bits = 0;
        for (size_t i = 0; i < field.size && i < 4; ++i) bits |= uint32_t{at[i]} << (8 * i);
        value = field.size >= 4 ? IntToText(static_cast<int32_t>(bits)) : IntToText(bits);
        break;
      }
    }
    structure = DictionaryPut(structure, field.name, value);
  }
}

}  // namespace wagora
