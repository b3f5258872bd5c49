// Source preparation: lines to statement records, classification, blocks and procedures.
#pragma once

#include <vector>

#include "prepare/records.h"
#include "values/cmd_data.h"

namespace wagora {

// Cuts a script text into one record per source line (CR LF separates lines).
std::vector<StatementRecord> Prepare(ustring_view program);

// Removes comments, joins continued lines and checks brackets, in place.
void JoinLines(std::vector<ustring>& lines);

// The setting table that classification reads: an assignment to one of its names is a setting.
// The engine hands over its table before it prepares anything.
void SetSettingTable(const CommandTableType* table);

// Gives one prepared statement its kind and fills its record.
StatementRecord Classify(ustring_view text);

// Finds the もし … なら blocks of a unit and fills BlockDepth and InBlock.
void AnalyseBlocks(ProgramUnit& unit);

// Enters every procedure header of a unit into the procedure table.
void RegisterProcedures(const ProgramUnit& unit, int unitNumber, CommandTableType& procedures);

}  // namespace wagora
