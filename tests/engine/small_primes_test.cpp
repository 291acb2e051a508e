// The small-prime data built by the sieve and product tree equals the slow running product.
#include <gtest/gtest.h>

#include "engine/small_primes.h"
#include "engine/small_primes_reference.h"

namespace {

TEST(SmallPrimes, TableHoldsTheFirstThousandPrimesFromFive) {
  const auto& table = engine::SmallPrimeTable();
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[1], 5);
  EXPECT_EQ(table[2], 7);
  EXPECT_EQ(table[1000], 7933);
}

TEST(SmallPrimes, ProductAndTableEqualTheRunningProductOfNextPrimes) {
  BigInt product;
  std::array<int64_t, 1001> table{};
  reference::BuildSmallPrimeDataNaive(product, table);
  EXPECT_EQ(mpz_cmp(engine::SmallPrimeProduct().get(), product.get()), 0);
  EXPECT_EQ(engine::SmallPrimeTable(), table);
  // Both stop at 1,456,691, and 2 and 3 are not factors.
  BigInt next;
  mpz_set_ui(next.get(), 1456691);
  mpz_nextprime(next.get(), next.get());
  EXPECT_TRUE(mpz_divisible_ui_p(product.get(), 1456691));
  EXPECT_FALSE(mpz_divisible_ui_p(product.get(), mpz_get_ui(next.get())));
  EXPECT_FALSE(mpz_divisible_ui_p(product.get(), 2));
  EXPECT_FALSE(mpz_divisible_ui_p(product.get(), 3));
}

}  // namespace
