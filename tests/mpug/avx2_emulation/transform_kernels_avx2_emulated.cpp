// The hand-written AVX2 + FMA set built once more, from the same files, against the exact software
// emulation of their intrinsics, so that the tests run it on processors without the instructions.
#include "avx2_emulation/avx2_fma_emulation.h"
#include "avx2_emulation/transform_kernels_emulated.h"
#include "engine/transform_avx2.h"

namespace mpug {

// The loops it completes hold no intrinsics: built for the baseline instruction set, they are the
// portable build of the same source.
const TransformKernels& avx2_emulated::Loops() { return PortableKernels(); }

const TransformKernels& Avx2KernelsEmulated() {
  static const TransformKernels kernels = avx2_emulated::Assemble("avx2+fma emulated");
  return kernels;
}

}  // namespace mpug
