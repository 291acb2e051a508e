// The processor's answers through the compiler's x86 feature tests, where the build has them.
#include "cpu_features.h"

namespace mpug {

bool CpuHasAvx2Fma() {
#if MPUG_X86
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  return false;
#endif
}

bool CpuHasAvx512Ifma() {
#if MPUG_X86
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512ifma");
#else
  return false;
#endif
}

}  // namespace mpug
