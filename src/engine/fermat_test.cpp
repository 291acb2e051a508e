// Base-2 Fermat test by left-to-right squaring in Montgomery form: a doubling step costs a shift,
// so it is as fast as one mpz_powm and can stop between any two squarings.
#include "engine/fermat_test.h"

#include <algorithm>
#include <vector>

#include "engine/bigint.h"

namespace engine {
namespace {

// The limbs of -m^-1 mod B^n (B = 2^64, m odd, n limbs), by Newton's iteration.
std::vector<mp_limb_t> NegatedInverse(mpz_srcptr m, mp_size_t n) {
  const mp_limb_t m0 = mpz_getlimbn(m, 0);
  mp_limb_t v = m0;  // right to 3 bits for odd m0; each step doubles the correct bits
  for (int i = 0; i < 5; ++i) v *= 2 - m0 * v;

  BigInt inverse, low, t;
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

class Montgomery {
 public:
  explicit Montgomery(mpz_srcptr m)
      : n_(static_cast<mp_size_t>(mpz_size(m))),
        m_(mpz_limbs_read(m)),
        negInverse_(NegatedInverse(m, n_)),
        wide_(2 * n_),
        q_(2 * n_),
        qm_(2 * n_) {}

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
  void Reduce(mp_limb_t* y) {
    mpn_mul_n(q_.data(), wide_.data(), negInverse_.data(), n_);
    mpn_mul_n(qm_.data(), q_.data(), m_, n_);
    const mp_limb_t carry = mpn_add_n(wide_.data(), wide_.data(), qm_.data(), 2 * n_);
    mp_limb_t* high = wide_.data() + n_;
    if (carry || mpn_cmp(high, m_, n_) >= 0) mpn_sub_n(high, high, m_, n_);
    std::copy(high, high + n_, y);
  }

  mp_size_t n_;
  const mp_limb_t* m_;
  std::vector<mp_limb_t> negInverse_;
  std::vector<mp_limb_t> wide_, q_, qm_;
};

}  // namespace

int FermatBase2(mpz_srcptr x, const std::atomic<bool>& stop) {
  // 2^(x-1) is even, so for even x its residue is even and cannot be 1; below 3 nothing passes.
  if (mpz_cmp_ui(x, 3) < 0 || mpz_even_p(x)) return 3;

  BigInt exponent, start;
  mpz_sub_ui(exponent.get(), x, 1);
  const mp_bitcnt_t bits = mpz_sizeinbase(exponent.get(), 2);

  Montgomery mont(x);
  const mp_size_t n = mont.Size();

  // The top bits (at most 6, a shift below 64) give the start: 2^top in Montgomery form.
  const mp_bitcnt_t topBits = bits < 6 ? bits : 6;
  BigInt top;
  mpz_fdiv_q_2exp(top.get(), exponent.get(), bits - topBits);
  mpz_set_ui(start.get(), 1);
  mpz_mul_2exp(start.get(), start.get(), mpz_get_ui(top.get()) + static_cast<mp_bitcnt_t>(n) * GMP_NUMB_BITS);
  mpz_mod(start.get(), start.get(), x);
  std::vector<mp_limb_t> y(n, 0);
  for (mp_size_t i = 0; i < n; ++i) y[i] = mpz_getlimbn(start.get(), i);

  for (mp_bitcnt_t bit = bits - topBits; bit-- > 0;) {
    if (stop.load(std::memory_order_relaxed)) return 6;
    mont.Square(y.data());
    if (mpz_tstbit(exponent.get(), bit)) mont.Double(y.data());
  }
  mont.Leave(y.data());

  bool isOne = y[0] == 1;
  for (mp_size_t i = 1; i < n && isOne; ++i) isOne = y[i] == 0;
  return isOne ? 1 : 3;
}

}  // namespace engine
