// The transform's loops built for the avx2 instruction set (compile flags in CMakeLists.txt).
#include "transform_kernels.h"

#define MPUG_KERNEL_NAME "avx2"
#define MPUG_KERNEL_GETTER Avx2Kernels
#include "transform_kernels.inc"
