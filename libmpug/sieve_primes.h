// The odd primes used to sieve candidate windows, built once and kept for later calls.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace mpug {

struct SieveTable {
  uint32_t bound = 0;             // every odd prime below bound is listed
  std::vector<uint32_t> primes;   // 3, 5, 7, ... ascending
};

// The bound the table has after init; deeper tables are built on first use, in steps of this size.
inline constexpr uint32_t kInitialSieveBound = 1u << 22;
// The deepest table: its 7.6 million primes take about 30 MB.
inline constexpr uint32_t kMaxSieveBound = 1u << 27;

// A table with every odd prime below min(bound, kMaxSieveBound). Thread-safe; the table stays
// valid while the caller holds the pointer.
std::shared_ptr<const SieveTable> SievePrimesBelow(uint32_t bound);

// The odd primes below `bound`, by a segmented sieve of Eratosthenes.
std::vector<uint32_t> OddPrimesBelow(uint32_t bound);

}  // namespace mpug
