// The transform's number form, the Montgomery product through three transforms, and its checks.
#include "transform_modulus.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>

namespace mpug {

namespace {

constexpr double kPi = 3.14159265358979323846264338327950288;

// The top of the range: 2^(bL) >= 2^kHeadroomBits N.
constexpr size_t kHeadroomBits = 6;

// The largest digit size whose products stay well inside double precision for a long transform
// of complex length L. Outputs of the transform reach about sqrt(L) 2^(2b-2) and their rounding
// error grows with that and with log L; these sizes keep the largest distance seen below 0.1
// (measured by the tests' random moduli), a quarter of the bound that triggers a redo. The
// length's own logarithm counts (for lengths that are no power of two it is below the next power
// of two's): 320 and 384 take 21 bits, so 2,000 digits fit in 320 instead of 384, 18,432 takes 19
// bits, so 100,000 digits fit in it instead of 20,480 x 17. Largest distance seen over 24,000
// products of random moduli at the top of each range (9,000 from 24,576, 1,200 from 81,920):
// 320 / 384 x 21 bits 0.03, 2,304 x 20 0.043, 2,560 x 20 0.043, 3,072 x 20 0.047, 3,840 x 19
// 0.017, 4,608 x 19 0.017, 7,680 x 19 0.024, 9,216 x 19 0.024, 15,360 x 19 0.036, 18,432 x 19
// 0.038, 20,480 x 19 0.042, 24,576 x 19 0.045, 30,720 x 19 0.057, 81,920 x 18 0.022, 98,304 x 18
// 0.025, 122,880 x 18 0.027.
int MaxDigitBits(size_t length) {
  const double lg = std::log2(double(length));
  const double b = (53.0 - 0.5 * lg - std::log2(lg) - 3.6) / 2.0;
  int bits = int(std::floor(b));
  // The rounding trick needs every output below 2^51: L 2^(2b-2) < 2^51 (a larger output, which
  // only inputs made for it could give, would fail the product's residue check and be redone).
  while (lg + 2 * bits - 2 >= 51) --bits;
  return bits;
}

// The shortest length 9 2^k chosen, above the small lengths' own kernels (at 288-1,152 it
// measured 0.90-0.93 of the longer length's time as well), and the shortest 15 2^k.
constexpr size_t kNinthsMinLength = 2304;
constexpr size_t kFifteenthsMinLength = 3840;

// Balanced digit of v: v - d is a multiple of 2^b and d lies in [-2^(b-1), 2^(b-1)).
inline int64_t Balanced(int64_t v, int b) {
  const int64_t half = int64_t(1) << (b - 1);
  return ((v + half) & ((int64_t(1) << b) - 1)) - half;
}

// Above this size the extended gcd takes tens of milliseconds and waits on a helper thread, so
// a stop is seen within a millisecond.
constexpr size_t kHelperGcdBits = 150000;

// r_inv = 1/R mod N and n_inv = 1/N mod R from N s + R t = 1. 1 done, 0 no inverse (a common
// factor), -1 stop was raised while the gcd ran (the helper then finishes on its own copies).
int Inverses(mpz_ptr r_inv, mpz_ptr n_inv, mpz_srcptr n, mpz_srcptr r,
             const std::atomic<bool>* stop) {
  struct Job {
    mpz_t n, r, g, s, t;
    std::atomic<bool> done{false};
    Job(mpz_srcptr nn, mpz_srcptr rr) {
      mpz_init_set(n, nn);
      mpz_init_set(r, rr);
      mpz_inits(g, s, t, nullptr);
    }
    ~Job() { mpz_clears(n, r, g, s, t, nullptr); }
    void Run() {
      mpz_gcdext(g, s, t, n, r);
      done.store(true, std::memory_order_release);
    }
  };
  auto job = std::make_shared<Job>(n, r);
  bool inline_run = !stop || mpz_sizeinbase(n, 2) < kHelperGcdBits;
  if (!inline_run) {
    try {
      std::thread([job] { job->Run(); }).detach();
    } catch (const std::system_error&) {
      inline_run = true;
    }
  }
  if (inline_run) {
    job->Run();
  } else {
    while (!job->done.load(std::memory_order_acquire)) {
      if (stop->load(std::memory_order_relaxed)) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (mpz_cmp_ui(job->g, 1) != 0) return 0;
  mpz_mod(n_inv, job->s, r);
  mpz_mod(r_inv, job->t, n);
  return 1;
}

}  // namespace

TransformModulus::TransformModulus(mpz_srcptr n, const TransformKernels& kernels, int digitBits,
                                   const std::atomic<bool>* stop)
    : k_(kernels) {
  mpz_inits(n_, r_mod_n_, r_inverse_, nullptr);
  mpz_set(n_, n);
  const size_t nbits = mpz_sizeinbase(n, 2);
  if (mpz_sgn(n) <= 0 || mpz_even_p(n) || nbits <= 64) return;
  // The shortest length (15 2^(k-4), 2^k, 9 2^(k-3), 5 2^(k-2) or 3 2^(k-1)) whose digits hold
  // 64 N, so that a product of two values up to 3 N in size comes out below N in size.
  const size_t need = nbits + kHeadroomBits;
  size_t length = 0;
  int bits = 0;
  for (size_t p = 16;; p *= 2) {
    // 5 2^k from 80 on (its short transform has fifths of 8 and more).
    for (size_t candidate : {p / 16 * 15, p, p / 8 * 9, p / 4 * 5, p / 2 * 3}) {
      if (candidate < 16 || (candidate % 5 == 0 && candidate < 80) ||
          (candidate % 9 == 0 && candidate < kNinthsMinLength) ||
          (candidate % 15 == 0 && candidate < kFifteenthsMinLength))
        continue;
      const int most = digitBits > 0 ? digitBits : MaxDigitBits(candidate);
      if (size_t(most) * candidate >= need) {
        length = candidate;
        bits = digitBits > 0 ? digitBits : int((need + candidate - 1) / candidate);
        break;
      }
    }
    if (length) break;
    if (p > (size_t(1) << 26)) return;
  }
  length_ = length;
  bits_ = bits;

  mpz_t r, t;
  mpz_inits(r, t, nullptr);
  mpz_setbit(r, mp_bitcnt_t(bits) * length);
  mpz_add_ui(r, r, 1);
  mpz_mod(r_mod_n_, r, n_);
  // 1/R mod N and 1/N mod R (into t) from one extended gcd.
  const int inverses = Inverses(r_inverse_, t, n_, r, stop);
  stopped_ = inverses < 0;
  usable_ = inverses > 0;
  if (!usable_) {
    mpz_clears(r, t, nullptr);
    return;
  }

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
  // The radix-3 twiddles W^j and W^2j (W = exp(-2 pi i / n), j < n / 3).
  auto radix3 = [](size_t n, std::vector<double>& t) {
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
  };
  // The radix-5 twiddles W^(r j) for r = 1..4, j < n / 5.
  auto radix5 = [](size_t n, std::vector<double>& t) {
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
  };
  // The outer pass's twiddles (a 15 2^k length's other radix is its inner pass, below).
  for (size_t n : {length, half}) {
    if (OuterRadix(n) == 3) radix3(n, n == length ? r3_long_ : r3_short_);
    if (OuterRadix(n) == 5) radix5(n, n == length ? r5_long_ : r5_short_);
  }
  // The inner pass of 9 or 15 parts, over a block of the outer one.
  for (size_t n : {length, half}) {
    if (Parts(n) <= 5) continue;
    const size_t block = n / OuterRadix(n);
    std::vector<double>& t = n == length ? inner_long_ : inner_short_;
    if (Parts(n) / OuterRadix(n) == 3)
      radix3(block, t);
    else
      radix5(block, t);
  }
  auto weights = [](size_t m, std::vector<double>& fr, std::vector<double>& fi,
                    std::vector<double>& ir, std::vector<double>& ii) {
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
  };
  weights(length, wl_re_, wl_im_, wli_re_, wli_im_);
  weights(half, ws_re_, ws_im_, wsi_re_, wsi_im_);

  re_.assign(length, 0);
  im_.assign(length, 0);
  re2_.assign(length, 0);
  im2_.assign(length, 0);
  lo_.assign(length, 0);
  hi_.assign(length, 0);
  r_.assign(length, 0);
  q_.assign(length, 0);
  scratch_.assign(length, 0);
  limbs_pos_.assign(size_t(bits) * length / 64 + 3, 0);
  limbs_neg_.assign(limbs_pos_.size(), 0);

  // The long transform of N and the short one of -1/N mod R, in balanced form.
  std::vector<double> digits(length);
  ToDigits(digits.data(), n_);
  n_digits_ = digits;
  n_re_.resize(length);
  n_im_.resize(length);
  k_.pack(n_re_.data(), n_im_.data(), digits.data(), nullptr, wl_re_.data(), wl_im_.data(), length);
  Forward(n_re_.data(), n_im_.data(), length);
  SetUpCyclic(digits.data());
  mpz_sub(t, r, t);  // -1/N mod R, in (0, R)
  mpz_tdiv_q_2exp(r, r, 1);
  if (mpz_cmp(t, r) > 0) {  // the representative nearer 0: at most 2^(bL-1) in size
    mpz_mul_2exp(r, r, 1);
    mpz_add_ui(r, r, 1);
    mpz_sub(t, t, r);
  }
  ToDigits(digits.data(), t);
  ni_re_.resize(half);
  ni_im_.resize(half);
  k_.pack(ni_re_.data(), ni_im_.data(), digits.data(), digits.data() + half, ws_re_.data(),
          ws_im_.data(), half);
  Forward(ni_re_.data(), ni_im_.data(), half);
  mpz_clears(r, t, nullptr);
}

TransformModulus::~TransformModulus() { mpz_clears(n_, r_mod_n_, r_inverse_, nullptr); }

void TransformModulus::ToDigits(double* digits, mpz_srcptr v) const {
  std::fill(limbs_pos_.begin(), limbs_pos_.end(), 0);
  const size_t size = mpz_size(v);
  for (size_t i = 0; i < size && i < limbs_pos_.size(); ++i) limbs_pos_[i] = mpz_getlimbn(v, mp_size_t(i));
  const int b = bits_;
  const uint64_t mask = (uint64_t(1) << b) - 1;
  const int64_t half = int64_t(1) << (b - 1);
  int64_t carry = 0;
  for (size_t j = 0; j < length_; ++j) {
    const size_t p = size_t(b) * j, w = p / 64, s = p % 64;
    uint64_t field = limbs_pos_[w] >> s;
    if (s + size_t(b) > 64) field |= limbs_pos_[w + 1] << (64 - s);
    int64_t t = int64_t(field & mask) + carry;
    carry = 0;
    if (t >= half && j + 1 < length_) {  // the top digit takes what is left
      t -= int64_t(1) << b;
      carry = 1;
    }
    digits[j] = double(t);
  }
  if (mpz_sgn(v) < 0)
    for (size_t j = 0; j < length_; ++j) digits[j] = -digits[j];
}

void TransformModulus::FromDigits(mpz_ptr out, const double* digits) const {
  std::fill(limbs_pos_.begin(), limbs_pos_.end(), 0);
  std::fill(limbs_neg_.begin(), limbs_neg_.end(), 0);
  const int b = bits_;
  for (size_t j = 0; j + 1 < length_; ++j) {
    const int64_t d = int64_t(digits[j]);
    if (d == 0) continue;
    std::vector<mp_limb_t>& into = d > 0 ? limbs_pos_ : limbs_neg_;
    const uint64_t u = uint64_t(d > 0 ? d : -d);
    const size_t p = size_t(b) * j, w = p / 64, s = p % 64;
    into[w] |= u << s;
    if (s + size_t(b) > 64) into[w + 1] |= u >> (64 - s);
  }
  mpz_t neg;
  mpz_init(neg);
  const mp_size_t count = mp_size_t(limbs_pos_.size());
  mpz_import(out, size_t(count), -1, sizeof(mp_limb_t), 0, 0, limbs_pos_.data());
  mpz_import(neg, size_t(count), -1, sizeof(mp_limb_t), 0, 0, limbs_neg_.data());
  mpz_sub(out, out, neg);
  // The top digit may be larger than the others (see NormalizeWrapped).
  mpz_set_si(neg, long(digits[length_ - 1]));
  mpz_mul_2exp(neg, neg, mp_bitcnt_t(b) * (length_ - 1));
  mpz_add(out, out, neg);
  mpz_clear(neg);
}

int64_t TransformModulus::Carry(double* digits) const {
  return CarryRange(digits, length_, scratch_.data());
}

int64_t TransformModulus::CarryRange(double* digits, size_t n, double* scratch) const {
  double top = 0;
  if (k_.carry(digits, scratch, n, bits_, &top)) return int64_t(top);
  // A digit at the edge of its range: the sequential pass (rare).
  return Propagate(digits, 0, n, 0, true) + int64_t(top);
}

int64_t TransformModulus::Propagate(double* digits, size_t from, size_t to, int64_t carry,
                                    bool whole) const {
  const int b = bits_;
  for (size_t j = from; j < to && (whole || carry != 0); ++j) {
    const int64_t v = int64_t(digits[j]) + carry;
    const int64_t d = Balanced(v, b);
    digits[j] = double(d);
    carry = (v - d) >> b;
  }
  return carry;
}

void TransformModulus::NormalizeWrapped(double* digits, int64_t wrap) const {
  Wrap(digits, Carry(digits), wrap);
}

void TransformModulus::LooseWrapped(double* d, const double* a, const double* s) const {
  Wrap(d, LooseRange(d, a, s, length_, scratch_.data()));
}

int64_t TransformModulus::LooseRange(double* d, const double* a, const double* s, size_t n,
                                     double* scratch) const {
  // y mod R and q get two of the carry's three rounds: digits near balanced serve a transform's
  // input as well, and the third round costs a few per cent (0.96-0.98 of a squaring's time at
  // 20,000 and 100,000 digits, about the same at 50,000).
  double top = 0;
  const double widest = k_.loose_carry(d, a, s, scratch, n, bits_, &top);
  // Digits wider than that (inputs near 2^51 with small digits) take the whole carry.
  if (!(widest <= 0x1.1p-1 * double(int64_t(1) << bits_))) top += double(CarryRange(d, n, scratch));
  return int64_t(top);
}

void TransformModulus::Wrap(double* digits, int64_t carry, int64_t wrap) const {
  // 2^(bL) = wrap: what leaves the top comes back at the bottom, negated mod R.
  for (int pass = 0; carry != 0 && pass < 4; ++pass)
    carry = Propagate(digits, 0, length_, carry * wrap);
  // Only a value at the very edge of the range cycles; keep it whole in the top digit.
  if (carry != 0) digits[length_ - 1] += double(carry) * double(int64_t(1) << bits_);
}

void TransformModulus::Forward(double* re, double* im, size_t n) const {
  OuterPass(re, im, n, true);
  if (Parts(n) > 5) InnerPasses(re, im, n, true);
  ForwardParts(re, im, n);
}

void TransformModulus::OuterPass(double* re, double* im, size_t n, bool forward) const {
  const size_t outer = OuterRadix(n), m = n / outer;
  if (outer == 5) {
    const double* w = (n == length_ ? r5_long_ : r5_short_).data();
    (forward ? k_.forward5 : k_.inverse5)(re, im, m, w);
  } else if (outer == 3) {
    const double* w = (n == length_ ? r3_long_ : r3_short_).data();
    (forward ? k_.forward3 : k_.inverse3)(re, im, m, m, w, w + m, w + 2 * m, w + 3 * m);
  }
}

void TransformModulus::ForwardParts(double* re, double* im, size_t n) const {
  const size_t parts = Parts(n), m = n / parts;
  for (size_t t = 0; t < parts; ++t)
    k_.forward(re + t * m, im + t * m, m, tw_re_.data(), tw_im_.data());
}

void TransformModulus::InnerPasses(double* re, double* im, size_t n, bool forward) const {
  const size_t parts = Parts(n), m = n / parts, outer = OuterRadix(n), block = n / outer;
  const double* w = (n == length_ ? inner_long_ : inner_short_).data();
  for (size_t t = 0; t < outer; ++t)
    if (parts / outer == 5)
      (forward ? k_.forward5 : k_.inverse5)(re + block * t, im + block * t, m, w);
    else
      (forward ? k_.forward3 : k_.inverse3)(re + block * t, im + block * t, m, m, w, w + m,
                                            w + 2 * m, w + 3 * m);
}

void TransformModulus::InverseParts(double* re, double* im, size_t n) const {
  const size_t parts = Parts(n), m = n / parts;
  for (size_t t = 0; t < parts; ++t)
    k_.inverse(re + t * m, im + t * m, m, tw_re_.data(), tw_im_.data());
}

void TransformModulus::Inverse(double* re, double* im, size_t n) const {
  InverseParts(re, im, n);
  if (Parts(n) > 5) InnerPasses(re, im, n, false);
  OuterPass(re, im, n, false);
}

// The first and the last sweep of a transform of length n with pack's and unpack's in them (the
// radix-5 or radix-3 pass, where the kernels have the fused forms; for 9 and 15 parts the outer
// pass): Cycle's, and the products' other transforms.
struct TransformModulus::Sweeps {
  const double *w_re, *w_im, *wi_re, *wi_im, *w5, *w3;
  size_t parts, m, outer;  // outer: the first (outer) pass's columns: n / 5, n / 3, or n without one
  bool fifths, fused5, fused3;
};

TransformModulus::Sweeps TransformModulus::SweepsFor(size_t n) const {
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
  // there: 0.93-0.95 of a squaring's time at 50,000-200,000 digits; below, 1.00-1.02).
  s.fifths = radix5 && s.outer >= 512 && k_.pack_forward5_fifth && k_.inverse5_unpack_fifth;
  s.fused5 = radix5 && k_.pack_forward5 && k_.inverse5_unpack;
  s.fused3 = radix3 && k_.pack_forward3 && k_.inverse3_unpack;
  return s;
}

void TransformModulus::PackFirstPass(double* re, double* im, const double* a, const double* a_hi,
                                     const Sweeps& s) const {
  const size_t o = s.outer;
  if (s.fifths) {
    k_.pack_forward5_fifth(re, im, a, a_hi, s.w_re, s.w_im, o, s.w5);
  } else if (s.fused5) {
    k_.pack_forward5(re, im, a, a_hi, s.w_re, s.w_im, o, s.w5);
  } else if (s.fused3) {
    k_.pack_forward3(re, im, a, a_hi, s.w_re, s.w_im, o, s.w3);
  } else {
    k_.pack(re, im, a, a_hi, s.w_re, s.w_im, s.parts * s.m);
    OuterPass(re, im, s.parts * s.m, true);
  }
  if (s.parts > 5) InnerPasses(re, im, s.parts * s.m, true);
}

double TransformModulus::LastPassUnpack(double* re, double* im, double* lo, double* hi,
                                        const Sweeps& s) const {
  const size_t o = s.outer;
  if (s.parts > 5) InnerPasses(re, im, s.parts * s.m, false);
  if (s.fifths) return k_.inverse5_unpack_fifth(re, im, lo, hi, s.wi_re, s.wi_im, o, s.w5);
  if (s.fused5) return k_.inverse5_unpack(re, im, lo, hi, s.wi_re, s.wi_im, o, s.w5);
  if (s.fused3) return k_.inverse3_unpack(re, im, lo, hi, s.wi_re, s.wi_im, o, s.w3);
  OuterPass(re, im, s.parts * s.m, false);
  return k_.unpack(re, im, lo, hi, s.wi_re, s.wi_im, s.parts * s.m);
}

void TransformModulus::PackForward(double* re, double* im, const double* a, const double* a_hi,
                                   size_t n) const {
  const Sweeps s = SweepsFor(n);
  PackFirstPass(re, im, a, a_hi, s);
  ForwardParts(re, im, n);
}

double TransformModulus::InverseUnpack(double* re, double* im, double* lo, double* hi,
                                       size_t n) const {
  InverseParts(re, im, n);
  return LastPassUnpack(re, im, lo, hi, SweepsFor(n));
}

double TransformModulus::Cycle(size_t n, const double* a, const double* a_hi,
                               const double* b_re, const double* b_im, double scale, double* lo,
                               double* hi) {
  const Sweeps s = SweepsFor(n);
  double* re = re_.data();
  double* im = im_.data();
  // A power of two takes pack and unpack into its first and last passes where the kernels can.
  if (s.parts == 1 && k_.pack_cycle_unpack)
    return k_.pack_cycle_unpack(re, im, a, a_hi, lo, hi, s.w_re, s.w_im, s.wi_re, s.wi_im, n,
                                tw_re_.data(), tw_im_.data(), b_re, b_im, scale);
  PackFirstPass(re, im, a, a_hi, s);
  for (size_t t = 0; t < s.parts; ++t)
    k_.cycle(re + t * s.m, im + t * s.m, s.m, tw_re_.data(), tw_im_.data(),
             b_re ? b_re + t * s.m : nullptr, b_im ? b_im + t * s.m : nullptr, scale);
  return LastPassUnpack(re, im, lo, hi, s);
}

void TransformModulus::Enter(TransformResidue& x, mpz_srcptr v) const {
  mpz_t t;
  mpz_init(t);
  mpz_mul(t, v, r_mod_n_);
  mpz_mod(t, t, n_);
  x.assign(length_, 0);
  ToDigits(x.data(), t);
  mpz_clear(t);
}

void TransformModulus::Leave(mpz_ptr out, const TransformResidue& x) const {
  FromDigits(out, x.data());
  mpz_mul(out, out, r_inverse_);
  mpz_mod(out, out, n_);
}

void TransformModulus::Square(TransformResidue& x, bool doubled) {
  Product(x, x, nullptr, doubled ? 2.0 : 1.0);
}

void TransformModulus::Multiply(TransformResidue& out, const TransformResidue& a,
                                const TransformResidue& b) {
  Product(out, a, &b, 1.0);
}

double TransformModulus::Convolve(size_t n, const double* a, const double* a_hi, const double* b,
                                  const double* b_hi, const double* pre_re, const double* pre_im,
                                  double scale, double* lo, double* hi) {
  const bool longer = n == length_;
  const double* w_re = (longer ? wl_re_ : ws_re_).data();
  const double* w_im = (longer ? wl_im_ : ws_im_).data();
  const double* wi_re = (longer ? wli_re_ : wsi_re_).data();
  const double* wi_im = (longer ? wli_im_ : wsi_im_).data();
  if (k_.cycle) {
    if (b) {
      PackForward(re2_.data(), im2_.data(), b, b_hi, n);
      pre_re = re2_.data();
      pre_im = im2_.data();
    }
    return Cycle(n, a, a_hi, pre_re, pre_im, scale, lo, hi);
  }
  k_.pack(re_.data(), im_.data(), a, a_hi, w_re, w_im, n);
  Forward(re_.data(), im_.data(), n);
  if (b) {
    k_.pack(re2_.data(), im2_.data(), b, b_hi, w_re, w_im, n);
    Forward(re2_.data(), im2_.data(), n);
    k_.multiply(re_.data(), im_.data(), re2_.data(), im2_.data(), n);
  } else if (pre_re) {
    k_.multiply(re_.data(), im_.data(), pre_re, pre_im, n);
  } else {
    k_.square(re_.data(), im_.data(), n, scale);
  }
  Inverse(re_.data(), im_.data(), n);
  return k_.unpack(re_.data(), im_.data(), lo, hi, wi_re, wi_im, n);
}

void TransformModulus::Product(TransformResidue& out, const TransformResidue& a,
                               const TransformResidue* b, double scale) {
  if (TeamFits()) {
    ProductTeam(out, a, b, scale);
    return;
  }
  // y = a b (times scale) by the long transform: lo_ = its low L coefficients, hi_ the high ones.
  const double worst = Convolve(length_, a.data(), nullptr, b ? b->data() : nullptr, nullptr,
                                nullptr, nullptr, scale, lo_.data(), hi_.data());
  Reduce(out, worst, a, b, scale);
}

void TransformModulus::SquareAndMultiply(TransformResidue& square, TransformResidue& product,
                                         const TransformResidue& a, const TransformResidue& b) {
  if (TeamFits()) {  // the team's transforms take one input at a time
    Product(square, a, nullptr, 1.0);
    Product(product, a, &b, 1.0);
    return;
  }
  const size_t L = length_;
  sm_re_.resize(L);
  sm_im_.resize(L);
  PackForward(re_.data(), im_.data(), a.data(), nullptr, L);
  PackForward(sm_re_.data(), sm_im_.data(), b.data(), nullptr, L);
  k_.multiply(sm_re_.data(), sm_im_.data(), re_.data(), im_.data(), L);
  k_.square(re_.data(), im_.data(), L, 1.0);
  double worst = InverseUnpack(re_.data(), im_.data(), lo_.data(), hi_.data(), L);
  Reduce(square, worst, a, nullptr, 1.0);
  worst = InverseUnpack(sm_re_.data(), sm_im_.data(), lo_.data(), hi_.data(), L);
  Reduce(product, worst, a, &b, 1.0);
}

void TransformModulus::Subtract(TransformResidue& out, const TransformResidue& a,
                                const TransformResidue& b) const {
  out.resize(length_);
  for (size_t j = 0; j < length_; ++j) out[j] = a[j] - b[j];
  // Below 4 N in size nothing leaves the top; should it, the top digit keeps the value whole.
  const int64_t carry = Carry(out.data());
  if (carry != 0) out[length_ - 1] += double(carry) * double(int64_t(1) << bits_);
}

bool TransformModulus::IsZero(const TransformResidue& x) const {
  // Below 2 N in size, 0 mod N means x is 0, N or -N; the sign of x is that of its top digit
  // that is not 0.
  size_t top = length_;
  while (top > 0 && x[top - 1] == 0) --top;
  if (top == 0) return true;
  const int64_t sign = x[top - 1] > 0 ? 1 : -1;
  // x - sign N is 0 when every digit, with the carry that comes into it, is a multiple of 2^b
  // and nothing is left at the top.
  const int64_t mask = (int64_t(1) << bits_) - 1;
  int64_t carry = 0;
  for (size_t j = 0; j < length_; ++j) {
    const int64_t v = int64_t(x[j]) - sign * int64_t(n_digits_[j]) + carry;
    if (v & mask) return false;
    carry = v >> bits_;
  }
  return carry == 0;
}

void TransformModulus::Reduce(TransformResidue& out, double worst, const TransformResidue& a,
                              const TransformResidue* b, double scale) {
  const size_t L = length_, h = L / 2;
  if (fault_) lo_[0] += 1;
  // y mod R, then q = -y / N mod R by the short transform.
  LooseWrapped(r_.data(), lo_.data(), hi_.data());
  worst = std::max(worst, Convolve(h, r_.data(), r_.data() + h, nullptr, nullptr, ni_re_.data(),
                                   ni_im_.data(), 1.0, q_.data(), q_.data() + h));
  LooseWrapped(q_.data(), q_.data(), nullptr);
  const bool checked = cyclic_ ? FinishCyclic(a, b, scale, worst) : FinishLong(a, b, scale, worst);
  Conclude(out, a, b, scale, checked, worst);
}

void TransformModulus::Conclude(TransformResidue& out, const TransformResidue& a,
                                const TransformResidue* b, double scale, bool checked,
                                double worst) {
  ++stats_.products;
  stats_.worst_round_error = std::max(stats_.worst_round_error, worst);
  if (!checked || !(worst <= safe_)) {
    ++stats_.redos;
    Redo(out, a, b, scale);
    return;
  }
  if (out.size() == length_) out.swap(lo_);  // a and b are no longer read
  else out.assign(lo_.begin(), lo_.end());
}

bool TransformModulus::FinishLong(const TransformResidue& a, const TransformResidue* b,
                                  double scale, double& worst) {
  const size_t L = length_;
  // q's residue before q N's high half takes its place.
  uint64_t rq = 0;
  if (!Residue(q_.data(), rq)) return false;
  // q N by the long transform, into r_ (low half) and q_ (high half).
  worst = std::max(worst, Convolve(L, q_.data(), nullptr, nullptr, nullptr, n_re_.data(),
                                   n_im_.data(), 1.0, r_.data(), q_.data()));
  // y + q N = H R = H 2^(bL) + H: its low half is the result and its high half must repeat it,
  // a check of the whole reduction at the cost of one carry pass.
  for (size_t j = 0; j < L; ++j) {
    lo_[j] += r_[j];
    hi_[j] += q_[j];
  }
  hi_[0] += double(Carry(lo_.data()));
  const int64_t top = Carry(hi_.data());
  bool repeated = top == 0;
  for (size_t j = 0; j < L; ++j) repeated &= hi_[j] == lo_[j];
  // That check cannot see a wrong x y: the residue of the whole product can.
  return repeated && ResidueAgrees(a, b, scale, rq);
}

void TransformModulus::Redo(TransformResidue& out, const TransformResidue& a,
                            const TransformResidue* b, double scale) {
  mpz_t x, y;
  mpz_inits(x, y, nullptr);
  FromDigits(x, a.data());
  if (b) {
    FromDigits(y, b->data());
    mpz_mul(x, x, y);
  } else {
    mpz_mul(x, x, x);
  }
  if (scale != 1.0) mpz_mul_ui(x, x, (unsigned long)scale);
  mpz_mod(x, x, n_);
  mpz_mul(x, x, r_inverse_);
  mpz_mod(x, x, n_);
  out.assign(length_, 0);
  ToDigits(out.data(), x);
  mpz_clears(x, y, nullptr);
}

}  // namespace mpug
