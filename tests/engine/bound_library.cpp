// The Fermat test's squarings and the worker's processors come from the primality library: these
// tests bind it from the build folder before any of them runs, as start-up does.
#include <gtest/gtest.h>

#include "engine/engine_setup.h"

namespace {

class BoundLibrary : public testing::Environment {
 public:
  void SetUp() override {
    const engine::BindResult bound = engine::BindPrimalityLibrary(QZ_BUILD_DIR);
    ASSERT_TRUE(bound.ok) << bound.message;
  }
};

const testing::Environment* const kBound = testing::AddGlobalTestEnvironment(new BoundLibrary);

}  // namespace
