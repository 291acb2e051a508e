// The reduction of a product through q N mod 2^(bL) - 1, a cyclic product of half the long
// transform's length, and the residue modulo 2^61 - 1 that checks the whole product.
#include <algorithm>

#include "transform_modulus.h"

namespace mpug {

namespace {

constexpr uint64_t kP = (uint64_t(1) << 61) - 1;

uint64_t Fold(unsigned __int128 v) {
  uint64_t r = uint64_t(v & kP) + uint64_t(v >> 61);  // below 2^62 for v below 2^122
  r = (r & kP) + (r >> 61);
  return r >= kP ? r - kP : r;
}

uint64_t MulMod(uint64_t a, uint64_t b) { return Fold((unsigned __int128)a * b); }


}  // namespace

void TransformModulus::SetUpCyclic(const double* digits) {
  const size_t L = length_, n = L / 2;
  // 2^(bL) mod p = 2^(bL mod 61): were that 1, p would divide 2^(bL) - 1 and the check would not
  // tell t from t + 2^(bL) - 1, so such a modulus keeps the long q N. With digits below 61 bits
  // and lengths 2^k times 1, 3, 5, 9 or 15, 61 divides neither factor: it does not happen today.
  const unsigned e = unsigned((uint64_t(bits_) * L) % 61);
  cyclic_allowed_ = e != 0;
  cyclic_ = cyclic_allowed_;
  r_mod_p_ = ((uint64_t(1) << e) + 1) % kP;
  for (size_t r = 0; r < 61; ++r) shifts_[r] = (uint64_t(bits_) * r) % 61;
  n_mod_p_ = mpz_fdiv_ui(n_, kP);

  // The transform's output for frequency 3k + r (5k + r) sits in block r at rev(k): k pairs with
  // n - k in block (3 - r) mod 3 at the mirrored place (for 9 and 15 see PairedPart), and within
  // block 0 (the power of two m) position p in [h, 2h) with 3h - 1 - p.
  const size_t blocks = Parts(n), m = n / blocks;
  runs_.clear();
  size_t at = 0;
  for (size_t h = 2; h < m; h *= 2) {
    runs_.push_back({h, 2 * h - 1, h / 2, at});
    at += h / 2;
  }
  for (size_t r = 1; r < blocks; ++r) {
    const size_t paired = PairedPart(n, r);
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
    Forward(re, im, n);
  }
  cyc_.assign(6 * pairs_, 0);
  for (const PairRun& run : runs_)
    for (size_t i = 0; i < run.count; ++i)
      for (int s = 0; s < 6; ++s) cyc_[size_t(s) * pairs_ + run.at + i] = spectra[size_t(s) * n + run.a + i];
  for (size_t p = 0; p < 2; ++p)
    for (int s = 0; s < 3; ++s) self_[p][s] = spectra[2 * size_t(s) * n + p];  // real there
}

void TransformModulus::SelfPairs(double* re, double* im) const {
  // Frequencies 0 and n / 2: Qe = 2 re, Qo = 2 im, and every factor is real.
  for (size_t p = 0; p < 2; ++p) {
    const double e = 2 * re[p], o = 2 * im[p];
    const double* f = self_[p];
    re[p] = e * f[0] + o * f[2];
    im[p] = e * f[1] + o * f[0];
  }
}

double TransformModulus::CyclicTimesN() {
  const size_t n = length_ / 2;
  double* re = re_.data();
  double* im = im_.data();
  // q's even digits into re, its odd ones into im, on the way into the first pass (radix 5 or 3,
  // also the outer pass of 15 or 9 parts, or the first radix-2 pass of a power of two).
  const size_t outer = OuterRadix(n);
  if (outer == 5 || outer == 3) {
    (outer == 5 ? k_.interleaved_forward5 : k_.interleaved_forward3)(
        re, im, q_.data(), n / outer, (outer == 5 ? r5_short_ : r3_short_).data());
    if (Parts(n) > 5) InnerPasses(re, im, n, true);  // that was the outer pass
    ForwardParts(re, im, n);
  } else {
    k_.interleaved_forward(re, im, q_.data(), n, tw_re_.data(), tw_im_.data());
  }
  for (const PairRun& run : runs_)
    k_.cyclic_pairs(re, im, run.a, run.b, run.count, cyc_.data() + run.at, pairs_);
  SelfPairs(re, im);
  Inverse(re, im, n);
  // 2 t = y + q N mod 2^(bL) - 1, y there being the fold lo_ + hi_ of its halves: t into lo_.
  return k_.cyclic_unpack(re, im, lo_.data(), hi_.data(), lo_.data(), n, bits_);
}

bool TransformModulus::FinishCyclic(const TransformResidue& a, const TransformResidue* b,
                                    double scale, double& worst) {
  worst = std::max(worst, CyclicTimesN());
  NormalizeWrapped(lo_.data(), 1);
  // |t| < N is far below (2^(bL) - 1) / 2, so the balanced digits stand for t itself.
  uint64_t rq = 0;
  return Residue(q_.data(), rq) && ResidueAgrees(a, b, scale, rq);
}

bool TransformModulus::ResidueAgrees(const TransformResidue& a, const TransformResidue* b,
                                     double scale, uint64_t rq) const {
  uint64_t rx = 0, ry = 0, rt = 0;
  if (!Residue(a.data(), rx) || (b && !Residue(b->data(), ry)) || !Residue(lo_.data(), rt))
    return false;
  return ResiduesAgree(rx, b ? ry : rx, rt, rq, scale);
}

bool TransformModulus::ResiduesAgree(uint64_t rx, uint64_t ry, uint64_t rt, uint64_t rq,
                                     double scale) const {
  // t R = x y scale + q N mod p with x and y from the inputs' own digits and t in lo_.
  const uint64_t right =
      Fold((unsigned __int128)MulMod(MulMod(rx, ry), uint64_t(scale)) + MulMod(rq, n_mod_p_));
  return MulMod(rt, r_mod_p_) == right;
}

uint64_t TransformModulus::ResiduePart(const double* digits, size_t from, size_t count) const {
  const uint64_t r = k_.residue(digits + from, count, shifts_);
  if (r >= kP) return r;  // too large to be exact
  // Digit from + i weighs 2^(b from) 2^(b i), and 2^61 = 1 mod p.
  return MulMod(r, uint64_t(1) << ((uint64_t(bits_) * from) % 61));
}

bool TransformModulus::AddResidue(uint64_t& sum, uint64_t part) {
  if (part >= kP) return false;
  sum += part;
  if (sum >= kP) sum -= kP;
  return true;
}

bool TransformModulus::Residue(const double* digits, uint64_t& residue) const {
  residue = k_.residue(digits, length_, shifts_);
  return residue < kP;
}

}  // namespace mpug
