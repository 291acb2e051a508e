// The odd primes used to sieve candidate windows, grouped so one division yields several residues.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace mpug {

// Consecutive primes whose product fits in one 64-bit word: x mod product gives all their residues.
struct PrimePack {
  uint64_t product;
  uint32_t first;  // index of the first prime in SieveTable::primes
  uint32_t count;
};

struct SieveTable {
  uint32_t bound = 0;             // every odd prime below bound is listed
  std::vector<uint32_t> primes;   // 3, 5, 7, ... ascending
  std::vector<PrimePack> packs;   // covering primes in order
};

// The bound the table has after init; deeper tables are built on first use.
inline constexpr uint32_t kInitialSieveBound = 1u << 22;
inline constexpr uint32_t kMaxSieveBound = 1u << 27;

// A table with every odd prime below min(bound, kMaxSieveBound). Thread-safe; the table stays
// valid while the caller holds the pointer.
std::shared_ptr<const SieveTable> SievePrimesBelow(uint32_t bound);

// The odd primes below `bound`, by a segmented sieve of Eratosthenes.
std::vector<uint32_t> OddPrimesBelow(uint32_t bound);

}  // namespace mpug
