// The function table: registration in the language's order, and the calling convention.
#include "engine/function_call.h"

#include <memory>
#include <unordered_map>

#include "base/resources.h"
#include "engine/errors.h"
#include "engine/wgt.h"
#include "prepare/binding.h"
#include "values/number.h"

namespace wagora {

namespace {
constexpr int kAnswerWords = 205;
}  // namespace

// Arguments bound to a function's particles depend only on the argument text: bound once per
// text and joined with commas as the handler reads them.
struct FunctionCallMemo {
  std::unordered_map<ustring, LocalRef<const ustring>, TextHashExact, SameTextEqual> bound;
};

namespace {

LocalRef<const ustring> BoundArguments(const xxCmdData& entry, ustring_view arguments) {
  if (!entry.CallMemo) entry.CallMemo = std::make_shared<FunctionCallMemo>();
  auto& bound = entry.CallMemo->bound;
  if (const auto it = bound.find(arguments); it != bound.end()) return it->second;
  ustring text(arguments);
  const std::vector<ustring> pieces = BindCallArguments(text, entry);
  text.clear();
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) text += u',';
    text += pieces[i];
  }
  if (bound.size() >= 10000) bound.clear();
  auto shared = LocalRef<const ustring>::Make(std::move(text));
  bound.emplace(ustring(arguments), shared);
  return shared;
}

}  // namespace

ustring CallFunction(ustring_view name, ustring_view arguments, bool& notFound,
                     FunctionSite* site) {
  notFound = false;
  const CommandTableType& table = Engine().FunctionTable;
  if (site && site->entry.version != table.Version()) site->arguments = nullptr;
  const xxCmdData* entry = site ? table.Find(name, site->entry) : table.Find(name);
  if (!entry) {
    ustring answer = LookupResourceTable(kAnswerWords, name);
    if (answer.empty()) notFound = true;
    return answer;
  }
  // Held here: the handler may call this same function and empty the memo, or the site's owner.
  LocalRef<const ustring> bound = site ? site->arguments : nullptr;
  if (!bound) {
    bound = entry->Joshi.empty() ? LocalRef<const ustring>::Make(arguments)
                                 : BoundArguments(*entry, arguments);
    if (site) site->arguments = bound;
  }
  const ustring& text = *bound;
  ustring result;
  try {
    entry->Function(result, text);
  } catch (const NumericOverflow&) {
    ShowCatalogueError(ErrorId::TooManyDigits, kIconWarning);
  } catch (...) {
    // Any other failure inside a function leaves what it had written.
  }
  return result;
}

}  // namespace wagora
