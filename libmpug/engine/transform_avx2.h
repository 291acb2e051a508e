// What the files of the hand-written AVX2 + FMA kernel set share: four-double vectors, their
// loads, stores, complex products and transposes, a pass's array sources and destinations, and
// the entries each file puts into the set. Every file of the set is built twice: with the
// processor's instructions, and by the tests against an exact emulation of them
// (tests/mpug/avx2_emulation), whose header those builds take first and which names their
// namespace. Like the loops of transform_kernels.inc, nothing here may call an inline library
// function or have external linkage but the entries below: it could be shared with code built
// for another instruction set (isa_symbols_test holds every file of both builds to that).
#pragma once

#ifndef MPUG_AVX2_SPACE
#include <immintrin.h>
#define MPUG_AVX2_SPACE avx2
#endif

#include <cstddef>
#include <cstdint>

#include "transform_kernels.h"

namespace mpug {
namespace MPUG_AVX2_SPACE {

// The loops this build completes, for the lengths the vectors do not cover (defined beside the
// build's getter).
const TransformKernels& Loops();
// Each file's entries, put into k in place of the loops'.
void AddPack(TransformKernels& k);       // transform_avx2_pack.cpp
void AddPasses(TransformKernels& k);     // transform_avx2_passes.cpp
void AddRadix(TransformKernels& k);      // transform_avx2_radix.cpp
void AddCarry(TransformKernels& k);      // transform_avx2_carry.cpp
void AddCyclicEnd(TransformKernels& k);  // transform_avx2_cyclic.cpp

namespace {

// The set named `name`: the loops with every file's entries in place of theirs.
inline TransformKernels Assemble(const char* name) {
  TransformKernels k = Loops();
  k.name = name;
  AddPack(k);
  AddPasses(k);
  AddRadix(k);
  AddCarry(k);
  AddCyclicEnd(k);
  return k;
}

using V = __m256d;

inline V Load(const double* p) { return _mm256_loadu_pd(p); }
inline void Store(double* p, V v) { _mm256_storeu_pd(p, v); }

// A pass's source and destination: the array itself, parts m apart, four values from j (others
// below take pack's inputs or unpack's outputs).
struct InArray {
  const double *re, *im;
  size_t m;
  void operator()(size_t s, size_t j, V& r, V& i) const {
    r = Load(re + s * m + j);
    i = Load(im + s * m + j);
  }
};

struct OutArray {
  double *re, *im;
  size_t m;
  void operator()(size_t s, size_t j, V r, V i) const {
    Store(re + s * m + j, r);
    Store(im + s * m + j, i);
  }
};

// (r + i i) (wr + i wi)
inline void Mul(V& r, V& i, V wr, V wi) {
  const V t = r;
  r = _mm256_fmsub_pd(r, wr, _mm256_mul_pd(i, wi));
  i = _mm256_fmadd_pd(t, wi, _mm256_mul_pd(i, wr));
}

// (r + i i) (wr - i wi)
inline void MulConj(V& r, V& i, V wr, V wi) {
  const V t = r;
  r = _mm256_fmadd_pd(r, wr, _mm256_mul_pd(i, wi));
  i = _mm256_fmsub_pd(i, wr, _mm256_mul_pd(t, wi));
}

// Rows a, b, c, d become columns.
inline void Transpose(V& a, V& b, V& c, V& d) {
  const V t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
  const V t2 = _mm256_unpacklo_pd(c, d), t3 = _mm256_unpackhi_pd(c, d);
  a = _mm256_permute2f128_pd(t0, t2, 0x20);
  b = _mm256_permute2f128_pd(t1, t3, 0x20);
  c = _mm256_permute2f128_pd(t0, t2, 0x31);
  d = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// Four complex values stored as [r0 i0 r1 i1 r2 i2 r3 i3] into their real and imaginary parts.
inline void Deinterleave(const double* at, V& r, V& i) {
  const V a = Load(at), b = Load(at + 4);
  r = _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xd8);
  i = _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xd8);
}

// The cyclic product's input as the source of a pass: value p is q_2p + i q_2p+1.
struct InInterleaved {
  const double* q;
  size_t m;
  void operator()(size_t s, size_t j, V& r, V& i) const { Deinterleave(q + 2 * (s * m + j), r, i); }
};

// The largest of the four lanes.
inline double Largest(V v) {
  alignas(32) double lanes[4];
  _mm256_store_pd(lanes, v);
  double most = lanes[0];
  for (int l = 1; l < 4; ++l) most = lanes[l] > most ? lanes[l] : most;
  return most;
}

}  // namespace

}  // namespace MPUG_AVX2_SPACE
}  // namespace mpug
