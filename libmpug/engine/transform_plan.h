// The shape of one modulus' transforms, so the product's steps need not know it: the length and
// digit size, the twiddles and weights of the long and the short transform, and their passes.
#pragma once

#include <cstddef>
#include <vector>

#include "transform_kernels.h"

namespace mpug {

// The long transform's length L (2^k, 3 2^k, 5 2^k, 9 2^k or 15 2^k) and the digits' size b.
struct TransformShape {
  size_t length = 0;
  int bits = 0;
};

class TransformPlan {
 public:
  // The shortest length whose digits hold 64 N for a modulus of nbits bits, so that a product of
  // two values up to 3 N in size comes out below N in size; digitBits 0 chooses the digit size
  // for the length, tests may force one. Length 0 when none fits.
  static TransformShape ShapeFor(size_t nbits, int digitBits);
  // A transform of length n goes by parts power-of-two transforms after its radix pass(es): 15
  // or 9 (an outer pass, then an inner one over each of its blocks), 5, 3 or 1.
  static size_t Parts(size_t n) {
    return n % 15 == 0 ? 15 : n % 9 == 0 ? 9 : n % 5 == 0 ? 5 : n % 3 == 0 ? 3 : 1;
  }
  // The radix of the first (outer) pass: for 15 parts 5 from fifths of 3,072 columns, where the
  // radix-5 pass taking pack's and unpack's sweeps into it pays (docs/engine.md), else 3.
  static size_t OuterRadix(size_t n) {
    const size_t parts = Parts(n);
    if (parts == 15) return n / 5 >= 3072 ? 5 : 3;
    return parts == 9 ? 3 : parts;
  }
  // The part that holds the frequencies pairing with part p's (k with n - k, mirrored within
  // the part): part p holds the frequencies parts k + p, but for two passes, where part b r + s
  // holds parts k + a s + r (the outer radix-a pass takes r, the inner radix-b one s).
  static size_t PairedPart(size_t n, size_t p) {
    const size_t parts = Parts(n);
    if (p == 0) return 0;
    if (parts != 9 && parts != 15) return parts - p;
    const size_t a = OuterRadix(n), b = parts / a;
    const size_t paired = parts - (a * (p % b) + p / b);  // the frequency class it pairs with
    return b * (paired % a) + paired / a;
  }

  explicit TransformPlan(const TransformKernels& kernels) : k_(kernels) {}
  // The tables for a long transform of this length (and the short one of half of it).
  void Build(size_t length);

  const TransformKernels& Kernels() const { return k_; }
  size_t Length() const { return length_; }

  // The tables of the long (n = L) or the short (n = L / 2) transform: the weights, forward and
  // inverse (the inverse ones divided by the length); for 9 or 15 parts r3 or r5 is the outer
  // pass's and inner the inner pass's (of the outer pass's blocks' length).
  struct Tables {
    const double *w_re, *w_im, *wi_re, *wi_im, *r3, *r5, *inner;
  };
  Tables For(size_t n) const;
  // The power-of-two twiddles, up to the parts' length.
  const double* TwRe() const { return tw_re_.data(); }
  const double* TwIm() const { return tw_im_.data(); }

  // Transforms of the long (n = L) or the short (n = L / 2) length.
  void Forward(double* re, double* im, size_t n) const;
  void Inverse(double* re, double* im, size_t n) const;
  // Forward's power-of-two transforms of the parts, once its radix pass(es) are done.
  void ForwardParts(double* re, double* im, size_t n) const;
  void InverseParts(double* re, double* im, size_t n) const;
  // The radix-3 or radix-5 pass that comes first in Forward (OuterRadix; last in Inverse), and
  // a length 9m's or 15m's inner passes over its blocks (after it forward, before it inverse).
  void OuterPass(double* re, double* im, size_t n, bool forward) const;
  void InnerPasses(double* re, double* im, size_t n, bool forward) const;
  // pack then the forward transform, and the inverse then unpack (the worst distance), of length
  // n with their first and last sweeps fused where the kernels allow, as Cycle has them.
  void PackForward(double* re, double* im, const double* a, const double* a_hi, size_t n) const;
  double InverseUnpack(double* re, double* im, double* lo, double* hi, size_t n) const;
  // Where the kernels have cycle: pack a (and a_hi) into re, im, forward, times b (or scale z^2
  // when b is null), inverse, unpack into lo, hi; the worst distance.
  double Cycle(double* re, double* im, size_t n, const double* a, const double* a_hi,
               const double* b_re, const double* b_im, double scale, double* lo,
               double* hi) const;

 private:
  // The weights, the shape and the fused forms for a length.
  struct Sweeps;
  Sweeps SweepsFor(size_t n) const;
  void PackFirstPass(double* re, double* im, const double* a, const double* a_hi,
                     const Sweeps& s) const;
  double LastPassUnpack(double* re, double* im, double* lo, double* hi, const Sweeps& s) const;

  const TransformKernels& k_;
  size_t length_ = 0;
  std::vector<double> tw_re_, tw_im_, r3_long_, r3_short_, r5_long_, r5_short_;
  std::vector<double> inner_long_, inner_short_;
  std::vector<double> wl_re_, wl_im_, wli_re_, wli_im_, ws_re_, ws_im_, wsi_re_, wsi_im_;
};

}  // namespace mpug
