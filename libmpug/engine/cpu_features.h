// What the processor's instruction sets offer the kernels, asked in one place: a build without
// the x86 parts (MPUG_X86 0, as on every other processor) has none of them and asks nothing.
#pragma once

namespace mpug {

// AVX2 and FMA: the hand-written transform kernels and the avx2 build of the loops.
bool CpuHasAvx2Fma();
// AVX-512 F and IFMA: the Montgomery kernel.
bool CpuHasAvx512Ifma();

}  // namespace mpug
