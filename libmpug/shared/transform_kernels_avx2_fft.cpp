// The power-of-two transforms written out in AVX2 + FMA vectors: the last four passes of each block
// of 16 in registers, blocks of the array finished one after another while they sit in the first
// level cache, and the pointwise product done between the two halves of that walk.
#include <immintrin.h>

#include "transform_kernels.h"

// Like the loops of transform_kernels.inc, nothing here may call an inline library function: it
// could be shared with code built for another instruction set.

namespace mpug {
namespace {

using V = __m256d;

// Up to this length (complex values: 16 KB of data, and the twiddles of the same size) a
// transform runs pass after pass over the whole block; above, one radix-2 pass splits it into
// halves that are finished one by one (a radix-4 pass there would put its four streams, a
// multiple of 4 KB apart, in one first-level cache set).
constexpr size_t kBlock = 1024;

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

// Any power of two, one pair at a time: the lengths below 16.
void ForwardSmall(double* re, double* im, size_t n, const double* tw_re, const double* tw_im) {
  for (size_t h = n / 2; h >= 1; h /= 2)
    for (size_t s = 0; s < n; s += 2 * h)
      for (size_t j = 0; j < h; ++j) {
        double* ar = re + s + j;
        double* ai = im + s + j;
        const double ur = ar[0], ui = ai[0], vr = ar[h], vi = ai[h];
        ar[0] = ur + vr;
        ai[0] = ui + vi;
        const double dr = ur - vr, di = ui - vi, wr = tw_re[h + j], wi = tw_im[h + j];
        ar[h] = dr * wr - di * wi;
        ai[h] = dr * wi + di * wr;
      }
}

void InverseSmall(double* re, double* im, size_t n, const double* tw_re, const double* tw_im) {
  for (size_t h = 1; h < n; h *= 2)
    for (size_t s = 0; s < n; s += 2 * h)
      for (size_t j = 0; j < h; ++j) {
        double* ar = re + s + j;
        double* ai = im + s + j;
        const double xr = ar[h], xi = ai[h], wr = tw_re[h + j], wi = tw_im[h + j];
        const double vr = xr * wr + xi * wi, vi = xi * wr - xr * wi;
        const double ur = ar[0], ui = ai[0];
        ar[0] = ur + vr;
        ai[0] = ui + vi;
        ar[h] = ur - vr;
        ai[h] = ui - vi;
      }
}

// The radix-2 butterflies: (u, v) -> (u + v, (u - v) w) and its inverse (u + v w*, u - v w*).
inline void ForwardPair(V& ur, V& ui, V& vr, V& vi, V wr, V wi) {
  V dr = _mm256_sub_pd(ur, vr), di = _mm256_sub_pd(ui, vi);
  Mul(dr, di, wr, wi);
  ur = _mm256_add_pd(ur, vr);
  ui = _mm256_add_pd(ui, vi);
  vr = dr;
  vi = di;
}

inline void InversePair(V& ur, V& ui, V& vr, V& vi, V wr, V wi) {
  MulConj(vr, vi, wr, wi);
  const V sr = _mm256_add_pd(ur, vr), si = _mm256_add_pd(ui, vi);
  vr = _mm256_sub_pd(ur, vr);
  vi = _mm256_sub_pd(ui, vi);
  ur = sr;
  ui = si;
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

// One radix-2 pass of half-size h (a multiple of 4) over one block of 2h.
template <void (*Pair)(V&, V&, V&, V&, V, V), class In, class Out>
void Pass2Body(size_t h, const double* tw_re, const double* tw_im, In in, Out out) {
  for (size_t j = 0; j < h; j += 4) {
    V ur, ui, vr, vi;
    in(0, j, ur, ui);
    in(1, j, vr, vi);
    Pair(ur, ui, vr, vi, Load(tw_re + h + j), Load(tw_im + h + j));
    out(0, j, ur, ui);
    out(1, j, vr, vi);
  }
}

template <void (*Pair)(V&, V&, V&, V&, V, V)>
void Pass2(double* re, double* im, size_t h, const double* tw_re, const double* tw_im) {
  Pass2Body<Pair>(h, tw_re, tw_im, InArray{re, im, h}, OutArray{re, im, h});
}

constexpr auto ForwardPass2 = Pass2<ForwardPair>;
constexpr auto InversePass2 = Pass2<InversePair>;

// The passes of half-size 2q and q (q a multiple of 4) over one block of 4q. The second twiddle
// of the first pass, W^(j + q) of 4q, is -i W^j and costs no loads.
// The values come from `in` (parts q apart, as InArray{re, im, q}) and go to re, im.
template <class In>
void ForwardPass4Body(double* re, double* im, size_t q, const double* tw_re, const double* tw_im,
                      In in) {
  const double *war = tw_re + 2 * q, *wai = tw_im + 2 * q, *wcr = tw_re + q, *wci = tw_im + q;
  double *r0 = re, *r1 = re + q, *r2 = re + 2 * q, *r3 = re + 3 * q;
  double *i0 = im, *i1 = im + q, *i2 = im + 2 * q, *i3 = im + 3 * q;
  for (size_t j = 0; j < q; j += 4) {
    V x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i;
    in(0, j, x0r, x0i);
    in(1, j, x1r, x1i);
    in(2, j, x2r, x2i);
    in(3, j, x3r, x3i);
    const V wr = Load(war + j), wi = Load(wai + j);
    const V a0r = _mm256_add_pd(x0r, x2r), a0i = _mm256_add_pd(x0i, x2i);
    const V a1r = _mm256_add_pd(x1r, x3r), a1i = _mm256_add_pd(x1i, x3i);
    V a2r = _mm256_sub_pd(x0r, x2r), a2i = _mm256_sub_pd(x0i, x2i);
    const V d3r = _mm256_sub_pd(x1r, x3r), d3i = _mm256_sub_pd(x1i, x3i);
    Mul(a2r, a2i, wr, wi);
    // d3 (-i w): real d3i wr + d3r wi, imaginary d3i wi - d3r wr
    const V a3r = _mm256_fmadd_pd(d3i, wr, _mm256_mul_pd(d3r, wi));
    const V a3i = _mm256_fmsub_pd(d3i, wi, _mm256_mul_pd(d3r, wr));
    // pass q: (0, 1) and (2, 3), both with W^j of 2q
    const V cr = Load(wcr + j), ci = Load(wci + j);
    auto pair = [&](double* ur, double* ui, double* vr, double* vi, V xr, V xi, V yr, V yi) {
      ForwardPair(xr, xi, yr, yi, cr, ci);
      Store(ur + j, xr);
      Store(ui + j, xi);
      Store(vr + j, yr);
      Store(vi + j, yi);
    };
    pair(r0, i0, r1, i1, a0r, a0i, a1r, a1i);
    pair(r2, i2, r3, i3, a2r, a2i, a3r, a3i);
  }
}

void ForwardPass4(double* re, double* im, size_t q, const double* tw_re, const double* tw_im) {
  ForwardPass4Body(re, im, q, tw_re, tw_im, InArray{re, im, q});
}

// Its inverse: the pass of half-size q, then that of 2q, conjugate twiddles.
void InversePass4(double* re, double* im, size_t q, const double* tw_re, const double* tw_im) {
  const double *war = tw_re + 2 * q, *wai = tw_im + 2 * q, *wcr = tw_re + q, *wci = tw_im + q;
  double *r0 = re, *r1 = re + q, *r2 = re + 2 * q, *r3 = re + 3 * q;
  double *i0 = im, *i1 = im + q, *i2 = im + 2 * q, *i3 = im + 3 * q;
  for (size_t j = 0; j < q; j += 4) {
    const V cr = Load(wcr + j), ci = Load(wci + j);
    V v1r = Load(r1 + j), v1i = Load(i1 + j), v3r = Load(r3 + j), v3i = Load(i3 + j);
    MulConj(v1r, v1i, cr, ci);
    MulConj(v3r, v3i, cr, ci);
    const V x0r = Load(r0 + j), x0i = Load(i0 + j), x2r = Load(r2 + j), x2i = Load(i2 + j);
    const V a0r = _mm256_add_pd(x0r, v1r), a0i = _mm256_add_pd(x0i, v1i);
    const V a1r = _mm256_sub_pd(x0r, v1r), a1i = _mm256_sub_pd(x0i, v1i);
    V u2r = _mm256_add_pd(x2r, v3r), u2i = _mm256_add_pd(x2i, v3i);
    const V a3r = _mm256_sub_pd(x2r, v3r), a3i = _mm256_sub_pd(x2i, v3i);
    const V wr = Load(war + j), wi = Load(wai + j);
    MulConj(u2r, u2i, wr, wi);
    // a3 times i conj(w) = wi + i wr: real a3r wi - a3i wr, imaginary a3i wi + a3r wr
    const V u3r = _mm256_fmsub_pd(a3r, wi, _mm256_mul_pd(a3i, wr));
    const V u3i = _mm256_fmadd_pd(a3i, wi, _mm256_mul_pd(a3r, wr));
    Store(r0 + j, _mm256_add_pd(a0r, u2r));
    Store(i0 + j, _mm256_add_pd(a0i, u2i));
    Store(r2 + j, _mm256_sub_pd(a0r, u2r));
    Store(i2 + j, _mm256_sub_pd(a0i, u2i));
    Store(r1 + j, _mm256_add_pd(a1r, u3r));
    Store(i1 + j, _mm256_add_pd(a1i, u3i));
    Store(r3 + j, _mm256_sub_pd(a1r, u3r));
    Store(i3 + j, _mm256_sub_pd(a1i, u3i));
  }
}

// Sixteen values in registers: rows r[k] and i[k] hold elements 4k .. 4k + 3.
struct Sixteen {
  V r[4], i[4];
  void Load16(const double* re, const double* im) {
    for (int k = 0; k < 4; ++k) {
      r[k] = Load(re + 4 * k);
      i[k] = Load(im + 4 * k);
    }
  }
  void Store16(double* re, double* im) const {
    for (int k = 0; k < 4; ++k) {
      Store(re + 4 * k, r[k]);
      Store(im + 4 * k, i[k]);
    }
  }
  void Transpose16() {
    Transpose(r[0], r[1], r[2], r[3]);
    Transpose(i[0], i[1], i[2], i[3]);
  }
};

// The forward passes of half-size 8 and 4: afterwards row k is the k-th group of four.
inline void ForwardRows(Sixteen& x, const double* tw_re, const double* tw_im) {
  for (int k = 0; k < 2; ++k) {
    const V ur = x.r[k], ui = x.i[k], vr = x.r[k + 2], vi = x.i[k + 2];
    x.r[k] = _mm256_add_pd(ur, vr);
    x.i[k] = _mm256_add_pd(ui, vi);
    V dr = _mm256_sub_pd(ur, vr), di = _mm256_sub_pd(ui, vi);
    Mul(dr, di, Load(tw_re + 8 + 4 * k), Load(tw_im + 8 + 4 * k));
    x.r[k + 2] = dr;
    x.i[k + 2] = di;
  }
  const V wr = Load(tw_re + 4), wi = Load(tw_im + 4);
  for (int k = 0; k < 4; k += 2) {
    const V ur = x.r[k], ui = x.i[k], vr = x.r[k + 1], vi = x.i[k + 1];
    x.r[k] = _mm256_add_pd(ur, vr);
    x.i[k] = _mm256_add_pd(ui, vi);
    V dr = _mm256_sub_pd(ur, vr), di = _mm256_sub_pd(ui, vi);
    Mul(dr, di, wr, wi);
    x.r[k + 1] = dr;
    x.i[k + 1] = di;
  }
}

// The inverse passes of half-size 4 and 8, on rows that are groups of four.
inline void InverseRows(Sixteen& x, const double* tw_re, const double* tw_im) {
  const V wr = Load(tw_re + 4), wi = Load(tw_im + 4);
  for (int k = 0; k < 4; k += 2) {
    V vr = x.r[k + 1], vi = x.i[k + 1];
    MulConj(vr, vi, wr, wi);
    const V ur = x.r[k], ui = x.i[k];
    x.r[k] = _mm256_add_pd(ur, vr);
    x.i[k] = _mm256_add_pd(ui, vi);
    x.r[k + 1] = _mm256_sub_pd(ur, vr);
    x.i[k + 1] = _mm256_sub_pd(ui, vi);
  }
  for (int k = 0; k < 2; ++k) {
    V vr = x.r[k + 2], vi = x.i[k + 2];
    MulConj(vr, vi, Load(tw_re + 8 + 4 * k), Load(tw_im + 8 + 4 * k));
    const V ur = x.r[k], ui = x.i[k];
    x.r[k] = _mm256_add_pd(ur, vr);
    x.i[k] = _mm256_add_pd(ui, vi);
    x.r[k + 2] = _mm256_sub_pd(ur, vr);
    x.i[k + 2] = _mm256_sub_pd(ui, vi);
  }
}

// The last two passes on columns (lane g of row k is element k of group g): a four-point
// transform whose twiddle is -i forward; the inverse is the same with i, on rows 0, 2, 1, 3.
template <bool kInverse>
inline void FourPoint(V& r0, V& i0, V& r1, V& i1, V& r2, V& i2, V& r3, V& i3) {
  const V ar = _mm256_add_pd(r0, r2), ai = _mm256_add_pd(i0, i2);
  const V cr = _mm256_sub_pd(r0, r2), ci = _mm256_sub_pd(i0, i2);
  const V br = _mm256_add_pd(r1, r3), bi = _mm256_add_pd(i1, i3);
  const V er = _mm256_sub_pd(r1, r3), ei = _mm256_sub_pd(i1, i3);
  // (x1 - x3) times -i, or times i for the inverse
  const V dr = kInverse ? _mm256_sub_pd(_mm256_setzero_pd(), ei) : ei;
  const V di = kInverse ? er : _mm256_sub_pd(_mm256_setzero_pd(), er);
  r0 = _mm256_add_pd(ar, br);
  i0 = _mm256_add_pd(ai, bi);
  r1 = _mm256_sub_pd(ar, br);
  i1 = _mm256_sub_pd(ai, bi);
  r2 = _mm256_add_pd(cr, dr);
  i2 = _mm256_add_pd(ci, di);
  r3 = _mm256_sub_pd(cr, dr);
  i3 = _mm256_sub_pd(ci, di);
}

inline void ForwardColumns(Sixteen& x) {
  FourPoint<false>(x.r[0], x.i[0], x.r[1], x.i[1], x.r[2], x.i[2], x.r[3], x.i[3]);
}

inline void InverseColumns(Sixteen& x) {
  FourPoint<true>(x.r[0], x.i[0], x.r[2], x.i[2], x.r[1], x.i[1], x.r[3], x.i[3]);
}

// All four forward passes of a block of 16, left in columns; and the inverse from columns.
inline void ForwardSixteen(Sixteen& x, const double* tw_re, const double* tw_im) {
  ForwardRows(x, tw_re, tw_im);
  x.Transpose16();
  ForwardColumns(x);
}

inline void InverseSixteen(Sixteen& x, const double* tw_re, const double* tw_im) {
  InverseColumns(x);
  x.Transpose16();
  InverseRows(x, tw_re, tw_im);
}

void ForwardLeaves(double* re, double* im, size_t n, const double* tw_re, const double* tw_im) {
  for (size_t s = 0; s < n; s += 16) {
    Sixteen x;
    x.Load16(re + s, im + s);
    ForwardSixteen(x, tw_re, tw_im);
    x.Transpose16();
    x.Store16(re + s, im + s);
  }
}

void InverseLeaves(double* re, double* im, size_t n, const double* tw_re, const double* tw_im) {
  for (size_t s = 0; s < n; s += 16) {
    Sixteen x;
    x.Load16(re + s, im + s);
    x.Transpose16();
    InverseSixteen(x, tw_re, tw_im);
    x.Store16(re + s, im + s);
  }
}

// Blocks of 16 to the end and back with the pointwise step between, never leaving registers:
// z^2 scale (b null) or z b. The product is taken element by element, so it is done on the
// columns with b transposed the same way. Two blocks go step by step side by side: one block's
// walk is a chain of dependent steps longer than the processor looks ahead, so alone it waits
// on their latencies (0.96-0.97 of a squaring's time at 1,000-7,000 digits; four side by side
// spill and took 1.02 of two's).
void Leaves(double* re, double* im, size_t n, const double* tw_re, const double* tw_im,
            const double* b_re, const double* b_im, double scale) {
  const V sc = _mm256_set1_pd(scale), two = _mm256_set1_pd(2 * scale);
  const auto pointwise = [&](Sixteen& x, size_t s) {
    if (b_re) {
      Sixteen y;
      y.Load16(b_re + s, b_im + s);
      y.Transpose16();
      for (int k = 0; k < 4; ++k) Mul(x.r[k], x.i[k], y.r[k], y.i[k]);
    } else {
      for (int k = 0; k < 4; ++k) {
        const V r = x.r[k], i = x.i[k];
        x.r[k] = _mm256_mul_pd(sc, _mm256_fmsub_pd(r, r, _mm256_mul_pd(i, i)));
        x.i[k] = _mm256_mul_pd(two, _mm256_mul_pd(r, i));
      }
    }
  };
  size_t s = 0;
  for (; s + 32 <= n; s += 32) {
    Sixteen x, y;
    x.Load16(re + s, im + s);
    y.Load16(re + s + 16, im + s + 16);
    ForwardRows(x, tw_re, tw_im);
    ForwardRows(y, tw_re, tw_im);
    x.Transpose16();
    y.Transpose16();
    ForwardColumns(x);
    ForwardColumns(y);
    pointwise(x, s);
    pointwise(y, s + 16);
    InverseColumns(x);
    InverseColumns(y);
    x.Transpose16();
    y.Transpose16();
    InverseRows(x, tw_re, tw_im);
    InverseRows(y, tw_re, tw_im);
    x.Store16(re + s, im + s);
    y.Store16(re + s + 16, im + s + 16);
  }
  for (; s < n; s += 16) {
    Sixteen x;
    x.Load16(re + s, im + s);
    ForwardSixteen(x, tw_re, tw_im);
    pointwise(x, s);
    InverseSixteen(x, tw_re, tw_im);
    x.Store16(re + s, im + s);
  }
}

// How many radix-2 passes a length n <= kBlock has above its blocks of 16.
int UpperPasses(size_t n) {
  int passes = 0;
  for (size_t t = n / 2; t >= 16; t /= 2) ++passes;
  return passes;
}

// The passes above the blocks of 16 of a length n <= kBlock (n >= 32): one of radix 2 when their
// count is odd, then pairs. The first pass reads its values from source(m), a pass source with
// parts m apart.
template <class Source>
void ForwardUpperFrom(double* re, double* im, size_t n, const double* tw_re, const double* tw_im,
                      Source source) {
  size_t h = n / 2;
  if (UpperPasses(n) % 2) {
    Pass2Body<ForwardPair>(h, tw_re, tw_im, source(h), OutArray{re, im, h});
    h /= 2;
  } else {
    ForwardPass4Body(re, im, h / 2, tw_re, tw_im, source(h / 2));
    h /= 4;
  }
  for (; h >= 32; h /= 4)
    for (size_t s = 0; s < n; s += 2 * h) ForwardPass4(re + s, im + s, h / 2, tw_re, tw_im);
}

void ForwardUpper(double* re, double* im, size_t n, const double* tw_re, const double* tw_im) {
  if (n < 32) return;
  ForwardUpperFrom(re, im, n, tw_re, tw_im, [&](size_t m) { return InArray{re, im, m}; });
}

void InverseUpper(double* re, double* im, size_t n, const double* tw_re, const double* tw_im) {
  const int passes = UpperPasses(n);
  size_t h = 32;
  for (int pairs = passes / 2; pairs > 0; --pairs, h *= 4)
    for (size_t s = 0; s < n; s += 2 * h) InversePass4(re + s, im + s, h / 2, tw_re, tw_im);
  if (passes % 2) InversePass2(re, im, n / 2, tw_re, tw_im);
}

void Forward(double* re, double* im, size_t n, const double* tw_re, const double* tw_im) {
  if (n < 16) return ForwardSmall(re, im, n, tw_re, tw_im);
  if (n > kBlock) {
    ForwardPass2(re, im, n / 2, tw_re, tw_im);
    for (size_t s = 0; s < n; s += n / 2) Forward(re + s, im + s, n / 2, tw_re, tw_im);
    return;
  }
  ForwardUpper(re, im, n, tw_re, tw_im);
  ForwardLeaves(re, im, n, tw_re, tw_im);
}

// Forward with the first radix-2 pass of a split length reading q's even and odd values.
void InterleavedForward(double* re, double* im, const double* q, size_t n, const double* tw_re,
                        const double* tw_im) {
  if (n < 32) return Avx2LoopKernels().interleaved_forward(re, im, q, n, tw_re, tw_im);
  if (n <= kBlock) {
    ForwardUpperFrom(re, im, n, tw_re, tw_im, [&](size_t m) { return InInterleaved{q, m}; });
    return ForwardLeaves(re, im, n, tw_re, tw_im);
  }
  const size_t h = n / 2;
  Pass2Body<ForwardPair>(h, tw_re, tw_im, InInterleaved{q, h}, OutArray{re, im, h});
  for (size_t s = 0; s < n; s += h) Forward(re + s, im + s, h, tw_re, tw_im);
}

void Inverse(double* re, double* im, size_t n, const double* tw_re, const double* tw_im) {
  if (n < 16) return InverseSmall(re, im, n, tw_re, tw_im);
  if (n > kBlock) {
    for (size_t s = 0; s < n; s += n / 2) Inverse(re + s, im + s, n / 2, tw_re, tw_im);
    InversePass2(re, im, n / 2, tw_re, tw_im);
    return;
  }
  InverseLeaves(re, im, n, tw_re, tw_im);
  InverseUpper(re, im, n, tw_re, tw_im);
}

void Cycle(double* re, double* im, size_t n, const double* tw_re, const double* tw_im,
           const double* b_re, const double* b_im, double scale) {
  if (n < 16) {
    ForwardSmall(re, im, n, tw_re, tw_im);
    for (size_t j = 0; j < n; ++j) {
      const double r = re[j], i = im[j];
      if (b_re) {
        re[j] = r * b_re[j] - i * b_im[j];
        im[j] = r * b_im[j] + i * b_re[j];
      } else {
        re[j] = scale * (r * r - i * i);
        im[j] = scale * (2 * r * i);
      }
    }
    return InverseSmall(re, im, n, tw_re, tw_im);
  }
  if (n > kBlock) {
    ForwardPass2(re, im, n / 2, tw_re, tw_im);
    for (size_t s = 0; s < n; s += n / 2)
      Cycle(re + s, im + s, n / 2, tw_re, tw_im, b_re ? b_re + s : nullptr,
            b_im ? b_im + s : nullptr, scale);
    InversePass2(re, im, n / 2, tw_re, tw_im);
    return;
  }
  ForwardUpper(re, im, n, tw_re, tw_im);
  Leaves(re, im, n, tw_re, tw_im, b_re, b_im, scale);
  InverseUpper(re, im, n, tw_re, tw_im);
}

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
    const TransformKernels& loops = Avx2LoopKernels();
    (kForward ? loops.forward3 : loops.inverse3)(re + whole, im + whole, m, count - whole,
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

inline double Largest(V v) {
  alignas(32) double lanes[4];
  _mm256_store_pd(lanes, v);
  double most = lanes[0];
  for (int l = 1; l < 4; ++l) most = lanes[l] > most ? lanes[l] : most;
  return most;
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

void Pack(double* re, double* im, const double* lo, const double* hi, const double* w_re,
          const double* w_im, size_t n) {
  if (n % 4) return Avx2LoopKernels().pack(re, im, lo, hi, w_re, w_im, n);
  for (size_t j = 0; j < n; j += 4) {
    V zr, zi;
    PackFour(lo, hi, w_re, w_im, j, zr, zi);
    Store(re + j, zr);
    Store(im + j, zi);
  }
}

double Unpack(const double* re, const double* im, double* lo, double* hi, const double* w_re,
              const double* w_im, size_t n) {
  if (n % 4) return Avx2LoopKernels().unpack(re, im, lo, hi, w_re, w_im, n);
  V worst = _mm256_setzero_pd();
  for (size_t j = 0; j < n; j += 4)
    UnpackFour(Load(re + j), Load(im + j), lo, hi, w_re, w_im, j, worst);
  return Largest(worst);
}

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
  if (m % 4) return Avx2LoopKernels().forward5(re, im, m, w);
  if (m < 512 || m % kChunk) return Forward5Direct(re, im, m, w);
  ChunkedPass<5, Forward5Direct>(re, im, m, w);
}

void Inverse5(double* re, double* im, size_t m, const double* w) {
  if (m % 4) return Avx2LoopKernels().inverse5(re, im, m, w);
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
  if (m % 4) return Avx2LoopKernels().interleaved_forward5(re, im, q, m, w);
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
  if (m % 4) return Avx2LoopKernels().pack_forward5_fifth(re, im, lo, hi, w_re, w_im, m, w);
  PackThenForward5(re, im, InPackFifth{lo, hi, w_re, w_im, m}, m, w);
}

double Inverse5UnpackFifth(double* re, double* im, double* lo, double* hi, const double* w_re,
                           const double* w_im, size_t m, const double* w) {
  if (m % 4) return Avx2LoopKernels().inverse5_unpack_fifth(re, im, lo, hi, w_re, w_im, m, w);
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

// Up to this many digits (numbers below about 12,000 decimal digits) Carry takes its rounds as four
// streams as well when the length allows (measured 0.75 of the skewed rounds' time at 256-2,048
// digits).
constexpr size_t kSmallStreamCarryMax = 2048;

// From this many digits (a multiple of 16) the carry runs as four streams side by side.
constexpr size_t kStreamCarryMin = 4096;

// Adds carry at digit `from` and carries it on while anything is left; returns what leaves at n.
int64_t Settle(double* d, size_t from, size_t n, int64_t carry, int b) {
  const int64_t half = int64_t(1) << (b - 1), mask = (int64_t(1) << b) - 1;
  for (size_t j = from; j < n && carry != 0; ++j) {
    const int64_t v = int64_t(d[j]) + carry;
    const int64_t digit = ((v + half) & mask) - half;
    d[j] = double(digit);
    carry = (v - digit) >> b;
  }
  return carry;
}

// The same rounds (three for Carry) with the four quarters of the digits as the four lanes: the
// carry out of a digit goes to the same lane of the next vector, with no shuffle in the rounds,
// and each round's chain is shorter. Four vectors at a time are turned from rows of the quarters
// into columns and back. What each quarter's top hands on is added at the next quarter's foot
// and settled there (a few digits); balanced digits come out as from the one sweep below.
// d = a - s first (s may be null); returns the largest |d_j + 1/2| before the settling, which
// only balances the digits it touches.
template <int Rounds>
double StreamRounds(double* d, const double* a, const double* sub, size_t n, int b, double* top) {
  const double base = double(1ull << b), inv = 1.0 / base;
  const V vbase = _mm256_set1_pd(base), vinv = _mm256_set1_pd(inv);
  const V vnudge = _mm256_set1_pd(0.5 * inv), vhalf = _mm256_set1_pd(0.5);
  const V sign = _mm256_set1_pd(-0.0);
  const size_t s = n / 4;
  V carry[Rounds];
  for (V& c : carry) c = _mm256_setzero_pd();
  V worst = _mm256_setzero_pd();
  for (size_t i = 0; i < s; i += 4) {
    V x[4];
    for (size_t k = 0; k < 4; ++k)
      x[k] = sub ? _mm256_sub_pd(Load(a + k * s + i), Load(sub + k * s + i)) : Load(a + k * s + i);
    Transpose(x[0], x[1], x[2], x[3]);
    for (V& v : x) {
      for (int r = 0; r < Rounds; ++r) {
        const V q = _mm256_round_pd(_mm256_fmadd_pd(v, vinv, vnudge),
                                    _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        v = _mm256_fnmadd_pd(q, vbase, _mm256_add_pd(v, carry[r]));
        carry[r] = q;
      }
      worst = _mm256_max_pd(worst, _mm256_andnot_pd(sign, _mm256_add_pd(v, vhalf)));
    }
    Transpose(x[0], x[1], x[2], x[3]);
    for (size_t k = 0; k < 4; ++k) Store(d + k * s + i, x[k]);
  }
  alignas(32) double out[Rounds][4];
  for (int r = 0; r < Rounds; ++r) _mm256_store_pd(out[r], carry[r]);
  // Quarter k's top hands on to quarter k + 1's foot, the last one's to the top, and so does
  // whatever a settling carries out past the end.
  int64_t leaves = 0;
  for (size_t k = 0; k < 4; ++k) {
    int64_t c = 0;
    for (int r = 0; r < Rounds; ++r) c += int64_t(out[r][k]);
    leaves += k < 3 ? Settle(d, (k + 1) * s, n, c, b) : c;
  }
  *top = double(leaves);
  return Largest(worst);
}

bool CarryStreams(double* d, size_t n, int b, double* top) {
  return StreamRounds<3>(d, d, nullptr, n, b, top) <= 0.5 * double(1ull << b) - 0.5;
}

bool CarrySkewed(double* d, size_t n, int b, double* top);

// The carry kernel's three rounds (see transform_kernels.inc) as four streams where the length
// allows, else in one sweep with each vector's rounds skewed over the loop's turns.
bool Carry(double* d, double* /*h*/, size_t n, int b, double* top) {
  if (n % 16 == 0 && (n >= kStreamCarryMin || n <= kSmallStreamCarryMax))
    return CarryStreams(d, n, b, top);
  return CarrySkewed(d, n, b, top);
}

// Carry's rounds with the rounds of one vector spread over as many turns of the loop: each turn
// takes round 0 of vector v, round 1 of v - 1 and so on, short independent chains instead of one
// long one (a sweep that gives each vector all its rounds in turn waits on that whole chain: 0.95
// of its time at 5,000-7,000 digits). The same rounds in the same order for every vector, so the digits
// come out exactly as the loops' (d = a - s first, s may be null). Returns the largest
// |d_j + 1/2|, and the carry out of the top in top.
template <int Rounds>
double SkewedRounds(double* d, const double* a, const double* s, size_t n, int b, double* top) {
  const double base = double(1ull << b), inv = 1.0 / base;
  const double nudge = 0.5 * inv, magic = 6755399441055744.0;
  const V vbase = _mm256_set1_pd(base), vinv = _mm256_set1_pd(inv), vnudge = _mm256_set1_pd(nudge);
  const V vhalf = _mm256_set1_pd(0.5);
  const V sign = _mm256_set1_pd(-0.0);
  V worst = _mm256_setzero_pd();
  V c[Rounds], pending[Rounds];  // pending[k]: the vector k + 1 turns back, after k + 1 rounds
  for (int r = 0; r < Rounds; ++r) c[r] = pending[r] = worst;
  // One round of vector x with the previous vector's quotients c of the same round (as Carry).
  const auto round = [&](V& x, V& q_below) {
    const V q = _mm256_round_pd(_mm256_fmadd_pd(x, vinv, vnudge),
                                _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    x = _mm256_fnmadd_pd(q, vbase, x);
    const V t = _mm256_permute2f128_pd(q_below, q, 0x21);
    x = _mm256_add_pd(x, _mm256_shuffle_pd(t, q, 0x5));
    q_below = q;
  };
  const size_t vectors = n / 4;
  for (size_t t = 0; t < vectors + Rounds - 1; ++t) {
    for (int k = Rounds - 2; k >= 0; --k) {
      if (t < size_t(k) + 1 || t - 1 - size_t(k) >= vectors) continue;
      round(pending[k], c[k + 1]);
      if (k + 2 < Rounds) {
        pending[k + 1] = pending[k];
        continue;
      }
      Store(d + 4 * (t - 1 - size_t(k)), pending[k]);
      worst = _mm256_max_pd(worst, _mm256_andnot_pd(sign, _mm256_add_pd(pending[k], vhalf)));
    }
    if (t < vectors) {
      pending[0] = s ? _mm256_sub_pd(Load(a + 4 * t), Load(s + 4 * t)) : Load(a + 4 * t);
      round(pending[0], c[0]);
    }
  }
  double in[Rounds];
  for (int r = 0; r < Rounds; ++r) {
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, c[r]);
    in[r] = vectors ? lanes[3] : 0;
  }
  double most = Largest(worst), out = 0;
  // The last digits one by one, the same rounds.
  for (size_t j = 4 * vectors; j < n; ++j) {
    double x = s ? a[j] - s[j] : a[j];
    for (int r = 0; r < Rounds; ++r) {
      const double q = ((x * inv + nudge) + magic) - magic;
      x = x - q * base + in[r];
      in[r] = q;
    }
    d[j] = x;
    const double e = __builtin_fabs(x + 0.5);
    most = e > most ? e : most;
  }
  for (int r = 0; r < Rounds; ++r) out += in[r];
  *top = out;
  return most;
}

bool CarrySkewed(double* d, size_t n, int b, double* top) {
  return SkewedRounds<3>(d, d, nullptr, n, b, top) <= 0.5 * double(1ull << b) - 0.5;
}

double LooseCarry(double* d, const double* a, const double* s, double* /*h*/, size_t n, int b,
                  double* top) {
  if (n % 16 == 0) return StreamRounds<2>(d, a, s, n, b, top);
  return SkewedRounds<2>(d, a, s, n, b, top);
}

// The end of the cyclic reduction (see transform_kernels.inc) in one sweep instead of two: each
// turn sums eight digits (s = lo + hi + the rounded product, into hi) and halves them, except that
// a digit's halving takes the lowest bit of the digit above, so the last four wait for the next
// turn's first bit (the top ones for digit 0's). t may be lo: its digits are written after they
// were read. The same digits as the loops.
double CyclicUnpack(const double* re, const double* im, const double* lo, double* hi, double* t,
                    size_t n, int b) {
  if (n % 4) return Avx2LoopKernels().cyclic_unpack(re, im, lo, hi, t, n, b);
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
  const auto up = [](V x, V y) { return _mm256_shuffle_pd(x, _mm256_permute2f128_pd(x, y, 0x21), 0x5); };
  V first_bit = _mm256_setzero_pd(), last_down = first_bit, last_bit = first_bit;
  for (size_t j = 0; j < n; j += 4) {
    const V a = Load(re + j), c = Load(im + j);
    const V ra = _mm256_round_pd(a, kNearest), rc = _mm256_round_pd(c, kNearest);
    worst = _mm256_max_pd(worst, _mm256_andnot_pd(sign, _mm256_sub_pd(a, ra)));
    worst = _mm256_max_pd(worst, _mm256_andnot_pd(sign, _mm256_sub_pd(c, rc)));
    // re_j at digit 2j, im_j at 2j + 1.
    const V l = _mm256_unpacklo_pd(ra, rc), h = _mm256_unpackhi_pd(ra, rc);
    const size_t k = 2 * j;
    const V s0 = _mm256_add_pd(Load(hi + k), _mm256_add_pd(Load(lo + k), _mm256_permute2f128_pd(l, h, 0x20)));
    const V s1 =
        _mm256_add_pd(Load(hi + k + 4), _mm256_add_pd(Load(lo + k + 4), _mm256_permute2f128_pd(l, h, 0x31)));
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

// pack, cycle and unpack for a power-of-two length: where the transform starts and ends with a
// radix-2 pass over the whole block (32, 128 and 512), pack's weights are taken on the way into it
// and unpack's on the way out, two sweeps over the arrays fewer: 0.95-0.99 of a squaring's time
// at length 512 (3,000 digits). Where it starts with a radix-4 pass (four streams of pack's
// inputs), or above a block, the same fusion took 0.95-1.12 (no gain on the whole): there the
// three steps run one by one.
double PackCycleUnpack(double* re, double* im, const double* a, const double* a_hi, double* lo,
                       double* hi, const double* w_re, const double* w_im, const double* wi_re,
                       const double* wi_im, size_t n, const double* tw_re, const double* tw_im,
                       const double* b_re, const double* b_im, double scale) {
  if (n > kBlock || UpperPasses(n) % 2 == 0) {
    Pack(re, im, a, a_hi, w_re, w_im, n);
    Cycle(re, im, n, tw_re, tw_im, b_re, b_im, scale);
    return Unpack(re, im, lo, hi, wi_re, wi_im, n);
  }
  // ForwardUpper, Leaves and InverseUpper, the outer radix-2 passes with pack and unpack.
  const size_t h = n / 2;
  ForwardUpperFrom(re, im, n, tw_re, tw_im,
                   [&](size_t m) { return InPack{a, a_hi, w_re, w_im, m}; });
  Leaves(re, im, n, tw_re, tw_im, b_re, b_im, scale);
  for (size_t g = 32; g <= n / 4; g *= 4)
    for (size_t s = 0; s < n; s += 2 * g) InversePass4(re + s, im + s, g / 2, tw_re, tw_im);
  V worst = _mm256_setzero_pd();
  Pass2Body<InversePair>(h, tw_re, tw_im, InArray{re, im, h},
                         OutUnpack{lo, hi, wi_re, wi_im, h, &worst});
  return Largest(worst);
}

}  // namespace

const TransformKernels& Avx2Kernels() {
  static const TransformKernels kernels = [] {
    TransformKernels k = Avx2LoopKernels();
    k.name = "avx2";
    k.forward = Forward;
    k.inverse = Inverse;
    k.cycle = Cycle;
    k.carry = Carry;
    k.forward3 = Radix3<true>;
    k.inverse3 = Radix3<false>;
    k.forward5 = Forward5;
    k.inverse5 = Inverse5;
    k.pack = Pack;
    k.unpack = Unpack;
    k.pack_forward5 = PackForward5;
    k.inverse5_unpack = Inverse5Unpack;
    k.pack_forward3 = PackForward3;
    k.inverse3_unpack = Inverse3Unpack;
    k.loose_carry = LooseCarry;
    k.cyclic_unpack = CyclicUnpack;
    k.pack_forward5_fifth = PackForward5Fifth;
    k.inverse5_unpack_fifth = Inverse5UnpackFifth;
    k.interleaved_forward5 = InterleavedForward5;
    k.interleaved_forward = InterleavedForward;
    k.interleaved_forward3 = InterleavedForward3;
    k.pack_cycle_unpack = PackCycleUnpack;
    return k;
  }();
  return kernels;
}

}  // namespace mpug
