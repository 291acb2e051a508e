// The program's one pseudo-random generator: two lagged tables of 17 words, fixed bit for bit so
// that a listed number can be rebuilt from its seed.
#pragma once

#include <cstdint>

namespace gen {

struct SeededGenerator {
  bool seeded = false;
  int32_t p = 0;  // first lag position, 0..16
  int32_t q = 0;  // second lag position, always (p + 10) mod 17
  uint32_t lagA[17] = {};
  uint32_t lagB[17] = {};
};

// Replaces the state completely; only the low 32 bits of seed are used.
void RngSeed(SeededGenerator& g, uint64_t seed);
// One step: an integer in 0..max (0 for max = 2^64 - 1).
uint64_t RngDraw(SeededGenerator& g, uint64_t max);
// One step: an integer in min..max, or max itself when max < min.
uint64_t RngDrawRange(SeededGenerator& g, uint64_t max, uint64_t min);

// The same on the program-wide generator (generation_state.h).
void RngSeed(uint64_t seed);
uint64_t RngDraw(uint64_t max);
uint64_t RngDrawRange(uint64_t max, uint64_t min);

}  // namespace gen
