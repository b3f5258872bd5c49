// The settings forms of 削除, until the settings stores can remove entries: each target is
// reported as one that could not be found.
#include "commands/settings_targets.h"

#include "engine/errors.h"
#include "values/evaluate.h"

namespace wagora {

void DeleteRegistryTarget(StatementRecord&, ustring_view path) {
  ShowNumberedError(30, kIconWarning, EvaluateCopy(path));
}

void DeleteSettingsFileTarget(StatementRecord&, ustring_view) {
  ShowNumberedError(39, kIconError);
}

void DeleteAssociationTarget(StatementRecord&) {
  // Removing an association reports no failure: nothing happens.
  ConfirmProtected(kProtectSystem);
}

}  // namespace wagora
