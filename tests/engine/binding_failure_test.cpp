// The primality-library loader refuses a folder without the library or with one that lacks exports.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine/primality_binding.h"

namespace {

TEST(PrimalityBinding, FolderWithoutTheLibrary) {
  char folder[] = "/tmp/qz_no_mpug_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const engine::BindResult result = engine::BindPrimalityLibrary(folder);
  rmdir(folder);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "libmpug.so not found");
  EXPECT_FALSE(engine::PrimalityLibraryBound());
}

TEST(PrimalityBinding, LibraryWithoutPrevPrime) {
  const engine::BindResult result = engine::BindPrimalityLibrary(QZ_STUB_MPUG_DIR);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "_GMP_prev_prime not found");
  EXPECT_FALSE(engine::PrimalityLibraryBound());
}

}  // namespace
