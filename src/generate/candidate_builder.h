// Builds one candidate of N digits from the generator: an allowed first digit, inner digits in
// random blocks of nine, an allowed final digit.
#pragma once

#include <cstdint>

#include "engine/digit_string.h"
#include "generate/generation_parameters.h"
#include "generate/seeded_generator.h"

namespace gen {

// out becomes exactly n characters (n >= 1, both digit sets non-empty), filled in place; a text that
// already has the room is reused without allocating. Takes 2 + ceil(n / 9) draws.
void BuildCandidate(DigitString& out, int64_t n, const DigitSets& sets, SeededGenerator& g);

}  // namespace gen
