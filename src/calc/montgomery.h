// Arithmetic modulo an odd number in native Montgomery form, below 2^127 and below 2^190, for the factoring searches.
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
  using Elem = u128;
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
  // Between GMP and the residues: v (0 <= v < n) into Montgomery form, and a value out as it is
  // (a residue in Montgomery form has the same gcd with n as the number it stands for).
  u128 FromMpz(const mpz_t v) const;
  void ToMpz(mpz_t out, u128 a) const;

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

inline u128 Montgomery::FromMpz(const mpz_t v) const { return ToForm(ToU128(v)); }
inline void Montgomery::ToMpz(mpz_t out, u128 a) const { FromU128(out, a); }

// Three 64-bit limbs, least significant first.
struct U192 {
  u64 w[3];
};

// Residues modulo n (odd, below 2^190) held as a * 2^192 mod n, by word-wise Montgomery
// multiplication. Every operand must be below n.
class Montgomery192 {
 public:
  using Elem = U192;
  explicit Montgomery192(const mpz_t n) {
    for (int i = 0; i < 3; ++i) n_.w[i] = mpz_getlimbn(n, i);
    u64 inv = n_.w[0];
    for (int i = 0; i < 5; ++i) inv *= 2 - n_.w[0] * inv;
    negInv_ = -inv;
    BigInt r2;
    mpz_set_ui(r2.get(), 1);
    mpz_mul_2exp(r2.get(), r2.get(), 384);
    mpz_mod(r2.get(), r2.get(), n);
    r2_ = Load(r2.get());
  }
  U192 Mul(const U192& a, const U192& b) const {
    u64 t[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      u128 c = 0;
      for (int j = 0; j < 3; ++j) {
        c += static_cast<u128>(a.w[j]) * b.w[i] + t[j];
        t[j] = static_cast<u64>(c);
        c >>= 64;
      }
      c += t[3];
      t[3] = static_cast<u64>(c);
      t[4] = static_cast<u64>(c >> 64);
      const u64 m = t[0] * negInv_;
      c = (static_cast<u128>(m) * n_.w[0] + t[0]) >> 64;
      for (int j = 1; j < 3; ++j) {
        c += static_cast<u128>(m) * n_.w[j] + t[j];
        t[j - 1] = static_cast<u64>(c);
        c >>= 64;
      }
      c += t[3];
      t[2] = static_cast<u64>(c);
      t[3] = t[4] + static_cast<u64>(c >> 64);
    }
    // The result is below 2n < 2^192, so t[3] is 0.
    U192 r{{t[0], t[1], t[2]}};
    return Less(r, n_) ? r : Minus(r, n_);
  }
  U192 Add(const U192& a, const U192& b) const {
    const U192 r = Plus(a, b);
    return Less(r, n_) ? r : Minus(r, n_);
  }
  U192 Sub(const U192& a, const U192& b) const {
    const U192 r = Minus(a, b);
    return Less(a, b) ? Plus(r, n_) : r;
  }
  U192 FromMpz(const mpz_t v) const { return Mul(Load(v), r2_); }
  void ToMpz(mpz_t out, const U192& a) const {
    mpz_set_ui(out, a.w[2]);
    for (int i = 1; i >= 0; --i) {
      mpz_mul_2exp(out, out, 64);
      mpz_add_ui(out, out, a.w[i]);
    }
  }

 private:
  static U192 Load(const mpz_t v) { return {{mpz_getlimbn(v, 0), mpz_getlimbn(v, 1), mpz_getlimbn(v, 2)}}; }
  static bool Less(const U192& a, const U192& b) {
    for (int i = 2; i >= 0; --i)
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
    return false;
  }
  // a - b and a + b modulo 2^192.
  static U192 Minus(const U192& a, const U192& b) {
    U192 r;
    u64 borrow = 0;
    for (int i = 0; i < 3; ++i) {
      const u128 d = static_cast<u128>(a.w[i]) - b.w[i] - borrow;
      r.w[i] = static_cast<u64>(d);
      borrow = static_cast<u64>(d >> 64) & 1;
    }
    return r;
  }
  static U192 Plus(const U192& a, const U192& b) {
    U192 r;
    u128 c = 0;
    for (int i = 0; i < 3; ++i) {
      c += static_cast<u128>(a.w[i]) + b.w[i];
      r.w[i] = static_cast<u64>(c);
      c >>= 64;
    }
    return r;
  }

  U192 n_;
  u64 negInv_;
  U192 r2_;
};

}  // namespace calc
