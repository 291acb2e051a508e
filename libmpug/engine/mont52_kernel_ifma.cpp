// The Montgomery kernel built for AVX-512 IFMA (compile flags in CMakeLists.txt).
#include "mont52_kernel.h"

// GCC 12 reports the intrinsics' own undefined-vector helpers as uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#define MPUG_MONT52_NAME "ifma"
#define MPUG_MONT52_GETTER IfmaKernel
#include "mont52_kernel.inc"
