// The slow reference way to the small-prime data: next-prime searches and a growing running product.
#pragma once

#include <array>
#include <cstdint>

#include "engine/bigint.h"

namespace reference {

// The product of the primes 5..1,456,691 and the first 1000 of them (entry 0 is 0), as
// engine::ComputeSmallPrimeData gives them.
void BuildSmallPrimeDataNaive(BigInt& product, std::array<int64_t, 1001>& table);

}  // namespace reference
