// The transform's loops built for the portable instruction set (compile flags in CMakeLists.txt).
#include "transform_kernels.h"

#define MPUG_KERNEL_NAME "portable"
#define MPUG_KERNEL_GETTER PortableKernels
#include "transform_kernels.inc"
