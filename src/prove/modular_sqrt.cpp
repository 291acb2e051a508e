// Tonelli-Shanks, with the cheap exponent for n = 3 (mod 4) and the smallest non-residue as the
// generator of the 2-part otherwise.
#include "prove/modular_sqrt.h"

namespace prove {

bool SqrtMod(mpz_ptr root, mpz_srcptr a, mpz_srcptr n) {
  mpz_t x, e, z, c, t, b, q;
  mpz_inits(x, e, z, c, t, b, q, nullptr);
  mpz_mod(x, a, n);
  bool ok = true;
  if (mpz_sgn(x) == 0) {
    mpz_set_ui(root, 0);
  } else if (mpz_jacobi(x, n) != 1) {
    ok = false;
  } else if (mpz_tstbit(n, 1)) {
    // n = 3 (mod 4): x^((n+1)/4).
    mpz_add_ui(e, n, 1);
    mpz_tdiv_q_2exp(e, e, 2);
    mpz_powm(t, x, e, n);
  } else {
    mpz_sub_ui(q, n, 1);
    const mp_bitcnt_t s = mpz_scan1(q, 0);
    mpz_tdiv_q_2exp(q, q, s);
    unsigned long zi = 2;
    for (mpz_set_ui(z, zi); mpz_jacobi(z, n) != -1; mpz_set_ui(z, ++zi)) {
    }
    mpz_powm(c, z, q, n);     // generator of the 2-Sylow subgroup
    // One exponentiation gives both the candidate root x^((q+1)/2) and the error term x^q.
    mpz_sub_ui(e, q, 1);
    mpz_tdiv_q_2exp(e, e, 1);
    mpz_powm(b, x, e, n);
    mpz_mul(t, b, x);
    mpz_mod(t, t, n);
    mpz_mul(b, b, t);
    mpz_mod(b, b, n);
    mp_bitcnt_t m = s;
    while (ok && mpz_cmp_ui(b, 1) != 0) {
      mp_bitcnt_t i = 0;
      mpz_set(e, b);
      while (mpz_cmp_ui(e, 1) != 0 && i < m) {
        mpz_mul(e, e, e);
        mpz_mod(e, e, n);
        ++i;
      }
      if (i >= m) {
        ok = false;  // no such order modulo a prime
        break;
      }
      mpz_set(e, c);
      for (mp_bitcnt_t k = 0; k + i + 1 < m; ++k) {
        mpz_mul(e, e, e);
        mpz_mod(e, e, n);
      }
      mpz_mul(t, t, e);
      mpz_mod(t, t, n);
      mpz_mul(c, e, e);
      mpz_mod(c, c, n);
      mpz_mul(b, b, c);
      mpz_mod(b, b, n);
      m = i;
    }
  }
  if (ok && mpz_sgn(x) != 0) {
    mpz_mul(e, t, t);
    mpz_mod(e, e, n);
    ok = mpz_cmp(e, x) == 0;
    if (ok) mpz_set(root, t);
  }
  mpz_clears(x, e, z, c, t, b, q, nullptr);
  return ok;
}

}  // namespace prove
