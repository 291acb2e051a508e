// The base-2 Fermat test as a stoppable computation, so a time limit never needs to kill a thread.
#pragma once

#include "engine/gmp_include.h"

#include <atomic>

#include "core/verdict.h"

namespace engine {

// "It could be a prime" when 2^(x-1) mod x is 1, "Is composite" when it is not (every x below 3 and
// every even x), "Timeout" when stop was raised before the end. Stop is looked at before every modular squaring; x is only read. The
// squarings are the primality library's (needs it bound).
core::Verdict FermatBase2(mpz_srcptr x, const std::atomic<bool>& stop);

}  // namespace engine
