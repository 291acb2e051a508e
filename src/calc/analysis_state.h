// The analysis tools' program-wide state: the two position tables, allocated once at start-up, and
// Fact's time limit.
#pragma once

#include <cstdint>
#include <vector>

namespace calc {

// Entries 0..1000; an analysis uses at most its first 1000 entries.
inline constexpr int64_t kPositionTableSize = 1001;
// The left-end positions of the first occurrences of the digit analysed, increasing.
inline std::vector<int64_t> FirstPositions;
// The right-end positions (the last character is 1) of its last occurrences, increasing.
inline std::vector<int64_t> LastPositions;

// A factorisation still running after this many milliseconds stops and names the composite part it
// could not split (none of up to 50 digits is expected to come near it).
inline constexpr int64_t kDefaultFactorLimitMs = 60'000;
inline int64_t FactorLimitMs = kDefaultFactorLimitMs;

}  // namespace calc
