// The power-of-two transforms written out in AVX2 + FMA vectors: the last four passes of each block
// of 16 in registers, blocks of the array finished one after another while they sit in the first
// level cache, and the pointwise product done between the two halves of that walk.
#include "transform_avx2.h"
#include "transform_avx2_pack.h"

namespace mpug {
namespace MPUG_AVX2_SPACE {
namespace {

// Up to this length (complex values: 16 KB of data, and the twiddles of the same size) a
// transform runs pass after pass over the whole block; above, one radix-2 pass splits it into
// halves that are finished one by one (a radix-4 pass there would put its four streams, a
// multiple of 4 KB apart, in one first-level cache set).
constexpr size_t kBlock = 1024;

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
// on their latencies; four side by side spill registers and lose again.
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
  if (n < 32) return Loops().core.interleaved_forward(re, im, q, n, tw_re, tw_im);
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

// pack, cycle and unpack for a power-of-two length: where the transform starts and ends with a
// radix-2 pass over the whole block (32, 128 and 512), pack's weights are taken on the way into it
// and unpack's on the way out, two sweeps over the arrays fewer. Where it starts with a radix-4
// pass (four streams of pack's inputs), or above a block, the same fusion gained nothing on the
// whole: there the three steps run one by one.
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

void AddPasses(TransformKernels& k) {
  k.core.forward = Forward;
  k.core.inverse = Inverse;
  k.core.interleaved_forward = InterleavedForward;
  k.fused.cycle = Cycle;
  k.fused.pack_cycle_unpack = PackCycleUnpack;
}

}  // namespace MPUG_AVX2_SPACE
}  // namespace mpug
