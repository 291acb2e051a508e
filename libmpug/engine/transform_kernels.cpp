// Picks the fastest build of the transform's loops that this processor runs.
#include "transform_kernels.h"

namespace mpug {

const TransformKernels& BestKernels() {
  static const TransformKernels& best = []() -> const TransformKernels& {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return Avx2Kernels();
    return PortableKernels();
  }();
  return best;
}

}  // namespace mpug
