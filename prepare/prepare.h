// Source preparation: lines to statement records, classification, blocks and procedures.
#pragma once

#include <vector>

#include "engine/cmd_data.h"
#include "prepare/records.h"

namespace wagora {

// Cuts a script text into one record per source line (CR LF separates lines).
std::vector<StatementRecord> Prepare(ustring_view program);

// Removes comments, joins continued lines and checks brackets, in place.
void JoinLines(std::vector<ustring>& lines);

// Gives one prepared statement its kind and fills its record.
StatementRecord Classify(ustring_view text);

// Finds the もし … なら blocks of a unit and fills BlockDepth and InBlock.
void AnalyseBlocks(ProgramUnit& unit);

// Enters every procedure header of a unit into the procedure table.
void RegisterProcedures(const ProgramUnit& unit, int unitNumber, CommandTableType& procedures);

}  // namespace wagora
