// How deep a run may nest: statements inside blocks, procedure calls and expressions all recurse
// on the native stack, and each has to stop with a message before the stack runs out.
#pragma once

#include <cstdint>

namespace wagora {

// The nesting of statements, calls and expressions stays above this address. The stack below it
// is kept for the error path and for the libraries that a statement calls. 0 until measured.
extern uintptr_t stackFloor;

// Whether the calling code runs below the floor; one compare, cheap enough for every statement.
// The stack pointer is read as it is: asking for the frame's address would make the compiler set
// up a frame pointer in every function that checks.
[[gnu::always_inline]] inline bool StackExhausted() {
  uintptr_t here;
#if defined(__x86_64__)
  asm("mov %%rsp, %0" : "=r"(here));
#elif defined(__aarch64__)
  asm("mov %0, sp" : "=r"(here));
#else
  here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
  return here < stackFloor;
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
