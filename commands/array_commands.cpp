// Array commands.
#include "commands/array_commands.h"

namespace wagora {

namespace {

const HandlerRow kRows[] = {
    {u"", nullptr},  // placeholder until the family's commands are written
};

}  // namespace

const std::span<const HandlerRow> kArrayCommandTable(kRows, 0);

}  // namespace wagora
