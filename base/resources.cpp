// Resource tables: loaded on first use from the compiled-in data and kept for the process.
#include "base/resources.h"

#include <cstdlib>
#include <unordered_map>

#include "base/resource_data.h"

namespace wagora {

const ustring& ResourceTableText(int number) {
  static std::unordered_map<int, ustring> loaded;
  static const ustring kNone;
  if (const auto it = loaded.find(number); it != loaded.end()) return it->second;
  for (const EmbeddedResource* r = kEmbeddedResources; r->number != 0; ++r) {
    if (r->number != number) continue;
    ustring text = FromUtf8(std::string_view(r->data, r->size));
    // Data files may end their lines with LF alone; lookups need CR LF.
    text = ReplaceAll(ReplaceAll(text, kCRLF, u"\n"), u"\n", kCRLF);
    return loaded.emplace(number, ustring(kCRLF) + text + ustring(kCRLF)).first->second;
  }
  return kNone;
}

namespace {

// A table's lines by key: for each line, every prefix that ends right before one of its "="
// is a key, and the first line that has it keeps it (the rest of that line is the value).
using ResourceLines = std::unordered_map<ustring, ustring, TextHashExact, SameTextEqual>;

const ResourceLines& LinesOf(int number) {
  static std::unordered_map<int, ResourceLines> tables;
  if (const auto it = tables.find(number); it != tables.end()) return it->second;
  ResourceLines lines;
  const ustring& text = ResourceTableText(number);
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find(kCR, begin);
    if (end == ustring::npos) end = text.size();
    const ustring_view line = ustring_view(text).substr(begin, end - begin);
    for (size_t equals = line.find(u'='); equals != ustring_view::npos;
         equals = line.find(u'=', equals + 1)) {
      lines.emplace(ustring(line.substr(0, equals)), ustring(line.substr(equals + 1)));
    }
    begin = end + 1;
    if (begin < text.size() && text[begin] == kLF) ++begin;
  }
  return tables.emplace(number, std::move(lines)).first->second;
}

}  // namespace

ustring LookupResourceTable(int number, ustring_view key) {
  const ResourceLines& lines = LinesOf(number);
  const auto it = lines.find(key);
  return it == lines.end() ? ustring() : it->second;
}

long LookupResourceNumber(int number, ustring_view key) {
  const ResourceLines& lines = LinesOf(number);
  const auto it = lines.find(key);
  if (it == lines.end()) return -1;
  const std::string value = ToUtf8(it->second);
  return std::strtol(value.c_str(), nullptr, 10);
}

}  // namespace wagora
