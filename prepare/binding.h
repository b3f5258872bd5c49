// Argument binding by particles: particles are framed in the statement and the texts before them
// become their arguments.
#pragma once

#include <vector>

#include "prepare/records.h"
#include "values/cmd_data.h"
#include "values/variables.h"

namespace wagora {

// Binds a particle list to a record; writes Marked, Args, Object, Target and Verb. The parts
// answered stay valid until the record is bound again.
const std::vector<ustring>& BindParticles(StatementRecord& record,
                                          const std::vector<ustring>& particles);
// The same for a particle list that lives as long as the program (a handler's static list): the
// list is known by its address, so a statement that it bound before is not compared again.
const std::vector<ustring>& BindStaticParticles(StatementRecord& record,
                                                const std::vector<ustring>& particles);

// The value of argument k of the particle list just bound (as EvaluateCopy of record.Args[k]);
// the plan of its text is kept with the binding.
ustring EvaluateBoundArgument(StatementRecord& record, size_t k);
// The same value stored into a variable, keeping a calculated number as a number.
void EvaluateBoundArgumentInto(StatementRecord& record, size_t k, Variable& variable);

// Binds further particles: each slot holds a particle and receives its argument (empty when
// absent).
void BindExtraParticles(StatementRecord& record, std::vector<ustring>& slots);

// Like BindExtraParticles, but only finds particles already framed; a slot whose particle was not
// found keeps the particle itself.
void ReadMarkedParticles(const StatementRecord& record, std::vector<ustring>& slots);

// Binds a function-style argument text to an entry's particles, or by position when too few
// particles are found. `text` is rewritten as the binding leaves it.
std::vector<ustring> BindCallArguments(ustring& text, const xxCmdData& entry);

// A particle as binding compares it: "に" counts as "へ".
ustring_view CanonicalParticle(ustring_view particle);

// The fixed word a raw argument names, for handlers that compare an argument to their own words
// (encodings, modes, keywords): an argument written as exactly one 「…」 literal names the word
// inside it, so that 「UTF8」 and UTF8 mean the same; any other text names itself.
ustring_view WrittenWord(ustring_view raw);

}  // namespace wagora
