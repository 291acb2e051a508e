// Binding to our primality library, loaded at start-up by absolute path from the program's folder.
#pragma once

#include "engine/gmp_include.h"

#include <atomic>
#include <string>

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

// result = 2^e mod m, for odd m >= 3 and e >= 0 (m and e are only read, result is neither of them).
// False, with result untouched, when stop was raised before the end: it is looked at before every
// modular squaring. The library's exponentiation engine takes the method that suits m's size.
// Needs a bound library.
bool PowerOfTwo(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>& stop);

// Gives the calling thread the processors the program started with, as the library read them
// (nothing before the library is bound).
void UseStartupProcessors();

// Raises or withdraws the library's stop request (nothing before the library is bound).
void RequestLibraryStop(bool stop);

// How many threads the library's search may use: 0 = one per processor the program started with.
void SetLibraryThreads(int threads);

}  // namespace engine
