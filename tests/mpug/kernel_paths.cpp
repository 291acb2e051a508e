// The kernel paths' rows and the summary, printed at the end of the program, of the paths that
// ran for real, those that ran emulated and those skipped here.
#include "mpug/kernel_paths.h"

#include <iostream>
#include <set>

#include "avx2_emulation/transform_kernels_emulated.h"

#if MPUG_X86
const KernelPath kAvx2Path{"avx2_fma", "avx2+fma", mpug::Avx2Kernels, true, false};
#else
// A build without the x86 parts has no real set: SkipReason skips its rows before they ask.
const KernelPath kAvx2Path{"avx2_fma", "avx2+fma", nullptr, true, false};
#endif
const KernelPath kAvx2EmulatedPath{"avx2_fma_emulated", "avx2+fma emulated",
                                   mpug::Avx2KernelsEmulated, false, true};

namespace {

std::set<std::string> ran_real, ran_emulated, skipped;

std::string List(const std::set<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s.empty() ? "none" : s;
}

class PathsReport : public ::testing::Environment {
 public:
  void TearDown() override {
    std::cout << "kernel paths ran for real: " << List(ran_real)
              << "; ran emulated: " << List(ran_emulated) << "; skipped: " << List(skipped)
              << std::endl;
  }
};

[[maybe_unused]] ::testing::Environment* const kReport =
    ::testing::AddGlobalTestEnvironment(new PathsReport);

}  // namespace

std::string SkipReason(const KernelPath& path) {
  if (!path.needs_avx2_fma) return "";
#if MPUG_X86
  __builtin_cpu_init();
  std::string missing;
  if (!__builtin_cpu_supports("avx2")) missing = "AVX2";
  if (!__builtin_cpu_supports("fma")) missing += missing.empty() ? "FMA" : " and FMA";
  if (missing.empty()) return "";
  skipped.insert(path.name);
  return std::string("the ") + path.name + " path needs " + missing +
         ", which this processor lacks";
#else
  skipped.insert(path.name);
  return std::string("the ") + path.name + " path needs x86 kernels, which this build leaves out";
#endif
}

void NoteKernelPathRan(const KernelPath& path) {
  (path.emulated ? ran_emulated : ran_real).insert(path.name);
}

void KernelPathTest::SetUp() {
  const KernelPath& path = GetParam();
  const std::string reason = SkipReason(path);
  if (!reason.empty()) GTEST_SKIP() << reason;
  kernels_ = &path.kernels();
  ASSERT_STREQ(kernels_->name, path.name);
  NoteKernelPathRan(path);
}
