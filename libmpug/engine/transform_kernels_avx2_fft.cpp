// The hand-written transforms built with the processor's AVX2 and FMA instructions (compile flags
// in CMakeLists.txt), completing the avx2 build of the loops.
#include <immintrin.h>

#include "transform_kernels.h"

#define MPUG_KERNEL_NAME "avx2+fma"
#define MPUG_KERNEL_GETTER Avx2Kernels
#define MPUG_LOOP_GETTER Avx2LoopKernels
#include "transform_kernels_avx2_fft.inc"
