// The primality-library loader refuses a folder without the library or with one that lacks an export.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine/primality_binding.h"

namespace {

TEST(PrimalityBinding, FolderWithoutTheLibrary) {
  char folder[] = "/tmp/qz_no_mpug_XXXXXX";
  // mkdtemp writes the unique name over the six X's, so the path has to be a writable array. The
  // new folder is empty, which leaves the loader nothing to find.
  ASSERT_NE(mkdtemp(folder), nullptr);
  const engine::BindResult result = engine::BindPrimalityLibrary(folder);
  rmdir(folder);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "libmpug.so not found");
  EXPECT_FALSE(engine::PrimalityLibraryBound());
}

TEST(PrimalityBinding, LibraryWithoutAnExport) {
  const struct {
    const char* folder;
    const char* message;
  } cases[] = {
      {QZ_STUB_MPUG_DIR, "_GMP_prev_prime not found"},
      {QZ_OLD_MPUG_DIR, "mpug_request_stop not found"},
      {QZ_NO_VERDICT_MPUG_DIR, "mpug_probable_prime not found"},
      {QZ_NO_POWER_MPUG_DIR, "mpug_power_of_two not found"},
  };
  // The message is compared in full, so a refusal for a different missing export also fails. Each
  // refusal must leave nothing bound before the next folder is tried.
  for (const auto& c : cases) {
    const engine::BindResult result = engine::BindPrimalityLibrary(c.folder);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    EXPECT_FALSE(engine::PrimalityLibraryBound());
  }
}

}  // namespace
