// The primality library bound from the build folder gives the previous prime through the runner.
#include <gtest/gtest.h>

#include "engine/primality_binding.h"
#include "engine/runners.h"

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

}  // namespace
