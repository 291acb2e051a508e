// The primality library bound from the build folder gives the previous prime through the runner.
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

}  // namespace
