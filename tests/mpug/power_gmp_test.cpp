// GMP's form of 2^e mod m: every split of its long products gives mpz_powm's residue.
#include <gtest/gtest.h>

#include <atomic>

#include "mpug/mpz_value.h"
#include "engine/power_gmp.h"

namespace {

TEST(PowerOfTwoGmp, EverySplitOfTheProductsGivesTheSameResidue) {
  const std::atomic<bool> stop{false};
  gmp_randstate_t random;
  gmp_randinit_default(random);
  gmp_randseed_ui(random, 12);
  Mpz m, e, ours, reference, two(2ul);
  for (mp_bitcnt_t bits : {2561, 4100, 7000}) {  // 41, 65 and 110 limbs
    mpz_urandomb(m.v, random, bits);
    mpz_setbit(m.v, bits - 1);
    mpz_setbit(m.v, 0);
    mpz_urandomb(e.v, random, 300);
    mpz_powm(reference.v, two.v, e.v, m.v);
    for (int low : mpug::kProductSplits) {
      for (int below : mpug::kProductSplits) {
        ASSERT_TRUE(mpug::PowerOfTwoGmp(ours.v, e.v, m.v, &stop, low, below));
        ASSERT_EQ(mpz_cmp(ours.v, reference.v), 0) << bits << " bits, splits " << low << "/" << below;
      }
    }
  }
  gmp_randclear(random);
}

}  // namespace
