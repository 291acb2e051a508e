// Picks the fastest build of the transform's loops that this processor runs.
#include "transform_kernels.h"

#include "cpu_features.h"

namespace mpug {

const TransformKernels& BestKernels() {
  static const TransformKernels& best = []() -> const TransformKernels& {
#if MPUG_X86
    if (CpuHasAvx2Fma()) return Avx2Kernels();
#endif
    return PortableKernels();
  }();
  return best;
}

}  // namespace mpug
