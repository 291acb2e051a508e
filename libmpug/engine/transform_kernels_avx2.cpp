// The transform's loops built for the avx2 instruction set (compile flags in CMakeLists.txt).
#include "transform_kernels.h"

#define MPUG_KERNEL_NAME "avx2 loops"
#define MPUG_KERNEL_GETTER Avx2LoopKernels
#include "transform_kernels.inc"
