// Exact primality and previous prime for machine-word integers, the path for small inputs.
#pragma once

#include <cstdint>

namespace mpug {

// Deterministic for every 64-bit n (Miller-Rabin with the first twelve prime bases).
bool IsPrime64(uint64_t n);
// The largest prime <= n, or 0 when n < 2.
uint64_t PrimeAtOrBelow64(uint64_t n);

}  // namespace mpug
