// The program's power screen, over the exponents of the small-prime table built at start-up.
#include "engine/small_primes.h"
#include "generate/perfect_power.h"

namespace gen {

const PowerScreen& SmallPrimePowerScreen() {
  static const PowerScreen screen(engine::SmallPrimeTable());
  return screen;
}

}  // namespace gen
