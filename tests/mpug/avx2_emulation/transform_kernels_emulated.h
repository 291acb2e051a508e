// The kernel sets that tests run through an exact software emulation of their instructions, on
// every processor.
#pragma once

#include "engine/transform_kernels.h"

namespace mpug {

// The hand-written AVX2 + FMA set (Avx2Kernels' source), named "avx2+fma emulated".
const TransformKernels& Avx2KernelsEmulated();

}  // namespace mpug
