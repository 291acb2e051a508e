// The previous prime: a sieved window below x whose survivors are tested from the top down.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>

namespace mpug {

// x = the largest Baillie-PSW probable prime below x; 0 when x <= 2. Uses ThreadBudget() threads.
// While a stop is requested the search ends between two candidates and x keeps its value.
void PrevPrime(mpz_ptr x);

// Raises (true) or clears (false) the stop request that every search looks at; it stays until cleared.
void RequestStop(bool stop);

// How deep the window is sieved and how many odd candidates it holds, by the size of x.
uint32_t SieveDepthForBits(size_t bits);
size_t WindowForBits(size_t bits);

}  // namespace mpug
