// The program's power screen, over the exponents of the small-prime table built at start-up.
#include "generate/small_prime_power_screen.h"

#include "engine/small_primes.h"

namespace gen {

const PowerScreen& SmallPrimePowerScreen() {
  static const PowerScreen screen(engine::SmallPrimeTable());
  return screen;
}

}  // namespace gen
