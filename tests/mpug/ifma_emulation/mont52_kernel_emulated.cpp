// The IFMA kernel's source compiled for the baseline instruction set with emulated intrinsics.
#include "ifma_emulation/emulated_kernels.h"

#include "ifma_emulation/madd52_emulation.h"

#define MPUG_MONT52_NAME "ifma emulated"
#define MPUG_MONT52_GETTER EmulatedIfmaKernel
#include "engine/mont52_kernel.inc"
