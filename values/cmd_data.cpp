// Registration of table rows under each of their aliases.
#include "values/cmd_data.h"

#include <type_traits>

#include "values/brackets.h"

namespace wagora {

// Parts are kept exactly as written, with no trimming, so "a,,b" gives "a", "", "b" and a trailing
// comma gives a last empty part.
std::vector<ustring> SplitList(ustring_view text) {
  std::vector<ustring> parts;
  if (text.empty()) return parts;
  size_t begin = 0;
  while (true) {
    const size_t comma = text.find(u',', begin);
    parts.emplace_back(
        text.substr(begin, comma == ustring_view::npos ? ustring_view::npos : comma - begin));
    if (comma == ustring_view::npos) break;
    begin = comma + 1;
  }
  return parts;
}

namespace {
// With flags 0 and particles "を,に", the count stored is 1, the number of commas. Each alias gets
// its own entry with its own split copy of the particles.
template <typename Handler>
void Register(CommandTableType& table, Handler handler, ustring_view names, int16_t flags,
              ustring_view particles) {
  if (!particles.empty() && flags == 0) {
    flags = static_cast<int16_t>(CountOccurrences(particles, u","));
  }
  for (const ustring& alias : SplitList(names)) {
    xxCmdData entry;
    entry.Name = alias;
    entry.Flags = flags;
    entry.Joshi = SplitList(particles);
    // The handler type picks which field is set; the other stays null, so an entry holds exactly
    // one handler.
    if constexpr (std::is_same_v<Handler, FunctionHandler>) {
      entry.Function = handler;
    } else {
      entry.FuncPnt = handler;
    }
    table.Add(alias, std::move(entry));
  }
}
}  // namespace

void RegisterEntries(CommandTableType& table, CommandHandler handler, ustring_view names,
                     int16_t flags, ustring_view particles) {
  Register(table, handler, names, flags, particles);
}

void RegisterEntries(CommandTableType& table, FunctionHandler handler, ustring_view names,
                     int16_t flags, ustring_view particles) {
  Register(table, handler, names, flags, particles);
}

}  // namespace wagora
