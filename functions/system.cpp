// System functions.
#include "functions/families.h"

namespace wagora {

namespace {

const FunctionRow kRows[] = {
    {u"", nullptr},  // placeholder until the family's functions are written
};

}  // namespace

const std::span<const FunctionRow> kSystemFunctionTable(kRows, 0);

}  // namespace wagora
