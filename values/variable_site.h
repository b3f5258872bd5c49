// Remembering what a name found: a place in a program that looks up the same variable name again
// and again keeps the answer until anything could make the name find another variable.
#pragma once

#include <cstdint>

namespace wagora {

class Variable;

// Moves on whenever a name could come to find another variable than before: a variable is
// added, a table is emptied or goes away, or the locals in view are replaced.
extern uint64_t variableGeneration;
// Moves on with it, except when the locals in view are only replaced: while it stays, every table
// holds the same names as before.
extern uint64_t namesGeneration;
inline void VariablesChanged() {
  ++variableGeneration;
  ++namesGeneration;
}
inline void LocalsReplaced() {
  ++variableGeneration;
}

// What a name found (possibly nothing), valid while the generation stays the same.
//
// A procedure's statements run with new locals at every call, which moves the generation on. The
// locals of every call of one procedure are laid out alike, though (its parameters, in order), so
// the site also keeps where among such locals the name was, or that it was not among them and
// what the global table answered: the next call then finds its variable without comparing names.
struct VariableSite {
  Variable* variable = nullptr;
  uint64_t generation = 0;
  uint64_t layout = 0;         // the layout of the locals when last looked up; 0 none known
  int32_t slot = -1;           // the name's place among those locals; -1 not among them
  uint64_t globalVersion = 0;  // the global table's version when `global` was found
  Variable* global = nullptr;  // what the global table answered
  uint64_t namesGeneration = 0;  // when `global` was last known to be the answer
};

}  // namespace wagora
