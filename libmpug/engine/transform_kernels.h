// The vector loops of the floating-point transform, built once per instruction set and chosen
// at run time, so one program runs on any x86-64 processor and uses the widest vectors it has
// (a build for other processors has the portable loops alone).
#pragma once

#include <cstddef>
#include <cstdint>

namespace mpug {

// Complex numbers are kept split: real parts in one array, imaginary parts in another.
// tw_re/tw_im hold, for every power of two h below the transform length, exp(-pi i j / h) at
// index h + j (j < h); one table serves every length up to its own.

// The loops every set has.
struct CoreKernels {
  // Decimation in frequency: natural order in, bit-reversed order out.
  void (*forward)(double* re, double* im, size_t n, const double* tw_re, const double* tw_im);
  // Decimation in time with conjugate twiddles: bit-reversed in, natural out, times n.
  void (*inverse)(double* re, double* im, size_t n, const double* tw_re, const double* tw_im);
  // One radix-2 pass over `count` pairs (z_j, z_j+h) with twiddles w_j, forward or inverse:
  // a part of a pass, for threads that split it.
  void (*forward_pairs)(double* re, double* im, size_t h, const double* w_re, const double* w_im,
                        size_t count);
  void (*inverse_pairs)(double* re, double* im, size_t h, const double* w_re, const double* w_im,
                        size_t count);
  // For a length 3m: the radix-3 pass that comes before (forward) or after (inverse) the three
  // power-of-two transforms of the thirds; w1 = W^j and w2 = W^2j for j < m, W = exp(-2 pi i/3m).
  // count of the m triples from j = 0 (the caller offsets re, im and the w arrays for a part).
  void (*forward3)(double* re, double* im, size_t m, size_t count, const double* w1_re,
                   const double* w1_im, const double* w2_re, const double* w2_im);
  void (*inverse3)(double* re, double* im, size_t m, size_t count, const double* w1_re,
                   const double* w1_im, const double* w2_re, const double* w2_im);
  // For a length 5m, as forward3/inverse3 (no parts): w holds the real parts of W^(r j) at
  // (2 r - 2) m + j and the imaginary ones at (2 r - 1) m + j for r = 1..4, W = exp(-2 pi i/5m).
  void (*forward5)(double* re, double* im, size_t m, const double* w);
  void (*inverse5)(double* re, double* im, size_t m, const double* w);
  // forward5 and inverse5 over `count` of the m indices from j = 0 (the caller offsets re, im
  // and w for a part), for threads that split the pass.
  void (*forward5_part)(double* re, double* im, size_t m, size_t count, const double* w);
  void (*inverse5_part)(double* re, double* im, size_t m, size_t count, const double* w);
  // z_j = (lo_j + i hi_j) w_j for j < n; hi may be null (all zero).
  void (*pack)(double* re, double* im, const double* lo, const double* hi, const double* w_re,
               const double* w_im, size_t n);
  // lo_j + i hi_j = z_j w_j (w: the inverse weights, already divided by the length), each
  // rounded to the nearest integer. Returns the largest distance to that integer.
  double (*unpack)(const double* re, const double* im, double* lo, double* hi, const double* w_re,
                   const double* w_im, size_t n);
  // z_j = scale z_j^2.
  void (*square)(double* re, double* im, size_t n, double scale);
  // z_j = z_j b_j.
  void (*multiply)(double* re, double* im, const double* b_re, const double* b_im, size_t n);
  // Moves carries between the n integer digits d (each below 2^52 in size) so that each lies in
  // [-2^(b-1), 2^(b-1)), without changing the value d + top 2^(bn); h is scratch of n. Three
  // rounds of vector splits, no carry chain: false when a digit is still outside that range
  // (rare), and then the caller finishes with an exact sequential pass.
  bool (*carry)(double* d, double* h, size_t n, int b, double* top);
  // d = a - s (s may be null: d = a; a may be d), then two of carry's three rounds, for digits
  // that need only be near balanced (a transform's input): the value d + top 2^(bn) is a - s,
  // and the largest |d_j + 1/2| is returned (at most about 2^(b-1) + 2^(m-2b) for inputs below
  // 2^m in size). h is scratch of n.
  double (*loose_carry)(double* d, const double* a, const double* s, double* h, size_t n, int b,
                        double* top);
  // For a power of two n: re_j = q_2j and im_j = q_2j+1 (j < n, q of 2n reals), then forward (its
  // first pass reading q where the kernels split the length): the cyclic product's input.
  void (*interleaved_forward)(double* re, double* im, const double* q, size_t n,
                              const double* tw_re, const double* tw_im);
  // For a length 3m: the same (j < 3m), then forward3 over all m columns (w: forward3's w1 and
  // w2 one after the other, as in TransformPlan), in one sweep.
  void (*interleaved_forward3)(double* re, double* im, const double* q, size_t m, const double* w);
  // For a length 5m: the same (j < 5m), then forward5, in one sweep.
  void (*interleaved_forward5)(double* re, double* im, const double* q, size_t m, const double* w);
  // The middle of a real cyclic product through a complex transform of its even (re) and odd
  // (im) samples: for `count` pairs of frequencies k at a + i and n - k at b - i, split the
  // spectrum into the even and odd samples' spectra, multiply them by the other factor's
  // (w holds six arrays of stride s, entry i of this run: its even samples' spectrum re, im,
  // its odd samples', and the odd samples' moved up one place, all divided by 2 n) and join
  // the result's two halves for the inverse.
  void (*cyclic_pairs)(double* re, double* im, size_t a, size_t b, size_t count, const double* w,
                       size_t s);
  // The end of the cyclic reduction, for L = 2 n digits of b bits: s = lo + hi + the product
  // (re_j at 2j, im_j at 2j + 1, each rounded to the nearest integer) into hi, then
  // t = s / 2 mod 2^(bL) - 1 (s even there) into t, which may be lo; t's digits are not yet
  // balanced. Returns the largest distance of the product to its integers.
  double (*cyclic_unpack)(const double* re, const double* im, const double* lo, double* hi,
                          double* t, size_t n, int b);
  // The value of the n integer digits d_j 2^(b j) mod 2^61 - 1, given shifts_r = b r mod 61 for
  // r < 61; all ones (no residue) when the digits are too large for it to be exact (sums of a
  // digit class j mod 61 at 2^50 or more).
  uint64_t (*residue)(const double* d, size_t n, const uint64_t* shifts);
};

// Steps joined into one sweep over the arrays, where a set has them (null where not): then the
// steps they join run one after another.
struct FusedKernels {
  // forward, then z_j = z_j b_j (or scale z_j^2 when b is null), then inverse, in one walk that
  // finishes each part of the array while it is in cache.
  void (*cycle)(double* re, double* im, size_t n, const double* tw_re, const double* tw_im,
                const double* b_re, const double* b_im, double scale);
  // For a power of two n: pack a (and a_hi) with the weights w, cycle, and unpack into lo, hi
  // with the weights wi (re, im then unspecified), in fewer sweeps at the lengths where that
  // pays; returns unpack's largest distance. Only in a set with cycle.
  double (*pack_cycle_unpack)(double* re, double* im, const double* a, const double* a_hi,
                              double* lo, double* hi, const double* w_re, const double* w_im,
                              const double* wi_re, const double* wi_im, size_t n,
                              const double* tw_re, const double* tw_im, const double* b_re,
                              const double* b_im, double scale);
  // For a length 3m, pack then forward3, and inverse3 then unpack (re, im then unspecified),
  // each in one sweep (w: forward3's w1 and w2 one after the other, as in TransformPlan).
  void (*pack_forward3)(double* re, double* im, const double* lo, const double* hi,
                        const double* w_re, const double* w_im, size_t m, const double* w);
  double (*inverse3_unpack)(double* re, double* im, double* lo, double* hi, const double* w_re,
                            const double* w_im, size_t m, const double* w);
  // For a length 5m, pack then forward5, and inverse5 then unpack (re, im then unspecified),
  // each in one sweep.
  void (*pack_forward5)(double* re, double* im, const double* lo, const double* hi,
                        const double* w_re, const double* w_im, size_t m, const double* w);
  double (*inverse5_unpack)(double* re, double* im, double* lo, double* hi, const double* w_re,
                            const double* w_im, size_t m, const double* w);
  // pack_forward5 and inverse5_unpack for the transform's own weights, exp(pi i j / 10 m) for
  // pack and their conjugates divided by 5 m for unpack, of which w_re, w_im hold only the first
  // fifth (j < m): part s takes them times exp(pi i s / 10), or its conjugate, made on the way,
  // so that the sweep reads two streams of weights instead of ten.
  void (*pack_forward5_fifth)(double* re, double* im, const double* lo, const double* hi,
                              const double* w_re, const double* w_im, size_t m, const double* w);
  double (*inverse5_unpack_fifth)(double* re, double* im, double* lo, double* hi,
                                  const double* w_re, const double* w_im, size_t m,
                                  const double* w);
};

struct TransformKernels {
  const char* name;
  CoreKernels core;
  FusedKernels fused;
};

// exp(pi i s / 10) for s < 5: from one fifth of a length 5m's weights to the next
// (pack_forward5_fifth, inverse5_unpack_fifth). Not inline: each build of the loops keeps its own
// copy, so nothing it uses is shared with another build.
constexpr double kTenthRe[5] = {1, 0.95105651629515357211643933337938214,
                                0.80901699437494742410229341718281906,
                                0.58778525229247312916870595463907277,
                                0.30901699437494742410229341718281906};
constexpr double kTenthIm[5] = {0, 0.30901699437494742410229341718281906,
                                0.58778525229247312916870595463907277,
                                0.80901699437494742410229341718281906,
                                0.95105651629515357211643933337938214};

// Digit k of t = s / 2 mod 2^(bL) - 1 from s_k and s_k+1 (integers, s even as a whole):
// floor(s_k / 2) (the rounding of s_k / 2 - 1/4) and the lowest bit of s_k+1 as its top,
// half = 2^(b-1): cyclic_unpack's halving, digit by digit. Internal linkage: the builds of the
// loops for wider instruction sets call it too, and a copy they emitted must never be the one the
// linker keeps for the others.
static inline double HalfOfSum(double s, double s_next, double half) {
  const double magic = 6755399441055744.0;  // 1.5 2^52: adding it rounds to an integer
  const double down = ((0.5 * s - 0.25) + magic) - magic;
  const double next = ((0.5 * s_next - 0.25) + magic) - magic;
  return down + (s_next - 2 * next) * half;
}

const TransformKernels& PortableKernels();
// The avx2 build of the loops with the hand-written AVX2 + FMA power-of-two transforms in place
// of forward and inverse, and with cycle and the fused entries (in builds with MPUG_X86 only).
const TransformKernels& Avx2Kernels();
// The avx2 build of the loops alone, which the benchmarks and tests compare it with (the same).
const TransformKernels& Avx2LoopKernels();

// The fastest set this processor runs: the hand-written one where it has AVX2 and FMA (on
// AVX-512 processors too, where it beat the compiler-vectorised AVX-512 loops at every size; see
// the README), else PortableKernels(), which is always there.
const TransformKernels& BestKernels();

}  // namespace mpug
