// The random generator: SplitMix64, small, fast and good enough for games and shuffles.
#include "values/random.h"

#include <chrono>

namespace wagora {

namespace {

uint64_t state = 0;
bool seeded = false;

uint64_t Next64() {
  state += 0x9E3779B97F4A7C15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void SeedRandomFromClock() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  SeedRandom(static_cast<uint64_t>(now));
}

void SeedRandom(uint64_t seed) {
  state = seed;
  seeded = true;
}

float NextRandom() {
  // A generator used before any run (a unit test, a host calling functions directly) seeds itself.
  if (!seeded) SeedRandomFromClock();
  // 24 bits divided by 2^24 are exact in single precision and never reach 1.
  return static_cast<float>(Next64() >> 40) / 16777216.0f;
}

}  // namespace wagora
