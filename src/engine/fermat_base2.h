// The base-2 Fermat test as a stoppable computation, so a time limit never needs to kill a thread.
#pragma once

#include "engine/gmp_include.h"

#include <atomic>

namespace engine {

// 1 when 2^(x-1) mod x is 1, 3 when it is not (every x below 3 and every even x), 6 when stop was
// raised before the end. Stop is looked at before every modular squaring; x is only read. The
// squarings are the primality library's (needs it bound).
int FermatBase2(mpz_srcptr x, const std::atomic<bool>& stop);

}  // namespace engine
