// Resource tables: loaded on first use from the compiled-in data and kept for the process.
#include "values/resources.h"

#include <cstdlib>
#include <unordered_map>

#include "resources/resource_data.h"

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

ustring LookupResourceTable(int number, ustring_view key) {
  const ustring& table = ResourceTableText(number);
  const ustring needle = ustring(kCRLF) + ustring(key) + u"=";
  const size_t hit = table.find(needle);
  if (hit == ustring::npos) return {};
  const size_t begin = hit + needle.size();
  const size_t end = table.find(kCR, begin);
  return table.substr(begin, end == ustring::npos ? ustring::npos : end - begin);
}

long LookupResourceNumber(int number, ustring_view key) {
  const ustring& table = ResourceTableText(number);
  const ustring needle = ustring(kCRLF) + ustring(key) + u"=";
  if (table.find(needle) == ustring::npos) return -1;
  const std::string value = ToUtf8(LookupResourceTable(number, key));
  return std::strtol(value.c_str(), nullptr, 10);
}

}  // namespace wagora
