// The transform's length and digit size for a modulus, its tables, and the passes of a transform
// of either length through the kernel set.
#include "transform_plan.h"

#include <cmath>

namespace mpug {

namespace {

constexpr double kPi = 3.14159265358979323846264338327950288;

// The top of the range: 2^(bL) >= 2^kHeadroomBits N.
constexpr size_t kHeadroomBits = 6;

// The largest digit size whose products stay well inside double precision for a long transform
// of complex length L. Outputs of the transform reach about sqrt(L) 2^(2b-2) and their rounding
// error grows with that and with log L; these sizes keep the largest distance seen below 0.1
// (measured by the tests' random moduli, figures in docs/engine.md), a quarter of the bound that
// triggers a redo. The length's own logarithm counts (for lengths that are no power of two it is
// below the next power of two's): 320 and 384 take 21 bits, so 2,000 digits fit in 320 instead of
// 384, 18,432 takes 19 bits, so 100,000 digits fit in it instead of 20,480 x 17.
int MaxDigitBits(size_t length) {
  const double lg = std::log2(double(length));
  const double b = (53.0 - 0.5 * lg - std::log2(lg) - 3.6) / 2.0;
  int bits = int(std::floor(b));
  // The rounding trick needs every output below 2^51: L 2^(2b-2) < 2^51 (a larger output, which
  // only inputs made for it could give, would fail the product's residue check and be redone).
  while (lg + 2 * bits - 2 >= 51) --bits;
  return bits;
}

// The shortest length 9 2^k chosen, above the small lengths' own kernels (below, it would pay as
// well, but those lengths have kernels of their own), and the shortest 15 2^k.
constexpr size_t kNinthsMinLength = 2304;
constexpr size_t kFifteenthsMinLength = 3840;

// The radix-3 twiddles W^j and W^2j (W = exp(-2 pi i / n), j < n / 3).
void Radix3Twiddles(size_t n, std::vector<double>& t) {
  t.clear();
  if (n % 3 != 0) return;
  const size_t m = n / 3;
  t.resize(4 * m);
  for (size_t j = 0; j < m; ++j) {
    const double a = -2 * kPi * double(j) / double(n);
    t[j] = std::cos(a);
    t[m + j] = std::sin(a);
    t[2 * m + j] = std::cos(2 * a);
    t[3 * m + j] = std::sin(2 * a);
  }
}

// The radix-5 twiddles W^(r j) for r = 1..4, j < n / 5.
void Radix5Twiddles(size_t n, std::vector<double>& t) {
  t.clear();
  if (n % 5 != 0) return;
  const size_t m = n / 5;
  t.resize(8 * m);
  for (size_t r = 1; r <= 4; ++r)
    for (size_t j = 0; j < m; ++j) {
      const double a = -2 * kPi * double(r * j) / double(n);
      t[(2 * r - 2) * m + j] = std::cos(a);
      t[(2 * r - 1) * m + j] = std::sin(a);
    }
}

// The weights of a real transform of length 2m done as a complex one of length m: exp(pi i j /
// 2m), and the inverse ones, conjugate and divided by m.
void Weights(size_t m, std::vector<double>& fr, std::vector<double>& fi, std::vector<double>& ir,
             std::vector<double>& ii) {
  fr.resize(m);
  fi.resize(m);
  ir.resize(m);
  ii.resize(m);
  for (size_t j = 0; j < m; ++j) {
    const double a = kPi * double(j) / double(2 * m);
    fr[j] = std::cos(a);
    fi[j] = std::sin(a);
    ir[j] = fr[j] / double(m);
    ii[j] = -fi[j] / double(m);
  }
}

}  // namespace

TransformShape TransformPlan::ShapeFor(size_t nbits, int digitBits) {
  // The shortest length (15 2^(k-4), 2^k, 9 2^(k-3), 5 2^(k-2) or 3 2^(k-1)) whose digits hold
  // 64 N.
  const size_t need = nbits + kHeadroomBits;
  for (size_t p = 16;; p *= 2) {
    // 5 2^k from 80 on (its short transform has fifths of 8 and more).
    for (size_t candidate : {p / 16 * 15, p, p / 8 * 9, p / 4 * 5, p / 2 * 3}) {
      if (candidate < 16 || (candidate % 5 == 0 && candidate < 80) ||
          (candidate % 9 == 0 && candidate < kNinthsMinLength) ||
          (candidate % 15 == 0 && candidate < kFifteenthsMinLength))
        continue;
      const int most = digitBits > 0 ? digitBits : MaxDigitBits(candidate);
      if (size_t(most) * candidate >= need)
        return {candidate, digitBits > 0 ? digitBits : int((need + candidate - 1) / candidate)};
    }
    if (p > (size_t(1) << 26)) return {};
  }
}

void TransformPlan::Build(size_t length) {
  length_ = length;
  const size_t half = length / 2;
  const size_t pow2 = length / Parts(length);
  tw_re_.assign(pow2, 0);
  tw_im_.assign(pow2, 0);
  for (size_t h = 1; h < pow2; h *= 2)
    for (size_t j = 0; j < h; ++j) {
      const double a = -kPi * double(j) / double(h);
      tw_re_[h + j] = std::cos(a);
      tw_im_[h + j] = std::sin(a);
    }
  // The outer pass's twiddles (a 15 2^k length's other radix is its inner pass, below).
  for (size_t n : {length, half}) {
    if (OuterRadix(n) == 3) Radix3Twiddles(n, n == length ? r3_long_ : r3_short_);
    if (OuterRadix(n) == 5) Radix5Twiddles(n, n == length ? r5_long_ : r5_short_);
  }
  // The inner pass of 9 or 15 parts, over a block of the outer one.
  for (size_t n : {length, half}) {
    if (Parts(n) <= 5) continue;
    const size_t block = n / OuterRadix(n);
    std::vector<double>& t = n == length ? inner_long_ : inner_short_;
    if (Parts(n) / OuterRadix(n) == 3)
      Radix3Twiddles(block, t);
    else
      Radix5Twiddles(block, t);
  }
  Weights(length, wl_re_, wl_im_, wli_re_, wli_im_);
  Weights(half, ws_re_, ws_im_, wsi_re_, wsi_im_);
}

TransformPlan::Tables TransformPlan::For(size_t n) const {
  const bool longer = n == length_;
  return {(longer ? wl_re_ : ws_re_).data(),       (longer ? wl_im_ : ws_im_).data(),
          (longer ? wli_re_ : wsi_re_).data(),     (longer ? wli_im_ : wsi_im_).data(),
          (longer ? r3_long_ : r3_short_).data(),  (longer ? r5_long_ : r5_short_).data(),
          (longer ? inner_long_ : inner_short_).data()};
}

void TransformPlan::Forward(double* re, double* im, size_t n) const {
  OuterPass(re, im, n, true);
  if (Parts(n) > 5) InnerPasses(re, im, n, true);
  ForwardParts(re, im, n);
}

void TransformPlan::OuterPass(double* re, double* im, size_t n, bool forward) const {
  const size_t outer = OuterRadix(n), m = n / outer;
  if (outer == 5) {
    const double* w = (n == length_ ? r5_long_ : r5_short_).data();
    (forward ? k_.core.forward5 : k_.core.inverse5)(re, im, m, w);
  } else if (outer == 3) {
    const double* w = (n == length_ ? r3_long_ : r3_short_).data();
    (forward ? k_.core.forward3 : k_.core.inverse3)(re, im, m, m, w, w + m, w + 2 * m, w + 3 * m);
  }
}

void TransformPlan::ForwardParts(double* re, double* im, size_t n) const {
  const size_t parts = Parts(n), m = n / parts;
  for (size_t t = 0; t < parts; ++t)
    k_.core.forward(re + t * m, im + t * m, m, tw_re_.data(), tw_im_.data());
}

void TransformPlan::InnerPasses(double* re, double* im, size_t n, bool forward) const {
  const size_t parts = Parts(n), m = n / parts, outer = OuterRadix(n), block = n / outer;
  const double* w = (n == length_ ? inner_long_ : inner_short_).data();
  for (size_t t = 0; t < outer; ++t)
    if (parts / outer == 5)
      (forward ? k_.core.forward5 : k_.core.inverse5)(re + block * t, im + block * t, m, w);
    else
      (forward ? k_.core.forward3 : k_.core.inverse3)(re + block * t, im + block * t, m, m, w,
                                                      w + m, w + 2 * m, w + 3 * m);
}

void TransformPlan::InverseParts(double* re, double* im, size_t n) const {
  const size_t parts = Parts(n), m = n / parts;
  for (size_t t = 0; t < parts; ++t)
    k_.core.inverse(re + t * m, im + t * m, m, tw_re_.data(), tw_im_.data());
}

void TransformPlan::Inverse(double* re, double* im, size_t n) const {
  InverseParts(re, im, n);
  if (Parts(n) > 5) InnerPasses(re, im, n, false);
  OuterPass(re, im, n, false);
}

// The first and the last sweep of a transform of length n with pack's and unpack's in them (the
// radix-5 or radix-3 pass, where the kernels have the fused forms; for 9 and 15 parts the outer
// pass): Cycle's, and the products' other transforms.
struct TransformPlan::Sweeps {
  const double *w_re, *w_im, *wi_re, *wi_im, *w5, *w3;
  size_t parts, m,
      outer;  // outer: the first (outer) pass's columns: n / 5, n / 3, or n without one
  bool fifths, fused5, fused3;
};

TransformPlan::Sweeps TransformPlan::SweepsFor(size_t n) const {
  const bool longer = n == length_;
  Sweeps s;
  s.w_re = (longer ? wl_re_ : ws_re_).data();
  s.w_im = (longer ? wl_im_ : ws_im_).data();
  s.wi_re = (longer ? wli_re_ : wsi_re_).data();
  s.wi_im = (longer ? wli_im_ : wsi_im_).data();
  s.parts = Parts(n);
  s.m = n / s.parts;
  const bool radix5 = OuterRadix(n) == 5, radix3 = OuterRadix(n) == 3;
  s.outer = radix5 ? n / 5 : radix3 ? n / 3 : n;
  s.w5 = radix5 ? (longer ? r5_long_ : r5_short_).data() : nullptr;
  s.w3 = radix3 ? (longer ? r3_long_ : r3_short_).data() : nullptr;
  // The radix-5 or radix-3 pass with pack's and unpack's sweeps in it, where the kernels have it;
  // for radix 5 from a fifth of 512 (about 14,000 digits) with the weights of the other fifths
  // made from the first's on the way (their ten streams come from beyond the second-level cache
  // there; below, it gains nothing).
  s.fifths =
      radix5 && s.outer >= 512 && k_.fused.pack_forward5_fifth && k_.fused.inverse5_unpack_fifth;
  s.fused5 = radix5 && k_.fused.pack_forward5 && k_.fused.inverse5_unpack;
  s.fused3 = radix3 && k_.fused.pack_forward3 && k_.fused.inverse3_unpack;
  return s;
}

void TransformPlan::PackFirstPass(double* re, double* im, const double* a, const double* a_hi,
                                  const Sweeps& s) const {
  const size_t o = s.outer;
  if (s.fifths) {
    k_.fused.pack_forward5_fifth(re, im, a, a_hi, s.w_re, s.w_im, o, s.w5);
  } else if (s.fused5) {
    k_.fused.pack_forward5(re, im, a, a_hi, s.w_re, s.w_im, o, s.w5);
  } else if (s.fused3) {
    k_.fused.pack_forward3(re, im, a, a_hi, s.w_re, s.w_im, o, s.w3);
  } else {
    k_.core.pack(re, im, a, a_hi, s.w_re, s.w_im, s.parts * s.m);
    OuterPass(re, im, s.parts * s.m, true);
  }
  if (s.parts > 5) InnerPasses(re, im, s.parts * s.m, true);
}

double TransformPlan::LastPassUnpack(double* re, double* im, double* lo, double* hi,
                                     const Sweeps& s) const {
  const size_t o = s.outer;
  if (s.parts > 5) InnerPasses(re, im, s.parts * s.m, false);
  if (s.fifths) return k_.fused.inverse5_unpack_fifth(re, im, lo, hi, s.wi_re, s.wi_im, o, s.w5);
  if (s.fused5) return k_.fused.inverse5_unpack(re, im, lo, hi, s.wi_re, s.wi_im, o, s.w5);
  if (s.fused3) return k_.fused.inverse3_unpack(re, im, lo, hi, s.wi_re, s.wi_im, o, s.w3);
  OuterPass(re, im, s.parts * s.m, false);
  return k_.core.unpack(re, im, lo, hi, s.wi_re, s.wi_im, s.parts * s.m);
}

void TransformPlan::PackForward(double* re, double* im, const double* a, const double* a_hi,
                                size_t n) const {
  const Sweeps s = SweepsFor(n);
  PackFirstPass(re, im, a, a_hi, s);
  ForwardParts(re, im, n);
}

double TransformPlan::InverseUnpack(double* re, double* im, double* lo, double* hi,
                                    size_t n) const {
  InverseParts(re, im, n);
  return LastPassUnpack(re, im, lo, hi, SweepsFor(n));
}

double TransformPlan::Cycle(double* re, double* im, size_t n, const double* a,
                            const double* a_hi, const double* b_re, const double* b_im,
                            double scale, double* lo, double* hi) const {
  const Sweeps s = SweepsFor(n);
  // A power of two takes pack and unpack into its first and last passes where the kernels can.
  if (s.parts == 1 && k_.fused.pack_cycle_unpack)
    return k_.fused.pack_cycle_unpack(re, im, a, a_hi, lo, hi, s.w_re, s.w_im, s.wi_re, s.wi_im, n,
                                tw_re_.data(), tw_im_.data(), b_re, b_im, scale);
  PackFirstPass(re, im, a, a_hi, s);
  for (size_t t = 0; t < s.parts; ++t)
    k_.fused.cycle(re + t * s.m, im + t * s.m, s.m, tw_re_.data(), tw_im_.data(),
             b_re ? b_re + t * s.m : nullptr, b_im ? b_im + t * s.m : nullptr, scale);
  return LastPassUnpack(re, im, lo, hi, s);
}

}  // namespace mpug
