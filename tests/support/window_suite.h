// A suite of window tests: the real window started once, and a current folder of the suite's own
// (named "<Prefix><process id>") for as long as the suite runs, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/app_harness.h"
#include "support/test_folders.h"

namespace harness {

template <const char* Prefix>
class WindowSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Start();
    folder_ = testfs::EnterOwnFolder(Prefix);
  }
  static void TearDownTestSuite() { testfs::LeaveOwnFolder(folder_); }

  static inline std::filesystem::path folder_;
};

}  // namespace harness
