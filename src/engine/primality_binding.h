// Binding to our primality library, loaded at start-up by absolute path from the program's folder.
#pragma once

#include <string>

#include "engine/gmp_include.h"

#include "engine/engine_setup.h"

namespace engine {

// x = the largest probable prime below x (0 for x <= 2). Needs a bound library.
// A stop request raised while the search runs ends it soon with x as it was (see StopScope).
void PrevPrime(mpz_ptr x);
// 0 composite, 1 probable prime, 2 prime: GMP 6.2's mpz_probab_prime_p verdicts, decided by the
// library's Baillie-PSW on its fast exponentiation engine. Needs a bound library.
int ProbablePrime(mpz_srcptr x, int repetitions);

// The library's description of the arithmetic it uses on this processor (one line of paths, then
// a line for each path switched off or unused); empty when it gives none.
std::string ArithmeticInUse();

// Raises or withdraws the library's stop request (nothing before the library is bound).
void RequestLibraryStop(bool stop);

// How many threads the library's search may use: 0 = one per processor the program started with.
void SetLibraryThreads(int threads);

}  // namespace engine
