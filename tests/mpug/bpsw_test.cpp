// Baillie-PSW: known pseudoprimes of either half are rejected, Mersenne numbers of many sizes get
// GMP's verdict, and every integer of a range agrees with GMP's test.
#include <gtest/gtest.h>

#include "mpug.h"
#include "mpug/mpz_value.h"

namespace {

TEST(Bpsw, RejectsStrongBase2AndStrongLucasPseudoprimes) {
  const char* pseudoprimes[] = {
      // strong pseudoprimes to base 2 (the last ones to many more bases)
      "3277", "4033", "4681", "15841", "29341", "42799", "49141", "52633", "65281", "74665",
      "80581", "85489", "88357", "90751", "3215031751", "2152302898747", "3474749660383",
      "341550071728321", "3825123056546413051", "318665857834031151167461",
      // strong Lucas pseudoprimes for Selfridge's parameters
      "5459", "5777", "10877", "16109", "18971", "22499", "24569", "25199", "40309", "58519",
      "75077", "97439", "100127", "113573", "115639", "130139",
      // perfect squares of primes
      "10201", "1000000016000000063"};
  for (const char* s : pseudoprimes) {
    Mpz n(s);
    EXPECT_EQ(_GMP_BPSW(n.v), 0) << s;
    EXPECT_EQ(_GMP_is_prob_prime(n.v), 0) << s;
  }
}

TEST(Bpsw, MersenneNumbersGetGmpsVerdict) {
  // 2^p - 1 with p prime is a strong base-2 probable prime even when composite, so for those
  // the Lucas half alone must decide; the sizes cover every arithmetic form.
  int composites = 0, primes = 0;
  // From 9941 on the base-2 half runs in the transform's form.
  for (unsigned p : {29u, 31u, 61u, 67u, 89u, 107u, 127u, 499u, 521u, 607u, 997u, 1103u, 1279u,
                     2003u, 2203u, 2281u, 3001u, 3217u, 9941u, 10007u}) {
    Mpz n = PowerOfTwoPlus(p, -1);
    const int want = mpz_probab_prime_p(n.v, 10) > 0;
    EXPECT_EQ(_GMP_BPSW(n.v), want) << "2^" << p << " - 1";
    (want ? primes : composites)++;
  }
  EXPECT_GT(composites, 5);
  EXPECT_GT(primes, 5);
}

TEST(Bpsw, AgreesWithGmpOnRanges) {
  // Every integer below 30000, then runs of consecutive odd numbers at several sizes.
  for (unsigned long v = 0; v < 30000; ++v) {
    Mpz n(v);
    const int gmp = mpz_probab_prime_p(n.v, 25) > 0;
    ASSERT_EQ(_GMP_BPSW(n.v), gmp) << v;
    ASSERT_EQ(_GMP_is_prob_prime(n.v), gmp ? 2 : 0) << v;
  }
  int primes = 0;
  for (unsigned bits : {64u, 65u, 200u, 1150u, 1700u}) {
    Mpz n = PowerOfTwoPlus(bits - 1, 0);
    mpz_add_ui(n.v, n.v, 0x5DEECE66Dul);
    mpz_setbit(n.v, 0);
    const int runs = bits > 1000 ? 150 : 2000;
    for (int i = 0; i < runs; ++i, mpz_add_ui(n.v, n.v, 2)) {
      const int gmp = mpz_probab_prime_p(n.v, 25) > 0;
      primes += gmp;
      ASSERT_EQ(_GMP_BPSW(n.v), gmp) << n.Str();
      ASSERT_EQ(_GMP_is_prob_prime(n.v), gmp ? (bits <= 64 ? 2 : 1) : 0) << n.Str();
    }
  }
  EXPECT_GT(primes, 50);
}

}  // namespace
