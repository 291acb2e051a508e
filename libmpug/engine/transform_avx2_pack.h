// pack's and unpack's steps in AVX2 + FMA vectors, four values at a time with the weights loaded
// or made on the way, as the sources and destinations of the transforms' passes that take them
// into their first and last sweeps, and over whole arrays.
#pragma once

#include "transform_avx2.h"

namespace mpug {
namespace MPUG_AVX2_SPACE {
namespace {

// pack's z = (lo + i hi) w and unpack's rounding of z w for four values, with the weights w given
// or loaded from their tables.
inline void PackFour(const double* lo, const double* hi, size_t at, V wr, V wi, V& zr, V& zi) {
  const V l = Load(lo + at);
  zr = _mm256_mul_pd(l, wr);
  zi = _mm256_mul_pd(l, wi);
  if (hi) {
    const V h = Load(hi + at);
    zr = _mm256_fnmadd_pd(h, wi, zr);
    zi = _mm256_fmadd_pd(h, wr, zi);
  }
}

inline void PackFour(const double* lo, const double* hi, const double* w_re, const double* w_im,
                     size_t at, V& zr, V& zi) {
  PackFour(lo, hi, at, Load(w_re + at), Load(w_im + at), zr, zi);
}

inline void UnpackFour(V zr, V zi, double* lo, double* hi, size_t at, V wr, V wi, V& worst) {
  const V sign = _mm256_set1_pd(-0.0);
  const V a = _mm256_fmsub_pd(zr, wr, _mm256_mul_pd(zi, wi));
  const V b = _mm256_fmadd_pd(zr, wi, _mm256_mul_pd(zi, wr));
  const V ra = _mm256_round_pd(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const V rb = _mm256_round_pd(b, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  worst = _mm256_max_pd(worst, _mm256_andnot_pd(sign, _mm256_sub_pd(a, ra)));
  worst = _mm256_max_pd(worst, _mm256_andnot_pd(sign, _mm256_sub_pd(b, rb)));
  Store(lo + at, ra);
  Store(hi + at, rb);
}

inline void UnpackFour(V zr, V zi, double* lo, double* hi, const double* w_re, const double* w_im,
                       size_t at, V& worst) {
  UnpackFour(zr, zi, lo, hi, at, Load(w_re + at), Load(w_im + at), worst);
}

// The weights of part s of a length 5m from the first fifth's: w_(s m + j) = w_j exp(pi i s / 10)
// for pack's exp(pi i j / 10 m), and the conjugate for unpack's (see pack_forward5_fifth).
template <bool kConjugate>
inline void FifthWeights(const double* w_re, const double* w_im, size_t s, size_t j, V& wr,
                         V& wi) {
  wr = Load(w_re + j);
  wi = Load(w_im + j);
  if (s == 0) return;
  const V cr = _mm256_set1_pd(kTenthRe[s]), ci = _mm256_set1_pd(kTenthIm[s]);
  if (kConjugate)
    MulConj(wr, wi, cr, ci);
  else
    Mul(wr, wi, cr, ci);
}

// Where pack's and unpack's weights come from: the whole table (entry `at`), or the first fifth's
// entry j of a length 5m (part s).
struct WholeTable {
  static void Get(const double* w_re, const double* w_im, size_t /*s*/, size_t at, size_t /*j*/,
                  V& wr, V& wi) {
    wr = Load(w_re + at);
    wi = Load(w_im + at);
  }
};

template <bool kConjugate>
struct FirstFifth {
  static void Get(const double* w_re, const double* w_im, size_t s, size_t /*at*/, size_t j,
                  V& wr, V& wi) {
    FifthWeights<kConjugate>(w_re, w_im, s, j, wr, wi);
  }
};

// pack's inputs as the source of a pass, and unpack's outputs as its destination.
template <class Weights>
struct InPackBy {
  const double *lo, *hi, *w_re, *w_im;
  size_t m;
  void operator()(size_t s, size_t j, V& r, V& i) const {
    V wr, wi;
    Weights::Get(w_re, w_im, s, s * m + j, j, wr, wi);
    PackFour(lo, hi, s * m + j, wr, wi, r, i);
  }
};

template <class Weights>
struct OutUnpackBy {
  double *lo, *hi;
  const double *w_re, *w_im;
  size_t m;
  V* worst;
  void operator()(size_t s, size_t j, V r, V i) const {
    V wr, wi;
    Weights::Get(w_re, w_im, s, s * m + j, j, wr, wi);
    UnpackFour(r, i, lo, hi, s * m + j, wr, wi, *worst);
  }
};

using InPack = InPackBy<WholeTable>;
using OutUnpack = OutUnpackBy<WholeTable>;
using InPackFifth = InPackBy<FirstFifth<false>>;
using OutUnpackFifth = OutUnpackBy<FirstFifth<true>>;

inline void Pack(double* re, double* im, const double* lo, const double* hi, const double* w_re,
          const double* w_im, size_t n) {
  if (n % 4) return Loops().core.pack(re, im, lo, hi, w_re, w_im, n);
  for (size_t j = 0; j < n; j += 4) {
    V zr, zi;
    PackFour(lo, hi, w_re, w_im, j, zr, zi);
    Store(re + j, zr);
    Store(im + j, zi);
  }
}

inline double Unpack(const double* re, const double* im, double* lo, double* hi, const double* w_re,
              const double* w_im, size_t n) {
  if (n % 4) return Loops().core.unpack(re, im, lo, hi, w_re, w_im, n);
  V worst = _mm256_setzero_pd();
  for (size_t j = 0; j < n; j += 4)
    UnpackFour(Load(re + j), Load(im + j), lo, hi, w_re, w_im, j, worst);
  return Largest(worst);
}

}  // namespace
}  // namespace MPUG_AVX2_SPACE
}  // namespace mpug
