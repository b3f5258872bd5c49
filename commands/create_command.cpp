// 作れ: the file forms first (a folder, a shortcut, nothing for a self-extracting archive), then
// every other form is an object for the object layer to make.
#include "commands/create_command.h"

#include "commands/files.h"
#include "engine/api.h"

namespace wagora {

namespace {

ObjectCreator objectCreator = nullptr;

void CreateCommand(StatementRecord& record, RunContext&) {
  if (CreateFileForms(record)) return;
  std::vector<ustring> slots = {u"として"};
  BindExtraParticles(record, slots);
  if (objectCreator) {
    objectCreator(record.Object, slots[0], true);
    return;
  }
  // Until the object layer installs its creator, no window, control or menu can be made.
  ShowCatalogueError(ErrorId::CannotCreateObject, kIconError, record.Object);
}

const HandlerRow kRows[] = {
    {u"作れ", CreateCommand},
};

}  // namespace

void SetObjectCreator(ObjectCreator creator) {
  objectCreator = creator;
}

const std::span<const HandlerRow> kCreateCommandTable(kRows);

}  // namespace wagora
