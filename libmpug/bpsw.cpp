// Baillie-PSW on GMP integers: the base-2 step and the Lucas chain both on the exponentiation
// engine, which takes the fastest arithmetic for the size of n.
#include "bpsw.h"

#include <cstdlib>

#include "engine/lucas_chain.h"
#include "engine/power_engine.h"

namespace mpug {

namespace {

constexpr unsigned kTrialPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                     43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};

// Keeps a few GMP temporaries together so every exit frees them.
struct Temps {
  mpz_t a, b, c, d;
  Temps() { mpz_inits(a, b, c, d, nullptr); }
  ~Temps() { mpz_clears(a, b, c, d, nullptr); }
};

// Selfridge's method A: the first D in 5, -7, 9, -11, ... with Jacobi(D/n) = -1.
// Returns 0 when n has a factor in common with some D (so n is composite).
long SelfridgeD(mpz_srcptr n) {
  for (long d = 5;; d = d > 0 ? -(d + 2) : -d + 2) {
    const int j = mpz_si_kronecker(d, n);
    if (j == -1) return d;
    if (j == 0 && mpz_cmpabs_ui(n, static_cast<unsigned long>(std::labs(d))) != 0) return 0;
  }
}

}  // namespace

bool StrongProbablePrimeBase2(mpz_srcptr n, const std::atomic<bool>* stop) {
  Temps t;
  mpz_sub_ui(t.a, n, 1);  // n - 1
  const mp_bitcnt_t s = mpz_scan1(t.a, 0);
  mpz_tdiv_q_2exp(t.b, t.a, s);  // odd part
  if (!PowerOfTwoMod(t.c, t.b, n, stop)) return false;
  if (mpz_cmp_ui(t.c, 1) == 0 || mpz_cmp(t.c, t.a) == 0) return true;
  for (mp_bitcnt_t r = 1; r < s; ++r) {
    mpz_mul(t.c, t.c, t.c);
    mpz_mod(t.c, t.c, n);
    if (mpz_cmp(t.c, t.a) == 0) return true;
    if (mpz_cmp_ui(t.c, 1) == 0) return false;
  }
  return false;
}

bool StrongLucasProbablePrime(mpz_srcptr n, const std::atomic<bool>* stop) {
  const long dd = SelfridgeD(n);
  if (dd == 0) return false;
  const long q = (1 - dd) / 4;
  // Q must be prime to n as well; n > |Q| here unless n is tiny, which callers rule out.
  if (q != 1 && q != -1 && mpz_gcd_ui(nullptr, n, static_cast<unsigned long>(std::labs(q))) != 1)
    return mpz_cmpabs_ui(n, static_cast<unsigned long>(std::labs(q))) == 0;
  mpz_t d;
  mpz_init(d);
  mpz_add_ui(d, n, 1);
  const mp_bitcnt_t s = mpz_scan1(d, 0);
  mpz_tdiv_q_2exp(d, d, s);
  const bool pass = StrongLucasChain(n, q, d, s, stop);
  mpz_clear(d);
  return pass;
}

bool BpswWithoutSmallFactors(mpz_srcptr n, const std::atomic<bool>* stop) {
  if (!StrongProbablePrimeBase2(n, stop)) return false;
  if (mpz_perfect_square_p(n)) return false;
  return StrongLucasProbablePrime(n, stop);
}

bool IsBpswProbablePrime(mpz_srcptr n) {
  if (mpz_cmp_ui(n, 2) < 0) return false;
  for (unsigned p : kTrialPrimes) {
    if (mpz_cmp_ui(n, p) == 0) return true;
    if (mpz_divisible_ui_p(n, p)) return false;
  }
  if (mpz_cmp_ui(n, 97 * 97) < 0) return true;  // no factor below its square root
  return BpswWithoutSmallFactors(n);
}

}  // namespace mpug
