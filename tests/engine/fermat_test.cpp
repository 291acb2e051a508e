// The stoppable base-2 Fermat test against one plain mpz_powm, over many sizes and kinds of number.
#include "engine/fermat_test.h"

#include <gtest/gtest.h>

#include "engine/bigint.h"

namespace {

// Gives the verdict as a number: 1 when 2^(x-1) leaves 1 modulo x, otherwise 3, which also covers
// zero and negative input.
int ReferenceVerdict(mpz_srcptr x) {
  if (mpz_sgn(x) <= 0) return 3;
  BigInt two, e, r;
  mpz_set_ui(two.get(), 2);
  mpz_sub_ui(e.get(), x, 1);
  mpz_powm(r.get(), two.get(), e.get(), x);
  return mpz_cmp_ui(r.get(), 1) == 0 ? 1 : 3;
}

TEST(FermatBase2, AgreesWithPowmOnSmallNumbers) {
  const std::atomic<bool> stop{false};
  BigInt x;
  for (unsigned long v = 0; v < 3000; ++v) {
    mpz_set_ui(x.get(), v);
    ASSERT_EQ(engine::FermatBase2(x.get(), stop), ReferenceVerdict(x.get())) << v;
  }
}

TEST(FermatBase2, AgreesWithPowmAcrossLimbSizes) {
  const std::atomic<bool> stop{false};
  gmp_randstate_t random;
  gmp_randinit_default(random);
  gmp_randseed_ui(random, 11);
  BigInt x;
  int passed = 0;
  for (mp_bitcnt_t bits : {2, 63, 64, 65, 127, 128, 129, 500, 1024, 2049, 6000}) {
    for (int i = 0; i < 6; ++i) {
      // Each size gets two rounds of three kinds: the random number as it is, the next prime after
      // it, and the number made odd. Above 1024 bits the prime search is skipped and that case
      // keeps its random number.
      mpz_urandomb(x.get(), random, bits);
      mpz_setbit(x.get(), bits - 1);
      if (i % 3 == 1 && bits <= 1024) mpz_nextprime(x.get(), x.get());  // primes must pass
      if (i % 3 == 2) mpz_setbit(x.get(), 0);
      const int verdict = engine::FermatBase2(x.get(), stop);
      ASSERT_EQ(verdict, ReferenceVerdict(x.get())) << bits << " bits, case " << i;
      passed += verdict == 1;
    }
  }
  gmp_randclear(random);
  // Nine sizes reach the prime search, twice each, giving 18 odd primes that should pass. The
  // floor keeps the comparison from being satisfied by composites alone.
  EXPECT_GE(passed, 9);
}

TEST(FermatBase2, PseudoprimesPassAndStopEndsTheWork) {
  const std::atomic<bool> running{false}, stopped{true};
  BigInt x;
  for (unsigned long v : {341ul, 561ul, 1105ul, 4294967297ul /* 2^32+1 = 641 * 6700417 */}) {
    mpz_set_ui(x.get(), v);
    EXPECT_EQ(engine::FermatBase2(x.get(), running), ReferenceVerdict(x.get())) << v;
  }
  mpz_ui_pow_ui(x.get(), 10, 5000);
  mpz_add_ui(x.get(), x.get(), 1);
  // The flag is already raised on entry, so the result must be 6 and neither of the verdicts 1 and
  // 3.
  EXPECT_EQ(engine::FermatBase2(x.get(), stopped), 6);
}

}  // namespace
