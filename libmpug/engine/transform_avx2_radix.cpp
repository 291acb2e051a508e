// The radix-3 and radix-5 passes in AVX2 + FMA vectors, with the powers of W^j made from it, on
// copies of a few columns where the strides would crowd one cache set, and with pack's or
// unpack's sweep or q's deinterleaving taken into them.
#include "transform_avx2.h"
#include "transform_avx2_pack.h"

namespace mpug {
namespace MPUG_AVX2_SPACE {
namespace {

// The radix-3 passes of a length 3m (see transform_kernels.inc), W^2j computed from W^j, over
// the first count columns (a multiple of 4); `in` and `out` as for the radix-5 passes below.
template <class In, class Out>
inline void Forward3Body(size_t count, const double* w1r, const double* w1i, In in, Out out) {
  const V c = _mm256_set1_pd(0.86602540378443864676372317075294), half = _mm256_set1_pd(0.5);
  for (size_t j = 0; j < count; j += 4) {
    V x0r, x0i, x1r, x1i, x2r, x2i;
    in(0, j, x0r, x0i);
    in(1, j, x1r, x1i);
    in(2, j, x2r, x2i);
    const V tr = _mm256_add_pd(x1r, x2r), ti = _mm256_add_pd(x1i, x2i);
    const V dr = _mm256_sub_pd(x1r, x2r), di = _mm256_sub_pd(x1i, x2i);
    const V sr = _mm256_fnmadd_pd(half, tr, x0r), si = _mm256_fnmadd_pd(half, ti, x0i);
    const V ur = _mm256_mul_pd(c, di), ui = _mm256_mul_pd(c, dr);  // -i c (x1 - x2) = ur - i ui
    out(0, j, _mm256_add_pd(x0r, tr), _mm256_add_pd(x0i, ti));
    const V ar = Load(w1r + j), ai = Load(w1i + j);
    V br = ar, bi = ai;
    Mul(br, bi, ar, ai);
    V y1r = _mm256_add_pd(sr, ur), y1i = _mm256_sub_pd(si, ui);
    V y2r = _mm256_sub_pd(sr, ur), y2i = _mm256_add_pd(si, ui);
    Mul(y1r, y1i, ar, ai);
    Mul(y2r, y2i, br, bi);
    out(1, j, y1r, y1i);
    out(2, j, y2r, y2i);
  }
}

template <class In, class Out>
inline void Inverse3Body(size_t count, const double* w1r, const double* w1i, In in, Out out) {
  const V c = _mm256_set1_pd(0.86602540378443864676372317075294), half = _mm256_set1_pd(0.5);
  for (size_t j = 0; j < count; j += 4) {
    const V ar = Load(w1r + j), ai = Load(w1i + j);
    V br = ar, bi = ai;
    Mul(br, bi, ar, ai);
    V x0r, x0i, z1r, z1i, z2r, z2i;
    in(1, j, z1r, z1i);
    in(2, j, z2r, z2i);
    MulConj(z1r, z1i, ar, ai);
    MulConj(z2r, z2i, br, bi);
    in(0, j, x0r, x0i);
    const V tr = _mm256_add_pd(z1r, z2r), ti = _mm256_add_pd(z1i, z2i);
    const V dr = _mm256_sub_pd(z1r, z2r), di = _mm256_sub_pd(z1i, z2i);
    const V sr = _mm256_fnmadd_pd(half, tr, x0r), si = _mm256_fnmadd_pd(half, ti, x0i);
    const V ur = _mm256_mul_pd(c, di), ui = _mm256_mul_pd(c, dr);  // i c (z1 - z2) = -ur + i ui
    out(0, j, _mm256_add_pd(x0r, tr), _mm256_add_pd(x0i, ti));
    out(1, j, _mm256_sub_pd(sr, ur), _mm256_add_pd(si, ui));
    out(2, j, _mm256_add_pd(sr, ur), _mm256_sub_pd(si, ui));
  }
}

// The radix-5 passes of a length 5m (see transform_kernels.inc) with only W^j loaded: W^2j, W^3j
// and W^4j are its products, which saves six of the pass's eighteen streams of loads.
constexpr double kC1 = 0.30901699437494742410229341718281906;   // cos(2 pi / 5)
constexpr double kC2 = -0.80901699437494742410229341718281906;  // cos(4 pi / 5)
constexpr double kS1 = 0.95105651629515357211643933337938214;   // sin(2 pi / 5)
constexpr double kS2 = 0.58778525229247312916870595463907277;   // sin(4 pi / 5)

struct Five {
  V r[5], i[5];
};

// y_r = sum over s of x_s w5^(r s) (w5 = exp(-2 pi i / 5)), conjugate w5 for the inverse.
inline void FivePoint(Five& x, bool inverse) {
  const V c1 = _mm256_set1_pd(kC1), c2 = _mm256_set1_pd(kC2);
  const V s1 = _mm256_set1_pd(kS1), s2 = _mm256_set1_pd(kS2);
  const V t1r = _mm256_add_pd(x.r[1], x.r[4]), t1i = _mm256_add_pd(x.i[1], x.i[4]);
  const V t3r = _mm256_sub_pd(x.r[1], x.r[4]), t3i = _mm256_sub_pd(x.i[1], x.i[4]);
  const V t2r = _mm256_add_pd(x.r[2], x.r[3]), t2i = _mm256_add_pd(x.i[2], x.i[3]);
  const V t4r = _mm256_sub_pd(x.r[2], x.r[3]), t4i = _mm256_sub_pd(x.i[2], x.i[3]);
  const V a1r = _mm256_fmadd_pd(c2, t2r, _mm256_fmadd_pd(c1, t1r, x.r[0]));
  const V a1i = _mm256_fmadd_pd(c2, t2i, _mm256_fmadd_pd(c1, t1i, x.i[0]));
  const V a2r = _mm256_fmadd_pd(c1, t2r, _mm256_fmadd_pd(c2, t1r, x.r[0]));
  const V a2i = _mm256_fmadd_pd(c1, t2i, _mm256_fmadd_pd(c2, t1i, x.i[0]));
  const V b1r = _mm256_fmadd_pd(s2, t4r, _mm256_mul_pd(s1, t3r));
  const V b1i = _mm256_fmadd_pd(s2, t4i, _mm256_mul_pd(s1, t3i));
  const V b2r = _mm256_fnmadd_pd(s1, t4r, _mm256_mul_pd(s2, t3r));
  const V b2i = _mm256_fnmadd_pd(s1, t4i, _mm256_mul_pd(s2, t3i));
  x.r[0] = _mm256_add_pd(x.r[0], _mm256_add_pd(t1r, t2r));
  x.i[0] = _mm256_add_pd(x.i[0], _mm256_add_pd(t1i, t2i));
  // y1 = a1 - i b1, y4 = a1 + i b1, y2 = a2 - i b2, y3 = a2 + i b2; the inverse's y1 is the
  // forward's y4 and its y2 the forward's y3.
  const int one = inverse ? 4 : 1, two = inverse ? 3 : 2;
  x.r[one] = _mm256_add_pd(a1r, b1i);
  x.i[one] = _mm256_sub_pd(a1i, b1r);
  x.r[5 - one] = _mm256_sub_pd(a1r, b1i);
  x.i[5 - one] = _mm256_add_pd(a1i, b1r);
  x.r[two] = _mm256_add_pd(a2r, b2i);
  x.i[two] = _mm256_sub_pd(a2i, b2r);
  x.r[5 - two] = _mm256_sub_pd(a2r, b2i);
  x.i[5 - two] = _mm256_add_pd(a2i, b2r);
}

// W^j, W^2j = W^j W^j, W^3j = W^2j W^j and W^4j = W^2j W^2j from W^j at w1.
inline void FivePowers(V (&wr)[4], V (&wi)[4], const double* w1r, const double* w1i) {
  wr[0] = Load(w1r);
  wi[0] = Load(w1i);
  wr[1] = wr[0];
  wi[1] = wi[0];
  Mul(wr[1], wi[1], wr[0], wi[0]);
  wr[2] = wr[1];
  wi[2] = wi[1];
  Mul(wr[2], wi[2], wr[0], wi[0]);
  wr[3] = wr[1];
  wi[3] = wi[1];
  Mul(wr[3], wi[3], wr[1], wi[1]);
}

// The passes over m columns of five values each: `in(s, j, r, i)` gives value s of columns
// j .. j + 3 and `out` takes them back, so the same pass reads the array, a copy, or pack's inputs.
template <class In, class Out>
inline void Forward5Body(size_t m, const double* w, In in, Out out) {
  for (size_t j = 0; j < m; j += 4) {
    Five x;
    for (size_t s = 0; s < 5; ++s) in(s, j, x.r[s], x.i[s]);
    FivePoint(x, false);
    V wr[4], wi[4];
    FivePowers(wr, wi, w + j, w + m + j);
    for (size_t s = 1; s < 5; ++s) Mul(x.r[s], x.i[s], wr[s - 1], wi[s - 1]);
    for (size_t s = 0; s < 5; ++s) out(s, j, x.r[s], x.i[s]);
  }
}

template <class In, class Out>
inline void Inverse5Body(size_t m, const double* w, In in, Out out) {
  for (size_t j = 0; j < m; j += 4) {
    V wr[4], wi[4];
    FivePowers(wr, wi, w + j, w + m + j);
    Five x;
    for (size_t s = 0; s < 5; ++s) in(s, j, x.r[s], x.i[s]);
    for (size_t s = 1; s < 5; ++s) MulConj(x.r[s], x.i[s], wr[s - 1], wi[s - 1]);
    FivePoint(x, true);
    for (size_t s = 0; s < 5; ++s) out(s, j, x.r[s], x.i[s]);
  }
}

// The table's radix-3 entries (forward before the thirds' transforms, inverse after them); the
// last count % 4 columns go to the loops.
template <bool kForward>
void Radix3(double* re, double* im, size_t m, size_t count, const double* w1r, const double* w1i,
            const double* w2r, const double* w2i) {
  const size_t whole = count / 4 * 4;
  if (kForward)
    Forward3Body(whole, w1r, w1i, InArray{re, im, m}, OutArray{re, im, m});
  else
    Inverse3Body(whole, w1r, w1i, InArray{re, im, m}, OutArray{re, im, m});
  if (whole < count) {
    const TransformKernels& loops = Loops();
    (kForward ? loops.core.forward3 : loops.core.inverse3)(re + whole, im + whole, m, count - whole,
                                                 w1r + whole, w1i + whole, w2r + whole,
                                                 w2i + whole);
  }
}

void Forward5Direct(double* re, double* im, size_t m, const double* w) {
  Forward5Body(m, w, InArray{re, im, m}, OutArray{re, im, m});
}

void Inverse5Direct(double* re, double* im, size_t m, const double* w) {
  Inverse5Body(m, w, InArray{re, im, m}, OutArray{re, im, m});
}

// From a stride of 4 KB up, the ten streams of a radix-5 pass (and W^j's two) all fall in one
// first-level cache set, more than it holds: the pass then runs on a copy of a few columns at a
// time (32 columns: each cache line is read and written whole, and the copy stays in cache).
// The passes that take pack's weights on the way in or unpack's on the way out use such copies
// too. (For radix 3 the same copies were measured 2-7 % slower than the separate sweeps.)
constexpr size_t kChunk = 32;

// Columns j .. j + kChunk of the R parts of a length R m, and W^j for them (W^j's real parts at
// w[j], imaginary parts at w[m + j] in the radix-3 and radix-5 tables alike).
template <size_t R>
struct Columns {
  alignas(32) double r[R * kChunk], i[R * kChunk], w[2 * kChunk];

  void Twiddles(const double* from, size_t m, size_t j) {
    for (size_t k = 0; k < kChunk; k += 4) {
      Store(w + k, Load(from + j + k));
      Store(w + kChunk + k, Load(from + m + j + k));
    }
  }
  void In(const double* re, const double* im, size_t m, size_t j) {
    for (size_t s = 0; s < R; ++s)
      for (size_t k = 0; k < kChunk; k += 4) {
        Store(r + s * kChunk + k, Load(re + s * m + j + k));
        Store(i + s * kChunk + k, Load(im + s * m + j + k));
      }
  }
  void Out(double* re, double* im, size_t m, size_t j) const {
    for (size_t s = 0; s < R; ++s)
      for (size_t k = 0; k < kChunk; k += 4) {
        Store(re + s * m + j + k, Load(r + s * kChunk + k));
        Store(im + s * m + j + k, Load(i + s * kChunk + k));
      }
  }
  // From a pass's source (InPack, InPackFifth) and to its destination (OutUnpack, ...).
  template <class In>
  void From(In in, size_t j) {
    for (size_t s = 0; s < R; ++s)
      for (size_t k = 0; k < kChunk; k += 4) {
        V zr, zi;
        in(s, j + k, zr, zi);
        Store(r + s * kChunk + k, zr);
        Store(i + s * kChunk + k, zi);
      }
  }
  template <class Out>
  void To(Out out, size_t j) const {
    for (size_t s = 0; s < R; ++s)
      for (size_t k = 0; k < kChunk; k += 4)
        out(s, j + k, Load(r + s * kChunk + k), Load(i + s * kChunk + k));
  }
};

using Pass = void (*)(double*, double*, size_t, const double*);

// A radix-R pass through column copies: each chunk of columns is loaded (load(c, j)), passed
// with its twiddles and stored (store(c, j)); the three forms differ only in source and
// destination.
template <size_t R, Pass P, class Load, class Store>
void ColumnPass(size_t m, const double* w, Load load, Store store) {
  Columns<R> c;
  for (size_t j = 0; j < m; j += kChunk) {
    load(c, j);
    c.Twiddles(w, m, j);
    P(c.r, c.i, kChunk, c.w);
    store(c, j);
  }
}

template <size_t R, Pass P>
void ChunkedPass(double* re, double* im, size_t m, const double* w) {
  ColumnPass<R, P>(
      m, w, [&](Columns<R>& c, size_t j) { c.In(re, im, m, j); },
      [&](const Columns<R>& c, size_t j) { c.Out(re, im, m, j); });
}

// pack (z_j = (lo_j + i hi_j) w_j, from `in`), then the forward pass: one sweep instead of two.
template <size_t R, Pass P, class In>
void PackedPass(double* re, double* im, In in, size_t m, const double* w) {
  ColumnPass<R, P>(
      m, w, [&](Columns<R>& c, size_t j) { c.From(in, j); },
      [&](const Columns<R>& c, size_t j) { c.Out(re, im, m, j); });
}

// The inverse pass, then unpack's weights and rounding into lo, hi (`out`, an OutUnpack or
// OutUnpackFifth whose worst it raises; re, im keep their values).
template <size_t R, Pass P, class Out>
void UnpackedPass(double* re, double* im, Out out, size_t m, const double* w) {
  ColumnPass<R, P>(
      m, w, [&](Columns<R>& c, size_t j) { c.In(re, im, m, j); },
      [&](const Columns<R>& c, size_t j) { c.To(out, j); });
}

void Forward5(double* re, double* im, size_t m, const double* w) {
  if (m % 4) return Loops().core.forward5(re, im, m, w);
  if (m < 512 || m % kChunk) return Forward5Direct(re, im, m, w);
  ChunkedPass<5, Forward5Direct>(re, im, m, w);
}

void Inverse5(double* re, double* im, size_t m, const double* w) {
  if (m % 4) return Loops().core.inverse5(re, im, m, w);
  if (m < 512 || m % kChunk) return Inverse5Direct(re, im, m, w);
  ChunkedPass<5, Inverse5Direct>(re, im, m, w);
}

// pack_forward5 and inverse5_unpack on their sources and destinations (m a multiple of 4):
// directly below a stride of 4 KB (or where m is no multiple of the column chunk), through column
// copies from there up.
template <class In>
void PackThenForward5(double* re, double* im, In in, size_t m, const double* w) {
  if (m < 512 || m % kChunk) return Forward5Body(m, w, in, OutArray{re, im, m});
  PackedPass<5, Forward5Direct>(re, im, in, m, w);
}

template <class Out>
void Inverse5ThenUnpack(double* re, double* im, Out out, size_t m, const double* w) {
  if (m < 512 || m % kChunk) return Inverse5Body(m, w, InArray{re, im, m}, out);
  UnpackedPass<5, Inverse5Direct>(re, im, out, m, w);
}

void PackForward5(double* re, double* im, const double* lo, const double* hi, const double* w_re,
                  const double* w_im, size_t m, const double* w) {
  if (m % 4) {
    Pack(re, im, lo, hi, w_re, w_im, 5 * m);
    return Forward5(re, im, m, w);
  }
  PackThenForward5(re, im, InPack{lo, hi, w_re, w_im, m}, m, w);
}

double Inverse5Unpack(double* re, double* im, double* lo, double* hi, const double* w_re,
                      const double* w_im, size_t m, const double* w) {
  if (m % 4) {
    Inverse5(re, im, m, w);
    return Unpack(re, im, lo, hi, w_re, w_im, 5 * m);
  }
  V worst = _mm256_setzero_pd();
  Inverse5ThenUnpack(re, im, OutUnpack{lo, hi, w_re, w_im, m, &worst}, m, w);
  return Largest(worst);
}

void InterleavedForward5(double* re, double* im, const double* q, size_t m, const double* w) {
  if (m % 4) return Loops().core.interleaved_forward5(re, im, q, m, w);
  PackThenForward5(re, im, InInterleaved{q, m}, m, w);
}

// The radix-3 pass reading q directly up to a stride of 4 KB, as PackForward3; above, the two
// sweeps.
void InterleavedForward3(double* re, double* im, const double* q, size_t m, const double* w) {
  if (m % 4 == 0 && m < 512)
    return Forward3Body(m, w, w + m, InInterleaved{q, m}, OutArray{re, im, m});
  for (size_t j = 0; j < 3 * m; ++j) {
    re[j] = q[2 * j];
    im[j] = q[2 * j + 1];
  }
  Radix3<true>(re, im, m, m, w, w + m, w + 2 * m, w + 3 * m);
}

// The same with only the first fifth of the weights (see pack_forward5_fifth).
void PackForward5Fifth(double* re, double* im, const double* lo, const double* hi,
                       const double* w_re, const double* w_im, size_t m, const double* w) {
  if (m % 4) return Loops().fused.pack_forward5_fifth(re, im, lo, hi, w_re, w_im, m, w);
  PackThenForward5(re, im, InPackFifth{lo, hi, w_re, w_im, m}, m, w);
}

double Inverse5UnpackFifth(double* re, double* im, double* lo, double* hi, const double* w_re,
                           const double* w_im, size_t m, const double* w) {
  if (m % 4)
    return Loops().fused.inverse5_unpack_fifth(re, im, lo, hi, w_re, w_im, m, w);
  V worst = _mm256_setzero_pd();
  Inverse5ThenUnpack(re, im, OutUnpackFifth{lo, hi, w_re, w_im, m, &worst}, m, w);
  return Largest(worst);
}

// The same for a length 3m (w: forward3's w1, then w2) up to a stride of 4 KB; above, where its
// streams share a cache set, the separate sweeps were measured faster (and copies slower still).
void PackForward3(double* re, double* im, const double* lo, const double* hi, const double* w_re,
                  const double* w_im, size_t m, const double* w) {
  if (m % 4 || m >= 512) {
    Pack(re, im, lo, hi, w_re, w_im, 3 * m);
    return Radix3<true>(re, im, m, m, w, w + m, w + 2 * m, w + 3 * m);
  }
  Forward3Body(m, w, w + m, InPack{lo, hi, w_re, w_im, m}, OutArray{re, im, m});
}

double Inverse3Unpack(double* re, double* im, double* lo, double* hi, const double* w_re,
                      const double* w_im, size_t m, const double* w) {
  if (m % 4 || m >= 512) {
    Radix3<false>(re, im, m, m, w, w + m, w + 2 * m, w + 3 * m);
    return Unpack(re, im, lo, hi, w_re, w_im, 3 * m);
  }
  V worst = _mm256_setzero_pd();
  Inverse3Body(m, w, w + m, InArray{re, im, m}, OutUnpack{lo, hi, w_re, w_im, m, &worst});
  return Largest(worst);
}

}  // namespace

void AddRadix(TransformKernels& k) {
  k.core.forward3 = Radix3<true>;
  k.core.inverse3 = Radix3<false>;
  k.core.forward5 = Forward5;
  k.core.inverse5 = Inverse5;
  k.core.interleaved_forward3 = InterleavedForward3;
  k.core.interleaved_forward5 = InterleavedForward5;
  k.fused.pack_forward3 = PackForward3;
  k.fused.inverse3_unpack = Inverse3Unpack;
  k.fused.pack_forward5 = PackForward5;
  k.fused.inverse5_unpack = Inverse5Unpack;
  k.fused.pack_forward5_fifth = PackForward5Fifth;
  k.fused.inverse5_unpack_fifth = Inverse5UnpackFifth;
}

}  // namespace MPUG_AVX2_SPACE
}  // namespace mpug
