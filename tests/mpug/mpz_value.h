// A small owning wrapper over mpz_t for the library tests.
#pragma once

#include <gmp.h>

#include <string>

struct Mpz {
  mpz_t v;
  Mpz() { mpz_init(v); }
  explicit Mpz(const char* decimal) { mpz_init_set_str(v, decimal, 10); }
  explicit Mpz(unsigned long u) { mpz_init_set_ui(v, u); }
  Mpz(const Mpz& o) { mpz_init_set(v, o.v); }
  Mpz& operator=(const Mpz& o) {
    mpz_set(v, o.v);
    return *this;
  }
  ~Mpz() { mpz_clear(v); }
  std::string Str() const {
    char* s = mpz_get_str(nullptr, 10, v);
    std::string out(s);
    free(s);
    return out;
  }
};

// 2^k + add (add may be negative).
inline Mpz PowerOfTwoPlus(unsigned k, long add) {
  Mpz x;
  mpz_setbit(x.v, k);
  if (add >= 0) mpz_add_ui(x.v, x.v, static_cast<unsigned long>(add));
  else mpz_sub_ui(x.v, x.v, static_cast<unsigned long>(-add));
  return x;
}

// A random odd number of exactly `bits` bits.
inline Mpz RandomOdd(gmp_randstate_t rs, size_t bits) {
  Mpz m;
  mpz_urandomb(m.v, rs, bits);
  mpz_setbit(m.v, bits - 1);
  mpz_setbit(m.v, 0);
  return m;
}
