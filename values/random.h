// The process's random numbers: one generator, seeded from the clock at the start of every run.
#pragma once

#include <cstdint>

namespace wagora {

// Seeds the generator from the clock; the run reset calls it so that every run draws anew.
void SeedRandomFromClock();

// Seeds the generator with a value of the script's choosing, so that a sequence can be repeated.
void SeedRandom(uint64_t seed);

// The next number of the sequence, in [0, 1), with the 24 bits a single-precision number holds.
float NextRandom();

}  // namespace wagora
