// GMP's own arithmetic for 2^e mod m: left-to-right squaring in Montgomery form, where a doubling
// step costs a shift, so it is as fast as one mpz_powm and can stop between any two squarings.
#include "power_gmp.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace mpug {
namespace {

// One GMP integer freed on every way out.
struct Mpz {
  mpz_t v;
  Mpz() { mpz_init(v); }
  ~Mpz() { mpz_clear(v); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  mpz_ptr get() { return v; }
};

// Below this many limbs a full product is as cheap as any split.
constexpr mp_size_t kSplitThreshold = 40;

// The split taken where none is timed. Which split is cheapest depends on where the sizes fall
// among GMP's multiplication algorithms.
constexpr int kDefaultSplit = 6;

// r = a b mod B^n: one full product of the low n-h limbs and two low products of h limbs, cheaper
// than the whole product below GMP's FFT sizes. tmp: 2n limbs of scratch.
void LowProduct(mp_limb_t* r, const mp_limb_t* a, const mp_limb_t* b, mp_size_t n, mp_limb_t* tmp,
                int split) {
  const mp_size_t h = n * split / 24;
  if (n < kSplitThreshold || h == 0) {
    mpn_mul_n(tmp, a, b, n);
    std::copy(tmp, tmp + n, r);
    return;
  }
  const mp_size_t k = n - h;  // 2k >= n, so the full product covers all n low limbs
  mpn_mul_n(tmp, a, b, k);
  std::copy(tmp, tmp + n, r);
  mp_limb_t* cross = tmp;  // the full product is no longer needed
  LowProduct(cross, a + k, b, h, tmp + h, split);
  mpn_add_n(r + k, r + k, cross, h);
  LowProduct(cross, a, b + k, h, tmp + h, split);
  mpn_add_n(r + k, r + k, cross, h);
}

// z (2n limbs) with z <= a b < z + B^n: the product less the parts that only ever carry into the
// high half. With a = aH B^h + aL (h low limbs) left out are aL bL < B^2h and, in each cross term,
// the part of aH below its top h+1 limbs, less than B^(n-1) each; together less than B^n.
// tmp: 2n limbs of scratch.
void ProductBelow(mp_limb_t* z, const mp_limb_t* a, const mp_limb_t* b, mp_size_t n, mp_limb_t* tmp,
                  int split) {
  const mp_size_t h = n * split / 24;
  if (n < kSplitThreshold || h == 0) {
    mpn_mul_n(z, a, b, n);
    return;
  }
  const mp_size_t k = n - h;
  std::fill(z, z + 2 * h, 0);
  mpn_mul_n(z + 2 * h, a + h, b + h, k);
  mpn_mul(tmp, a + k - 1, h + 1, b, h);
  mpn_add(z + k - 1, z + k - 1, 2 * n - k + 1, tmp, 2 * h + 1);
  mpn_mul(tmp, b + k - 1, h + 1, a, h);
  mpn_add(z + k - 1, z + k - 1, 2 * n - k + 1, tmp, 2 * h + 1);
}

// The split of kProductSplits with the least time for op, the best of three runs each.
template <class Op>
int FastestSplit(Op op) {
  int best = kDefaultSplit;
  auto bestTime = std::chrono::steady_clock::duration::max();
  for (int split : kProductSplits) {
    auto time = std::chrono::steady_clock::duration::max();
    for (int run = 0; run < 3; ++run) {
      const auto start = std::chrono::steady_clock::now();
      op(split);
      time = std::min(time, std::chrono::steady_clock::now() - start);
    }
    if (time < bestTime) {
      bestTime = time;
      best = split;
    }
  }
  return best;
}

// The limbs of -m^-1 mod B^n (B = 2^64, m odd, n limbs), by Newton's iteration.
std::vector<mp_limb_t> NegatedInverse(mpz_srcptr m, mp_size_t n) {
  const mp_limb_t m0 = mpz_getlimbn(m, 0);
  mp_limb_t v = m0;  // right to 3 bits for odd m0; each step doubles the correct bits
  for (int i = 0; i < 5; ++i) v *= 2 - m0 * v;

  Mpz inverse, low, t;
  mpz_set_ui(inverse.get(), v);
  const mp_bitcnt_t allBits = static_cast<mp_bitcnt_t>(n) * GMP_NUMB_BITS;
  for (mp_bitcnt_t bits = GMP_NUMB_BITS; bits < allBits;) {
    bits = bits * 2 < allBits ? bits * 2 : allBits;
    mpz_fdiv_r_2exp(low.get(), m, bits);
    mpz_mul(t.get(), low.get(), inverse.get());  // m * v = 1 + e, then v (2 - m v) = v (1 - e)
    mpz_fdiv_r_2exp(t.get(), t.get(), bits);
    mpz_ui_sub(t.get(), 2, t.get());
    mpz_mul(inverse.get(), inverse.get(), t.get());
    mpz_fdiv_r_2exp(inverse.get(), inverse.get(), bits);
  }
  mpz_ui_sub(t.get(), 0, inverse.get());
  mpz_fdiv_r_2exp(t.get(), t.get(), allBits);

  std::vector<mp_limb_t> limbs(n, 0);
  for (mp_size_t i = 0; i < n; ++i) limbs[i] = mpz_getlimbn(t.get(), i);
  return limbs;
}

// Sizes whose splits are timed; smaller ones keep the default, larger ones are not split.
constexpr mp_size_t kTunedMinLimbs = 100;
constexpr mp_size_t kTunedMaxLimbs = 16384;

class Montgomery {
 public:
  // lowSplit, belowSplit: one of kProductSplits, or -1 to take the fastest for this size.
  Montgomery(mpz_srcptr m, int lowSplit, int belowSplit)
      : n_(static_cast<mp_size_t>(mpz_size(m))),
        m_(mpz_limbs_read(m)),
        negInverse_(NegatedInverse(m, n_)),
        wide_(2 * n_),
        q_(n_),
        qm_(2 * n_),
        scratch_(2 * n_) {
    // Timing the splits costs some thirty products, nothing beside the squarings of a whole test;
    // above kTunedMaxLimbs GMP multiplies by FFT, where splitting does not pay.
    const bool tuned = n_ >= kTunedMinLimbs && n_ <= kTunedMaxLimbs;
    const int untuned = n_ > kTunedMaxLimbs ? 0 : kDefaultSplit;
    lowSplit_ = lowSplit >= 0 ? lowSplit : !tuned ? untuned : FastestSplit([&](int split) {
      LowProduct(q_.data(), m_, negInverse_.data(), n_, scratch_.data(), split);
    });
    belowSplit_ = belowSplit >= 0 ? belowSplit : !tuned ? untuned : FastestSplit([&](int split) {
      ProductBelow(qm_.data(), m_, negInverse_.data(), n_, scratch_.data(), split);
    });
  }

  mp_size_t Size() const { return n_; }

  // y = y^2 / B^n mod m, for y < m.
  void Square(mp_limb_t* y) {
    mpn_sqr(wide_.data(), y, n_);
    Reduce(y);
  }

  // y = 2 y mod m, for y < m.
  void Double(mp_limb_t* y) const {
    const mp_limb_t carry = mpn_lshift(y, y, n_, 1);
    if (carry || mpn_cmp(y, m_, n_) >= 0) mpn_sub_n(y, y, m_, n_);
  }

  // y = y / B^n mod m: the value of y when y is held in Montgomery form.
  void Leave(mp_limb_t* y) {
    std::fill(wide_.begin(), wide_.end(), 0);
    std::copy(y, y + n_, wide_.begin());
    Reduce(y);
  }

 private:
  // y = wide / B^n mod m, for wide < m B^n: adding q m with q = -wide / m mod B^n clears the low half.
  // With z <= q m < z + B^n in place of q m, wide + z falls short of a multiple of B^n by less than
  // B^n, so the quotient is wide + z divided by B^n, rounded up.
  void Reduce(mp_limb_t* y) {
    LowProduct(q_.data(), wide_.data(), negInverse_.data(), n_, scratch_.data(), lowSplit_);
    ProductBelow(qm_.data(), q_.data(), m_, n_, scratch_.data(), belowSplit_);
    mp_limb_t carry = mpn_add_n(wide_.data(), wide_.data(), qm_.data(), 2 * n_);
    bool lowHalfZero = true;
    for (mp_size_t i = 0; i < n_ && lowHalfZero; ++i) lowHalfZero = wide_[i] == 0;
    mp_limb_t* high = wide_.data() + n_;
    if (!lowHalfZero) carry += mpn_add_1(high, high, n_, 1);
    if (carry || mpn_cmp(high, m_, n_) >= 0) mpn_sub_n(high, high, m_, n_);
    std::copy(high, high + n_, y);
  }

  mp_size_t n_;
  const mp_limb_t* m_;
  std::vector<mp_limb_t> negInverse_;
  std::vector<mp_limb_t> wide_, q_, qm_, scratch_;
  int lowSplit_;
  int belowSplit_;
};

}  // namespace

unsigned long ExponentTop(mpz_srcptr e, mp_bitcnt_t& rest) {
  const mp_bitcnt_t bits = mpz_sizeinbase(e, 2);
  const mp_bitcnt_t top = bits < 6 ? bits : 6;
  rest = bits - top;
  Mpz t;
  mpz_fdiv_q_2exp(t.get(), e, rest);
  return mpz_get_ui(t.get());
}

bool PowerOfTwoGmp(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>* stop,
                   int lowSplit, int belowSplit) {
  Montgomery mont(m, lowSplit, belowSplit);
  const mp_size_t n = mont.Size();

  // The start: 2^top in Montgomery form.
  mp_bitcnt_t rest;
  const mp_bitcnt_t shift = ExponentTop(e, rest) + static_cast<mp_bitcnt_t>(n) * GMP_NUMB_BITS;
  Mpz start;
  mpz_setbit(start.get(), shift);
  mpz_mod(start.get(), start.get(), m);
  std::vector<mp_limb_t> y(n, 0);
  for (mp_size_t i = 0; i < n; ++i) y[i] = mpz_getlimbn(start.get(), i);

  for (mp_bitcnt_t bit = rest; bit-- > 0;) {
    if (stop && stop->load(std::memory_order_relaxed)) return false;
    mont.Square(y.data());
    if (mpz_tstbit(e, bit)) mont.Double(y.data());
  }
  mont.Leave(y.data());

  mp_limb_t* out = mpz_limbs_write(result, n);
  std::copy(y.begin(), y.end(), out);
  mp_size_t size = n;
  while (size > 0 && out[size - 1] == 0) --size;
  mpz_limbs_finish(result, size);
  return true;
}

}  // namespace mpug
