// The small-prime data of the cheap compositeness test: the product of the 111,111 primes 5..1,456,691.
#pragma once

#include <array>
#include <cstdint>

#include "engine/bigint.h"
#include "engine/engine_setup.h"

namespace engine {

inline constexpr int64_t kSmallPrimeCount = 111111;
inline constexpr int64_t kSmallPrimeTableSize = 1000;

// The product of the 111,111 consecutive primes from 5 to 1,456,691 (2 and 3 are not factors).
const BigInt& SmallPrimeProduct();
// Entries 1..1000: the first 1000 of those primes (5, 7, ..., 7933); entry 0 is 0.
const std::array<int64_t, 1001>& SmallPrimeTable();

// The same values computed afresh into the caller's product and table.
void ComputeSmallPrimeData(BigInt& product, std::array<int64_t, 1001>& table);

}  // namespace engine
