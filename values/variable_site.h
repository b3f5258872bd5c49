// Remembering what a name found: a place in a program that looks up the same variable name again
// and again keeps the answer until anything could make the name find another variable.
#pragma once

#include <cstdint>

namespace wagora {

class Variable;

// Moves on whenever a name could come to find another variable than before: a variable is
// added, a table is emptied or goes away, or the locals in view are replaced.
extern uint64_t variableGeneration;
inline void VariablesChanged() {
  ++variableGeneration;
}

// What a name found (possibly nothing), valid while the generation stays the same.
struct VariableSite {
  Variable* variable = nullptr;
  uint64_t generation = 0;
};

}  // namespace wagora
