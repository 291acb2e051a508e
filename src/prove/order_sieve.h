// Splitting candidate curve orders m = n + 1 - t into s, their part made of primes below a bound,
// and the rest q, the next number of the chain when it is a probable prime. Done for many orders at
// once: the product of the primes is reduced modulo the product of a group of orders, then modulo
// each, and gcds take out the primes each order holds.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gmp_include.h"
#include "prove/num.h"
#include "prove/workers.h"

namespace prove {

// For each trace t: m = n + 1 - t = s q, s the product of the prime powers below bound in m.
void SplitOrders(mpz_srcptr n, uint32_t bound, const std::vector<const Num*>& traces, Workers& workers,
                 std::vector<Num>& s, std::vector<Num>& q);

// The primes below 2^20, in order (for the trial division of N - 1).
const std::vector<uint32_t>& SmallPrimes();

}  // namespace prove
