// The kernel sets of the transform that the path tests run, each named as its rows report it: the
// portable loops, the hand-written AVX2 + FMA set on this processor's instructions, and the same
// source built against the exact emulation of those instructions, which runs on every machine.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/transform_kernels.h"

struct KernelPath {
  const char* param;  // the rows' name suffix (ctest runs each path as an entry of its own)
  const char* name;   // the set's own name, which PowerRun::ran reports
  const mpug::TransformKernels& (*kernels)();
  bool needs_avx2_fma;  // runs on the processor's AVX2 and FMA instructions
  bool emulated;
};

inline constexpr KernelPath kPortablePath{"portable", "portable", mpug::PortableKernels, false,
                                          false};
extern const KernelPath kAvx2Path, kAvx2EmulatedPath;

// Why a row on the path is skipped here, naming what this processor lacks ("" when it runs it);
// the summary lists a path skipped so.
std::string SkipReason(const KernelPath& path);

// Notes that a row ran the path, for the summary printed at the end of the program.
void NoteKernelPathRan(const KernelPath& path);

// A row on one path: skipped, naming what is missing, where the processor lacks the path's
// instructions (never run on another path instead); else kernels_ is the path's set, by name.
class KernelPathTest : public ::testing::TestWithParam<KernelPath> {
 protected:
  void SetUp() override;
  const mpug::TransformKernels* kernels_ = nullptr;
};

inline void PrintTo(const KernelPath& path, std::ostream* os) { *os << path.name; }

inline std::string KernelPathParam(const ::testing::TestParamInfo<KernelPath>& info) {
  return info.param.param;
}
