// Reporting errors through the presenter the engine installs.
#include "base/error_report.h"

#include "base/resources.h"

namespace wagora {

namespace {
// Number of the resource table that the catalogue's table messages are looked up in.
constexpr int kMessageTable = 106;
// Null until SetErrorPresenter is called; reports made before then return 0.
ErrorPresenter presenter = nullptr;
}  // namespace

void SetErrorPresenter(ErrorPresenter installed) {
  presenter = installed;
}

ustring MessageText(int number) {
  return LookupResourceTable(kMessageTable, IntToText(number));
}

ustring CatalogueText(ErrorId id) {
  const ErrorEntry& entry = CatalogueEntry(id);
  // A runtime-owned text wins. Table messages look up their number and give "" when the table
  // lacks it.
  return entry.ownText.empty() ? MessageText(entry.number) : ustring(entry.ownText);
}

int ShowCatalogueError(ErrorId id, int icon, ustring_view p1, ustring_view word, int line) {
  return ShowErrorWithText(id, CatalogueText(id), icon, p1, word, line);
}

int ShowErrorWithText(ErrorId id, ustring_view text, int icon, ustring_view p1, ustring_view word,
                      int line) {
  if (!presenter) return 0;
  // The shown number always comes from the catalogue entry, even when the text was made by the
  // caller.
  return presenter(CatalogueEntry(id).number, text, icon, p1, word, line);
}

}  // namespace wagora
