// How deep a run may nest: statements inside blocks, procedure calls and expressions all recurse
// on the native stack, and each has to stop with a message before the stack runs out.
#pragma once

#include <cstdint>

namespace wagora {

// The nesting of statements, calls and expressions stays above this address. The stack below it
// is kept for the error path and for the libraries that a statement calls. 0 until measured.
extern uintptr_t stackFloor;

// Whether the calling code runs below the floor; one compare, cheap enough for every statement.
[[gnu::always_inline]] inline bool StackExhausted() {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < stackFloor;
}

// Sets the floor from the stack of the calling thread, the one that runs scripts.
void MeasureStack();

// Reports that the nesting of blocks, calls and expressions has used up the stack, and stops the
// run; later reports of the same stop show nothing.
[[gnu::cold, gnu::noinline]] void ReportStackExhausted();

// Reports that an expression nests more than `limit` levels (brackets, calls of functions inside
// arguments), and stops the run.
[[gnu::cold, gnu::noinline]] void ReportExpressionTooDeep(int limit);

}  // namespace wagora
