// The cyclic product's set-up from N's spectra and its steps: q's even and odd digits into one
// complex transform, the pairs of frequencies times N's, the inverse and the halved sum.
#include "transform_cyclic.h"

namespace mpug {

void CyclicProduct::SetUp(const TransformPlan& plan, const double* digits) {
  const size_t L = plan.Length(), n = L / 2;
  // The transform's output for frequency 3k + r (5k + r) sits in block r at rev(k): k pairs with
  // n - k in block (3 - r) mod 3 at the mirrored place (for 9 and 15 see PairedPart), and within
  // block 0 (the power of two m) position p in [h, 2h) with 3h - 1 - p.
  const size_t blocks = TransformPlan::Parts(n), m = n / blocks;
  runs_.clear();
  size_t at = 0;
  for (size_t h = 2; h < m; h *= 2) {
    runs_.push_back({h, 2 * h - 1, h / 2, at});
    at += h / 2;
  }
  for (size_t r = 1; r < blocks; ++r) {
    const size_t paired = TransformPlan::PairedPart(n, r);
    if (paired < r) continue;
    runs_.push_back({r * m, paired * m + m - 1, m, at});
    at += m;
  }
  pairs_ = at;

  // The spectra of N's even digits, its odd digits, and its odd digits moved up one place
  // (N_(2j-1), N_(L-1) first), each divided by 2 n.
  std::vector<double> spectra(6 * n);
  for (int s = 0; s < 3; ++s) {
    double* re = spectra.data() + 2 * s * n;
    double* im = re + n;
    for (size_t j = 0; j < n; ++j) {
      re[j] = digits[s == 0 ? 2 * j : s == 1 ? 2 * j + 1 : (2 * j + L - 1) % L] / double(2 * n);
      im[j] = 0;
    }
    plan.Forward(re, im, n);
  }
  cyc_.assign(6 * pairs_, 0);
  for (const PairRun& run : runs_)
    for (size_t i = 0; i < run.count; ++i)
      for (int s = 0; s < 6; ++s)
        cyc_[size_t(s) * pairs_ + run.at + i] = spectra[size_t(s) * n + run.a + i];
  for (size_t p = 0; p < 2; ++p)
    for (int s = 0; s < 3; ++s) self_[p][s] = spectra[2 * size_t(s) * n + p];  // real there
}

void CyclicProduct::SelfPairs(double* re, double* im) const {
  // Frequencies 0 and n / 2: Qe = 2 re, Qo = 2 im, and every factor is real.
  for (size_t p = 0; p < 2; ++p) {
    const double e = 2 * re[p], o = 2 * im[p];
    const double* f = self_[p];
    re[p] = e * f[0] + o * f[2];
    im[p] = e * f[1] + o * f[0];
  }
}

double CyclicProduct::Reduce(const TransformPlan& plan, double* re, double* im, const double* q,
                             double* lo, double* hi, int bits) const {
  const TransformKernels& k = plan.Kernels();
  const size_t n = plan.Length() / 2;
  // q's even digits into re, its odd ones into im, on the way into the first pass (radix 5 or 3,
  // also the outer pass of 15 or 9 parts, or the first radix-2 pass of a power of two).
  const size_t outer = TransformPlan::OuterRadix(n);
  if (outer == 5 || outer == 3) {
    const TransformPlan::Tables t = plan.For(n);
    (outer == 5 ? k.core.interleaved_forward5 : k.core.interleaved_forward3)(re, im, q, n / outer,
                                                                   outer == 5 ? t.r5 : t.r3);
    if (TransformPlan::Parts(n) > 5) plan.InnerPasses(re, im, n, true);  // that was the outer pass
    plan.ForwardParts(re, im, n);
  } else {
    k.core.interleaved_forward(re, im, q, n, plan.TwRe(), plan.TwIm());
  }
  for (const PairRun& run : runs_)
    k.core.cyclic_pairs(re, im, run.a, run.b, run.count, cyc_.data() + run.at, pairs_);
  SelfPairs(re, im);
  plan.Inverse(re, im, n);
  // 2 t = y + q N mod 2^(bL) - 1, y there being the fold lo + hi of its halves: t into lo.
  return k.core.cyclic_unpack(re, im, lo, hi, lo, n, bits);
}

}  // namespace mpug
