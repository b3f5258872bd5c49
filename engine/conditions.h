// Conditions: the もし statement, its blocks, and the evaluation of condition texts.
#pragma once

#include <span>

#include "engine/cmd_data.h"
#include "prepare/records.h"

namespace wagora {

class Wgt;

// Comparison modes of a condition.
enum ConditionMode {
  kEqual = 0,
  kNotEqual = 1,
  kGreater = 2,
  kLess = 3,
  kGreaterOrEqual = 4,
  kLessOrEqual = 5,
  kRange = 6,
  kEitherOf = 7,
  kExists = 10,
  kUpperCase = 11,
  kLowerCase = 12,
  kHiragana = 13,
  kKatakana = 14,
  kHalfWidth = 15,
  kFullWidth = 16,
  kNumber = 17,
  kNotNumber = 18,
  kPattern = 19,
  kObjectExists = 20,
  kFile = 101,
  kFolder = 102,
};

// Runs a もし statement whose text after もし and its separator is `object`.
void ExecuteIf(Wgt& engine, const ustring& object);
// The same for a record's もし statement, whose plan the record keeps.
void ExecuteIf(Wgt& engine, StatementRecord& record);

bool EvaluateCompoundCondition(ustring_view text, int mode, bool anyOf);
bool EvaluateCondition(int mode, ustring_view text);

// Whether an object of that name exists; window objects plug in here.
using ObjectExistsQuery = bool (*)(ustring_view name);
void SetObjectExistsQuery(ObjectExistsQuery query);

// The 分岐 command.
extern const std::span<const HandlerRow> kBranchCommandTable;

}  // namespace wagora
