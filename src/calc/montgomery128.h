// Arithmetic modulo an odd number below 2^127 in native 128-bit Montgomery form, for the factoring searches.
#pragma once

#include <cstdint>

#include "engine/bigint.h"

namespace calc {

using u64 = uint64_t;
using u128 = unsigned __int128;

static_assert(GMP_NUMB_BITS == 64, "the 128-bit values are read and written as two 64-bit limbs");

// hi:lo = a * b.
inline void Mul256(u128 a, u128 b, u128& hi, u128& lo) {
  const u128 a0 = static_cast<u64>(a), a1 = a >> 64, b0 = static_cast<u64>(b), b1 = b >> 64;
  const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
  lo = static_cast<u64>(p00) | (mid << 64);
  hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
}

// Residues modulo n (odd, below 2^127) held as a * 2^128 mod n. Every operand must be below n;
// since n < 2^127 no sum overflows.
class Montgomery {
 public:
  explicit Montgomery(u128 n) : n_(n) {
    u128 inv = n;  // correct to 3 bits for odd n; each step doubles the correct bits
    for (int i = 0; i < 6; ++i) inv *= 2 - n * inv;
    negInv_ = -inv;
    r2_ = (u128{0} - n) % n;  // 2^128 mod n
    for (int i = 0; i < 128; ++i) r2_ = Add(r2_, r2_);
  }
  u128 Modulus() const { return n_; }
  // a (any value) in Montgomery form.
  u128 ToForm(u128 a) const { return Mul(a % n_, r2_); }
  u128 Mul(u128 a, u128 b) const {
    u128 hi, lo, mh, ml;
    Mul256(a, b, hi, lo);
    Mul256(lo * negInv_, n_, mh, ml);
    // lo + ml is 0 modulo 2^128 and carries exactly when lo is not 0.
    const u128 r = hi + mh + (lo != 0);
    return r >= n_ ? r - n_ : r;
  }
  u128 Add(u128 a, u128 b) const {
    const u128 r = a + b;
    return r >= n_ ? r - n_ : r;
  }
  u128 Sub(u128 a, u128 b) const { return a >= b ? a - b : a + n_ - b; }

 private:
  u128 n_;
  u128 negInv_;
  u128 r2_;
};

inline u128 Gcd128(u128 a, u128 b) {
  while (b != 0) {
    const u128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// v must be below 2^128.
inline u128 ToU128(const mpz_t v) {
  return (static_cast<u128>(mpz_getlimbn(v, 1)) << 64) | static_cast<u128>(mpz_getlimbn(v, 0));
}

inline void FromU128(mpz_t v, u128 value) {
  mpz_set_ui(v, static_cast<u64>(value >> 64));
  mpz_mul_2exp(v, v, 64);
  mpz_add_ui(v, v, static_cast<u64>(value));
}

}  // namespace calc
