// The hand-written AVX2 + FMA transforms built once more, from the same source, against the exact
// software emulation of their intrinsics, so that the tests run them on processors without the
// instructions.
#include "avx2_emulation/avx2_fma_emulation.h"
#include "avx2_emulation/transform_kernels_emulated.h"

// The loops it completes hold no intrinsics: built for the baseline instruction set, they are the
// portable build of the same source.
#define MPUG_KERNEL_NAME "avx2+fma emulated"
#define MPUG_KERNEL_GETTER Avx2KernelsEmulated
#define MPUG_LOOP_GETTER PortableKernels
#include "engine/transform_kernels_avx2_fft.inc"
