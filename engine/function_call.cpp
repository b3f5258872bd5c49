// The function table: registration in the language's order, and the calling convention.
#include "engine/function_call.h"

#include <memory>

#include "base/resources.h"
#include "engine/errors.h"
#include "engine/wgt.h"
#include "prepare/binding.h"
#include "values/number.h"

namespace wagora {

namespace {

constexpr int kAnswerWords = 205;

// The arguments of a call as the entry's handler reads them. Handlers have always read arguments
// bound to particles through their comma-joined text: a bound argument holding a top-level comma
// of its own reads as two pieces, and an empty first argument joins the second. So the pieces
// are those of the joined text, cut here once for the call site.
KeptArguments BindArguments(const xxCmdData& entry, ustring_view arguments) {
  if (entry.Joshi.empty()) return KeptArguments::Make(arguments);
  ustring text(arguments);
  const std::vector<ustring> pieces = BindCallArguments(text, entry);
  text.clear();
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) text += u',';
    text += pieces[i];
  }
  return KeptArguments::Make(ustring_view(text));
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
  // The arguments hold what the site kept: the handler may drop the site's owner.
  KeptArguments bound = site ? site->arguments : nullptr;
  if (!bound) {
    bound = BindArguments(*entry, arguments);
    if (site) site->arguments = bound;
  }
  CallArguments args(std::move(bound));
  ustring result;
  try {
    entry->Function(result, args);
  } catch (const NumericOverflow&) {
    ShowCatalogueError(ErrorId::TooManyDigits, kIconWarning);
  } catch (...) {
    // Any other failure inside a function leaves what it had written.
  }
  return result;
}

}  // namespace wagora
