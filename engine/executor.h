// The statement executor: runs one record, a statement chain, or a script's top level.
#pragma once

#include <vector>

#include "prepare/records.h"

namespace wagora {

class Wgt;

void Execute(Wgt& engine, StatementRecord& record);
void RunTopLevel(Wgt& engine, std::vector<StatementRecord>& statements);

}  // namespace wagora
