// 呼び出せ: calls a routine of a shared library with script variables as its arguments.
#include "engine/external_commands.h"

#include "engine/errors.h"
#include "engine/external_call.h"
#include "engine/wgt.h"
#include "platform/native_call.h"
#include "prepare/binding.h"

namespace wagora {

namespace {

// 「library の routine」で arguments を呼び出せ. After a missing library or routine the run goes on
// with the next statement; LastResult is left as it was.
void CallCommand(StatementRecord& record, RunContext&) {
  if (!ConfirmProtected(kProtectExternal)) return;
  std::vector<ustring> slots = {u"で"};
  BindExtraParticles(record, slots);
  const ustring_view where = slots[0];
  const size_t no = where.find(u'の');
  const ustring library = TrimAllBlanks(where.substr(0, no));
  const ustring routineName =
      no == ustring_view::npos ? ustring() : TrimAllBlanks(where.substr(no + 1));

  const auto loaded = platform::NativeLibrary::Load(library);
  if (!loaded) {
    ShowCatalogueError(ErrorId::LibraryNotFound, kIconWarning, library);
    return;
  }
  const platform::NativeRoutine routine = loaded->Find(ToUtf8(routineName));
  if (!routine) {
    ShowCatalogueError(ErrorId::RoutineNotFound, kIconWarning, routineName);
    return;
  }
  const int32_t result = CallExternal(routine, record.Object);
  Engine().LastResult.Set(IntToText(result));
}

const HandlerRow kRows[] = {
    {u"呼び出せ", CallCommand},
};

}  // namespace

const std::span<const HandlerRow> kExternalCommandTable(kRows);

}  // namespace wagora
