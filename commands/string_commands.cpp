// String commands.
#include "commands/string_commands.h"

namespace wagora {

namespace {

const HandlerRow kRows[] = {
    {u"", nullptr},  // placeholder until the family's commands are written
};

}  // namespace

const std::span<const HandlerRow> kStringCommandTable(kRows, 0);

}  // namespace wagora
