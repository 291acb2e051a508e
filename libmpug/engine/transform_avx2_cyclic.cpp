// The cyclic reduction's end in AVX2 + FMA vectors: the product's rounding, the sum with y's
// halves and its halving, in one sweep.
#include "transform_avx2.h"

namespace mpug {
namespace MPUG_AVX2_SPACE {
namespace {

// The end of the cyclic reduction (see transform_kernels.inc) in one sweep instead of two: each
// turn sums eight digits (s = lo + hi + the rounded product, into hi) and halves them, except that
// a digit's halving takes the lowest bit of the digit above, so the last four wait for the next
// turn's first bit (the top ones for digit 0's). t may be lo: its digits are written after they
// were read. The same digits as the loops.
double CyclicUnpack(const double* re, const double* im, const double* lo, double* hi, double* t,
                    size_t n, int b) {
  if (n % 4) return Loops().core.cyclic_unpack(re, im, lo, hi, t, n, b);
  const V sign = _mm256_set1_pd(-0.0), half = _mm256_set1_pd(0.5), quarter = _mm256_set1_pd(-0.25);
  const V top = _mm256_set1_pd(double(1ull << (b - 1))), two = _mm256_set1_pd(2.0);
  constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  V worst = _mm256_setzero_pd();
  // floor(s / 2) as the rounding of s / 2 - 1/4, and the lowest bit s - 2 floor(s / 2).
  const auto halve = [&](V s, V& down, V& bit) {
    down = _mm256_round_pd(_mm256_fmadd_pd(s, half, quarter), kNearest);
    bit = _mm256_fnmadd_pd(two, down, s);
  };
  // [x1, x2, x3, y0]: the bits of the digits one place up.
  const auto up = [](V x, V y) {
    return _mm256_shuffle_pd(x, _mm256_permute2f128_pd(x, y, 0x21), 0x5);
  };
  V first_bit = _mm256_setzero_pd(), last_down = first_bit, last_bit = first_bit;
  for (size_t j = 0; j < n; j += 4) {
    const V a = Load(re + j), c = Load(im + j);
    const V ra = _mm256_round_pd(a, kNearest), rc = _mm256_round_pd(c, kNearest);
    worst = _mm256_max_pd(worst, _mm256_andnot_pd(sign, _mm256_sub_pd(a, ra)));
    worst = _mm256_max_pd(worst, _mm256_andnot_pd(sign, _mm256_sub_pd(c, rc)));
    // re_j at digit 2j, im_j at 2j + 1.
    const V l = _mm256_unpacklo_pd(ra, rc), h = _mm256_unpackhi_pd(ra, rc);
    const size_t k = 2 * j;
    const V s0 = _mm256_add_pd(Load(hi + k),
                               _mm256_add_pd(Load(lo + k), _mm256_permute2f128_pd(l, h, 0x20)));
    const V s1 = _mm256_add_pd(Load(hi + k + 4),
                               _mm256_add_pd(Load(lo + k + 4), _mm256_permute2f128_pd(l, h, 0x31)));
    Store(hi + k, s0);
    Store(hi + k + 4, s1);
    V d0, b0, d1, b1;
    halve(s0, d0, b0);
    halve(s1, d1, b1);
    if (j == 0)
      first_bit = b0;
    else
      Store(t + k - 4, _mm256_fmadd_pd(up(last_bit, b0), top, last_down));
    Store(t + k, _mm256_fmadd_pd(up(b0, b1), top, d0));
    last_down = d1;
    last_bit = b1;
  }
  Store(t + 2 * n - 4, _mm256_fmadd_pd(up(last_bit, first_bit), top, last_down));
  return Largest(worst);
}

}  // namespace

void AddCyclicEnd(TransformKernels& k) { k.core.cyclic_unpack = CyclicUnpack; }

}  // namespace MPUG_AVX2_SPACE
}  // namespace mpug
