// What the engine benchmarks share: one thread's processor time, and a modulus of a given number
// of digits with an exponent of a given length, the same for every benchmark that asks.
#pragma once

#include <gmp.h>
#include <time.h>

namespace bench {

inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// m: an odd number of `digits` digits; e: an exponent of exactly exponentBits bits; two = 2; r for
// results.
struct Operands {
  mpz_t m, e, two, r;
  Operands(long digits, unsigned long exponentBits) {
    mpz_inits(m, e, two, r, nullptr);
    gmp_randstate_t rs;
    gmp_randinit_mt(rs);
    gmp_randseed_ui(rs, 2000 + digits);
    mpz_ui_pow_ui(m, 10, unsigned(digits - 1));
    mpz_t low;
    mpz_init(low);
    mpz_urandomm(low, rs, m);
    mpz_mul_ui(m, m, 9);
    mpz_add(m, m, low);
    mpz_setbit(m, 0);
    mpz_urandomb(e, rs, exponentBits);
    mpz_setbit(e, exponentBits - 1);
    mpz_set_ui(two, 2);
    mpz_clear(low);
    gmp_randclear(rs);
  }
  Operands(const Operands&) = delete;
  Operands& operator=(const Operands&) = delete;
  ~Operands() { mpz_clears(m, e, two, r, nullptr); }
};

}  // namespace bench
