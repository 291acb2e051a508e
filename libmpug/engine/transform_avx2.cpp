// The hand-written AVX2 + FMA set built with the processor's instructions (compile flags in
// CMakeLists.txt), completing the avx2 build of the loops.
#include "transform_avx2.h"

namespace mpug {

const TransformKernels& avx2::Loops() { return Avx2LoopKernels(); }

const TransformKernels& Avx2Kernels() {
  static const TransformKernels kernels = avx2::Assemble("avx2+fma");
  return kernels;
}

}  // namespace mpug
