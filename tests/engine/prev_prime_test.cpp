// The primality library bound from the build folder gives the previous prime through the runner,
// and the probable-prime verdicts of GMP 6.2's mpz_probab_prime_p(x, 10), 2 ("Is prime") included.
#include <gtest/gtest.h>

#include "engine/primality_binding.h"
#include "engine/runners.h"
#include "engine/stop_request.h"

namespace {

TEST(PrevPrime, BoundLibraryThroughTheRunner) {
  const engine::BindResult result = engine::BindPrimalityLibrary(QZ_BUILD_DIR);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(engine::PrimalityLibraryBound());
  EXPECT_TRUE(engine::BindPrimalityLibrary(QZ_BUILD_DIR).ok);  // a second binding changes nothing

  struct Case {
    unsigned long from, expected;
  };
  for (const Case c : {Case{100, 97}, Case{98, 97}, Case{97, 89}, Case{3, 2}, Case{2, 0}}) {
    BigInt x;
    mpz_set_ui(x.get(), c.from);
    engine::RunPrevPrime(x);
    EXPECT_EQ(mpz_get_ui(x.get()), c.expected) << c.from;
  }
}

TEST(PrevPrime, StopScopeEndsTheSearchAndClosingItWithdrawsTheStop) {
  ASSERT_TRUE(engine::BindPrimalityLibrary(QZ_BUILD_DIR).ok);
  BigInt x, given;
  mpz_ui_pow_ui(given.get(), 10, 400);
  mpz_set(x.get(), given.get());
  {
    // Outside a scope nothing is stopped; inside, a yes reaches the library's search.
    EXPECT_FALSE(engine::StopRequested());
    engine::StopScope scope([] { return true; });
    EXPECT_TRUE(engine::StopRequested());
    engine::RunPrevPrime(x);
    EXPECT_EQ(mpz_cmp(x.get(), given.get()), 0);
  }
  EXPECT_FALSE(engine::StopRequested());
  engine::RunPrevPrime(x);
  EXPECT_LT(mpz_cmp(x.get(), given.get()), 0);
  EXPECT_GT(mpz_probab_prime_p(x.get(), 5), 0);
}

class BoundLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine::BindPrimalityLibrary(QZ_BUILD_DIR).ok); }
};

void Set(BigInt& x, const char* text) { mpz_set_str(x.get(), text, 10); }

void Mersenne(BigInt& x, unsigned p) {
  mpz_set_ui(x.get(), 0);
  mpz_setbit(x.get(), p);
  mpz_sub_ui(x.get(), x.get(), 1);
}

TEST_F(BoundLibrary, ProbablePrimeVerdictsAreGmps) {
  const char* numbers[] = {
      "0", "1", "2", "3", "4", "91", "97", "-7", "-91", "999983", "1000003", "1000001",
      "1125899906842597",      // the largest prime below 2^50: GMP still proves it
      "2251799813685119",      // a prime just below 2^51: GMP's 1
      "18446744073709551557",  // 2^64 - 59
      "18446744073709551629",  // 2^64 + 13
      "18446744073709551631",  // 2^64 + 15, composite
      // Carmichael numbers
      "561", "41041", "825265", "321197185", "5394826801", "232250619601", "9746347772161",
      "1436697831295441", "60977817398996785", "7156857700403137441", "1791562810662585767521",
      // strong pseudoprimes to base 2, some to many bases
      "2047", "3277", "4033", "3215031751", "3825123056546413051", "318665857834031151167461",
      "3317044064679887385961981",
      // strong Lucas pseudoprimes (Selfridge), squares of primes
      "5459", "5777", "10877", "10201", "1000000016000000063"};
  BigInt x;
  int twos = 0, ones = 0;
  for (const char* text : numbers) {
    Set(x, text);
    const int gmp = mpz_probab_prime_p(x.get(), 10);
    EXPECT_EQ(static_cast<int>(engine::RunProbablePrimeTest(x, 10)), gmp) << text;
    twos += gmp == 2;
    ones += gmp == 1;
  }
  EXPECT_GE(twos, 5);
  EXPECT_GE(ones, 3);

  // Carmichael numbers (6k+1)(12k+1)(18k+1) of 78 digits, and Mersenne numbers prime and composite
  // up to 3,400 digits, where the engine's transform does the base-2 step and the Lucas chain.
  BigInt k, a, b, c;
  mpz_ui_pow_ui(k.get(), 10, 25);
  int found = 0;
  for (int tries = 0; found < 3 && tries < 200000; ++tries) {
    mpz_add_ui(k.get(), k.get(), 1);
    mpz_mul_ui(a.get(), k.get(), 6);
    mpz_add_ui(a.get(), a.get(), 1);
    mpz_mul_ui(b.get(), k.get(), 12);
    mpz_add_ui(b.get(), b.get(), 1);
    mpz_mul_ui(c.get(), k.get(), 18);
    mpz_add_ui(c.get(), c.get(), 1);
    if (!mpz_probab_prime_p(a.get(), 25) || !mpz_probab_prime_p(b.get(), 25) ||
        !mpz_probab_prime_p(c.get(), 25))
      continue;
    ++found;
    mpz_mul(x.get(), a.get(), b.get());
    mpz_mul(x.get(), x.get(), c.get());
    EXPECT_EQ(static_cast<int>(engine::RunProbablePrimeTest(x, 10)), 0) << "Carmichael number for k = " << found;
  }
  EXPECT_EQ(found, 3);
  for (unsigned p : {127u, 521u, 1277u, 2203u, 4423u, 9689u, 9941u, 11213u}) {
    Mersenne(x, p);
    EXPECT_EQ(static_cast<int>(engine::RunProbablePrimeTest(x, 10)), mpz_probab_prime_p(x.get(), 10)) << "2^" << p << " - 1";
    mpz_mul_ui(x.get(), x.get(), 1456703);
    EXPECT_EQ(static_cast<int>(engine::RunProbablePrimeTest(x, 10)), 0) << "(2^" << p << " - 1) * 1456703";
  }
}

}  // namespace
