// The stoppable base-2 Fermat test against one plain mpz_powm, over many sizes and kinds of number.
#include "engine/fermat_base2.h"

#include <gtest/gtest.h>

#include "engine/bigint.h"
#include "engine/primality_binding.h"

namespace {

using core::Verdict;

// Computes 2^(x-1) mod x in one step: x = 7 gives 64 mod 7 = 1 and passes, x = 9 gives 256 mod 9 =
// 4 and does not. Zero must return first, because mpz_powm cannot reduce by a zero modulus. For x
// = 1 and x = 2 the residue is 0, so both count as composite, although 2 is prime.
Verdict ReferenceVerdict(mpz_srcptr x) {
  if (mpz_sgn(x) <= 0) return Verdict::kIsComposite;
  BigInt two, e, r;
  mpz_set_ui(two.get(), 2);
  mpz_sub_ui(e.get(), x, 1);
  mpz_powm(r.get(), two.get(), e.get(), x);
  return mpz_cmp_ui(r.get(), 1) == 0 ? Verdict::kCouldBePrime : Verdict::kIsComposite;
}

TEST(FermatBase2, AgreesWithPowmOnSmallNumbers) {
  const std::atomic<bool> stop{false};
  BigInt x;
  for (unsigned long v = 0; v < 3000; ++v) {
    mpz_set_ui(x.get(), v);
    ASSERT_EQ(engine::FermatBase2(x.get(), stop), ReferenceVerdict(x.get())) << v;
  }
}

TEST(PowerOfTwo, EqualsPowmAcrossLimbSizes) {
  const std::atomic<bool> stop{false};
  gmp_randstate_t random;
  gmp_randinit_default(random);
  gmp_randseed_ui(random, 11);
  BigInt m, e, ours, reference, two;
  mpz_set_ui(two.get(), 2);
  // Moduli on both sides of one limb, and of 40 limbs where the reduction switches to split
  // products; exponents from 0 up to twice the modulus' size.
  for (mp_bitcnt_t bits : {2, 63, 64, 65, 127, 128, 129, 500, 2559, 2560, 2561, 2623, 6000, 9001}) {
    for (mp_bitcnt_t exponentBits : {0ul, 1ul, 7ul, 64ul, bits, 2 * bits}) {
      // mpz_urandomb may return a shorter number, so setting the top bit forces the exact length
      // and setting bit 0 makes the modulus odd. With 2 bits the result is 3.
      mpz_urandomb(m.get(), random, bits);
      mpz_setbit(m.get(), bits - 1);
      mpz_setbit(m.get(), 0);
      if (mpz_cmp_ui(m.get(), 3) < 0) mpz_set_ui(m.get(), 3);
      // Zero exponent bits give e = 0, where the expected power is 1.
      mpz_urandomb(e.get(), random, exponentBits);
      ASSERT_TRUE(engine::PowerOfTwo(ours.get(), e.get(), m.get(), stop));
      mpz_powm(reference.get(), two.get(), e.get(), m.get());
      ASSERT_EQ(mpz_cmp(ours.get(), reference.get()), 0) << bits << "-bit modulus, " << exponentBits << "-bit exponent";
    }
  }
  gmp_randclear(random);
}

TEST(FermatBase2, PrimesPass) {
  const std::atomic<bool> stop{false};
  BigInt x;
  // 2^4253 - 1 is a Mersenne prime; the others are found by GMP.
  mpz_set_ui(x.get(), 0);
  mpz_setbit(x.get(), 4253);
  mpz_sub_ui(x.get(), x.get(), 1);
  EXPECT_EQ(engine::FermatBase2(x.get(), stop), Verdict::kCouldBePrime);
  for (unsigned long exponent : {20ul, 100ul, 800ul}) {
    mpz_ui_pow_ui(x.get(), 10, exponent);
    mpz_nextprime(x.get(), x.get());
    EXPECT_EQ(engine::FermatBase2(x.get(), stop), Verdict::kCouldBePrime) << "next prime after 10^" << exponent;
    // For the prime p, 2^(5p-1) = 2^(5(p-1)) * 2^4, which is 16 mod p. That equals 1 only if p
    // divides 15, so these products cannot be pseudoprimes.
    mpz_mul_ui(x.get(), x.get(), 5);
    EXPECT_EQ(engine::FermatBase2(x.get(), stop), Verdict::kIsComposite) << "5 times that prime";
  }
}

TEST(FermatBase2, PseudoprimesPassAndStopEndsTheWork) {
  const std::atomic<bool> running{false}, stopped{true};
  BigInt x;
  // These composites satisfy the base-2 congruence: 341 = 11 * 31 and 2^10 = 1024 = 3 * 341 + 1,
  // so 2^340 leaves 1. The expected verdict is therefore kCouldBePrime.
  for (unsigned long v : {341ul, 561ul, 1105ul, 4294967297ul /* 2^32+1 = 641 * 6700417 */}) {
    mpz_set_ui(x.get(), v);
    EXPECT_EQ(engine::FermatBase2(x.get(), running), ReferenceVerdict(x.get())) << v;
  }
  mpz_ui_pow_ui(x.get(), 10, 5000);
  mpz_add_ui(x.get(), x.get(), 1);
  EXPECT_EQ(engine::FermatBase2(x.get(), stopped), Verdict::kTimeout);
}

}  // namespace
