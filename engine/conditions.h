// Conditions: the もし statement, its blocks, and the evaluation of condition texts.
#pragma once

#include <span>

#include "engine/api.h"
#include "prepare/records.h"
#include "values/cmd_data.h"

namespace wagora {

class Wgt;

// Runs a もし statement whose text after もし and its separator is `object`.
void ExecuteIf(Wgt& engine, const ustring& object);
// The same for a record's もし statement, whose plan the record keeps.
void ExecuteIf(Wgt& engine, StatementRecord& record);

// Whether an object of that name exists; window objects plug in here.
using ObjectExistsQuery = bool (*)(ustring_view name);
void SetObjectExistsQuery(ObjectExistsQuery query);

// The 分岐 command.
extern const std::span<const HandlerRow> kBranchCommandTable;

}  // namespace wagora
