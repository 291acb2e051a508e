// The IFMA kernel's place in a build without the x86 parts: the kernel's name and switch, which
// the reports read, and no products, since CpuHasIfma() is false there and nothing calls them.
#include "mont52_kernel.h"

namespace mpug {

Mont52Kernel& IfmaKernel() {
  static Mont52Kernel kernel{"ifma", nullptr, nullptr};
  return kernel;
}

}  // namespace mpug
