// General commands.
#include "commands/general.h"

namespace wagora {

namespace {

const HandlerRow kRows[] = {
    {u"", nullptr},  // placeholder until the family's commands are written
};

}  // namespace

const std::span<const HandlerRow> kGeneralCommandTable(kRows, 0);
const std::span<const HandlerRow> kGeneralSettingTable(kRows, 0);

}  // namespace wagora
