// The AVX2 and FMA intrinsics of the hand-written transforms in software, so that their source
// runs on any x86-64 processor: SIMDe's, except where its Debian version is not exact (its fused
// multiply-adds round twice, and its rounding to the nearest takes halves away from zero), which
// are written here as the instruction set defines them.
#pragma once

#if defined(__AVX__) || defined(__FMA__)
#error "the emulated build must be compiled without the instructions it emulates"
#endif

// The namespace of the kernel files built on it (engine/transform_avx2.h), apart from the real
// build's, whose files define the same names.
#define MPUG_AVX2_SPACE avx2_emulated

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx2.h>
#include <simde/x86/fma.h>

#include <cmath>

// The one rounding flag this SIMDe has no native alias for.
#ifndef _MM_FROUND_NO_EXC
#define _MM_FROUND_NO_EXC SIMDE_MM_FROUND_NO_EXC
#endif

// Internal linkage, like everything in the emulated build but its getter.
namespace {
namespace emulated {

using V = simde__m256d;

// Lane by lane f(a, b, c), each lane rounded once.
template <class F>
inline V Lanes(V a, V b, V c, F f) {
  double x[4], y[4], z[4];
  simde_mm256_storeu_pd(x, a);
  simde_mm256_storeu_pd(y, b);
  simde_mm256_storeu_pd(z, c);
  for (int l = 0; l < 4; ++l) x[l] = f(x[l], y[l], z[l]);
  return simde_mm256_loadu_pd(x);
}

// a b + c, a b - c, -(a b) + c and -(a b) - c, each with one rounding (std::fma is exact).
inline V Fmadd(V a, V b, V c) {
  return Lanes(a, b, c, [](double x, double y, double z) { return std::fma(x, y, z); });
}
inline V Fmsub(V a, V b, V c) {
  return Lanes(a, b, c, [](double x, double y, double z) { return std::fma(x, y, -z); });
}
inline V Fnmadd(V a, V b, V c) {
  return Lanes(a, b, c, [](double x, double y, double z) { return std::fma(-x, y, z); });
}
inline V Fnmsub(V a, V b, V c) {
  return Lanes(a, b, c, [](double x, double y, double z) { return std::fma(-x, y, -z); });
}

// Rounding to the nearest takes ties to even, whatever the rounding mode; the other directions
// are SIMDe's (floor, ceil and trunc are exact there).
inline V Round(V a, int rounding) {
  if ((rounding & ~SIMDE_MM_FROUND_NO_EXC) != SIMDE_MM_FROUND_TO_NEAREST_INT)
    return simde_mm256_round_pd(a, rounding);
  return Lanes(a, a, a, [](double x, double, double) { return __builtin_roundeven(x); });
}

}  // namespace emulated
}  // namespace

#undef _mm256_fmadd_pd
#undef _mm256_fmsub_pd
#undef _mm256_fnmadd_pd
#undef _mm256_fnmsub_pd
#undef _mm256_round_pd
#define _mm256_fmadd_pd(a, b, c) ::emulated::Fmadd(a, b, c)
#define _mm256_fmsub_pd(a, b, c) ::emulated::Fmsub(a, b, c)
#define _mm256_fnmadd_pd(a, b, c) ::emulated::Fnmadd(a, b, c)
#define _mm256_fnmsub_pd(a, b, c) ::emulated::Fnmsub(a, b, c)
#define _mm256_round_pd(a, rounding) ::emulated::Round(a, rounding)
