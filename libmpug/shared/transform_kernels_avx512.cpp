// The transform's loops built for the avx512 instruction set (compile flags in CMakeLists.txt).
#include "transform_kernels.h"

#define MPUG_KERNEL_NAME "avx512"
#define MPUG_KERNEL_GETTER Avx512Kernels
#include "transform_kernels.inc"
