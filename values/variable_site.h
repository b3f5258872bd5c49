// Remembering what a name found: a place in a program that looks up the same variable name again
// and again keeps the answer until anything could make the name find another variable.
#pragma once

#include <cstdint>

#include "base/stamp.h"

namespace wagora {

class Variable;

// Moves on whenever a name could come to find another variable than before: a variable is
// added, a table is emptied or goes away, or the locals in view are replaced.
extern Stamp variableGeneration;
// Moves on with it, except when the locals in view are only replaced: while it stays, every table
// holds the same names as before.
extern Stamp namesGeneration;
inline void VariablesChanged() {
  variableGeneration = namesGeneration = NewStamp();
}
inline void LocalsReplaced() {
  variableGeneration = NewStamp();
}

// What a name found (possibly nothing), valid while the generation stays the same.
//
// A procedure's statements run with new locals at every call, which moves the generation on. The
// locals of every call of one procedure are laid out alike, though (its parameters, in order), so
// the site also keeps where among such locals the name was, or that it was not among them and
// what the global table answered: the next call then finds its variable without comparing names.
struct VariableSite {
  Variable* variable = nullptr;
  Stamp generation = kNoStamp;
  Stamp layout = kNoStamp;           // the layout of the locals when last looked up; none known
  int32_t slot = -1;                 // the name's place among those locals; -1 not among them
  Stamp globalVersion = kNoStamp;    // the global table's version when `global` was found
  Variable* global = nullptr;        // what the global table answered
  Stamp namesGeneration = kNoStamp;  // when `global` was last known to be the answer
};

}  // namespace wagora
