// Statement records, program units and the run context: what preparation produces and runs use.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "base/text.h"
#include "values/cmd_data.h"
#include "values/local_ref.h"
#include "values/variable_site.h"

namespace wagora {

class Wgt;
struct RunContext;
struct StatementRecord;

// Frames found particles in `Marked`; never part of script text (preparation removes it).
inline constexpr char16_t kParticleMark = u'\x03';

// Statement kinds.
enum StatementKind : int32_t {
  kKindCommand = 0,
  kKindAssignVariable = 1,
  kKindAssignSetting = 2,
  kKindAssignProperty = 3,
  kKindIf = 4,
  kKindChain = 5,
  kKindProcedureHeader = 6,
  kKindProcedureEnd = 7,
  kKindLabel = 8,
  kKindProcedureCall = 9,       // the whole text names a user procedure
  kKindProcedureCallArgs = 10,  // the verb names a user procedure
};

// What binding a particle list to a record's marked text gave, kept so that a statement that runs
// again with the same text and particles does not search it again.
struct BindingMemo;
// How a もし statement and an assignment's value read; both depend on the record's text alone.
struct IfStatementPlan;
struct EvaluationPlan;
class ArgumentPieces;

struct StatementRecord {
  int32_t Kind = kKindCommand;
  CommandHandler Handler = nullptr;  // cached once resolved
  ustring Text;                      // the statement as prepared
  ustring Marked;                    // Text with bound particles framed by kParticleMark
  std::vector<ustring> Args;         // argument texts of the last particle list bound
  ustring Verb;
  ustring Object;
  ustring Target;
  ustring Extra;
  LocalRef<BindingMemo> Memo;  // derived from the fields above; never changes what runs
  // The memo whose result Marked, Args and the fields bound hold now; whatever else changes
  // Marked or Args sets it back to null.
  const BindingMemo* BoundState = nullptr;
  LocalRef<const IfStatementPlan> IfPlan;    // もし: made at the first run
  LocalRef<const EvaluationPlan> ValuePlan;  // assignments: the plan of Object
  VariableSite TargetSite;                   // assignments: what Verb found
  mutable int8_t LoopEnd = -1;               // whether Text ends a block loop; -1 not looked at yet
  // Assignments: the index of Verb; case labels: the label. Cut once, with the plans of the
  // pieces, at the first run.
  LocalRef<const ArgumentPieces> KeptPieces;
};

struct ProgramUnit {
  std::vector<StatementRecord> Statements;
  int32_t Reserved = 0;
  ustring SourceName;               // file shown in error locations; empty for the main script
  std::vector<int32_t> BlockDepth;  // enclosing もし … なら blocks per statement
  std::vector<bool> InBlock;
  bool BlockEndMissing = false;  // the analysis met a block without its もし終わり and said so
};

struct RunContext {
  Wgt* Engine = nullptr;
  // Units never move once added (a deque keeps references to them valid as it grows).
  std::deque<ProgramUnit> Units;
};

}  // namespace wagora
