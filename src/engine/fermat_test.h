// The base-2 Fermat test as a stoppable computation, so a time limit never needs to kill a thread.
#pragma once

#include "engine/gmp_include.h"

#include <atomic>

namespace engine {

// 1 when 2^(x-1) mod x is 1, 3 when it is not (every x below 3 and every even x), 6 when stop was
// raised before the end. Stop is looked at before every modular squaring; x is only read.
int FermatBase2(mpz_srcptr x, const std::atomic<bool>& stop);

// result = 2^e mod m, for odd m >= 3 and e >= 0 (m and e are only read, result is neither of them).
// False, with result untouched, when stop was raised before the end. The primality library's
// exponentiation engine does the work, with the method that suits m's size.
bool PowerOfTwo(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>& stop);

}  // namespace engine
