// The IFMA Montgomery kernel built against an exact emulation of its instructions, for tests on
// every processor and for comparing the real build with it where the instructions exist.
#pragma once

#include "engine/mont52_kernel.h"

namespace mpug {

Mont52Kernel& EmulatedIfmaKernel();

}  // namespace mpug
