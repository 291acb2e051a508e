// The base-2 Fermat test as a stoppable computation, so a time limit never needs to kill a thread.
#pragma once

#include "engine/gmp_include.h"

#include <atomic>

namespace engine {

// 1 when 2^(x-1) mod x is 1, 3 when it is not (every x below 3 and every even x), 6 when stop was
// raised before the end. Stop is looked at after every modular squaring; x is only read.
int FermatBase2(mpz_srcptr x, const std::atomic<bool>& stop);

// result = 2^e mod m, for odd m >= 3 and e >= 0 (m and e are only read, result is neither of them).
// False, with result untouched, when stop was raised before the end.
bool PowerOfTwo(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>& stop);

// The ways the reduction may split its two products (the small part has n * split / 24 of the n
// limbs; 0 = one whole product). PowerOfTwo times them and takes the fastest for the size.
inline constexpr int kProductSplits[] = {0, 3, 4, 5, 6, 8};
// PowerOfTwo with the splits given (one of kProductSplits each), so every split can be checked.
bool PowerOfTwoSplit(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>& stop,
                     int lowSplit, int belowSplit);

}  // namespace engine
