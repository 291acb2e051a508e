// Cornacchia's algorithm for 4n = u^2 + |D| v^2, then the traces of the curve and its twists.
#include "prove/curve_orders.h"

#include <fmpz.h>

namespace prove {

std::vector<Num> CurveTraces(mpz_srcptr n, int64_t d, mpz_srcptr sqrtD) {
  std::vector<Num> traces;
  const unsigned long absD = static_cast<unsigned long>(-d);
  Num a, b, r, limit, c, v;
  mpz_mod(b, sqrtD, n);
  // The root must have D's parity, so that u and D agree modulo 2.
  if (mpz_odd_p(b.get()) != (absD & 1)) mpz_sub(b, n, b);
  mpz_mul_2exp(a, n, 1);
  mpz_mul_2exp(limit, n, 2);
  mpz_sqrt(limit, limit);
  // Most of the way with FLINT's Lehmer steps, stopped 128 bits above the limit so that they
  // cannot pass it; the last remainders one by one.
  if (mpz_cmp(b, limit) > 0 && mpz_sizeinbase(b, 2) > mpz_sizeinbase(limit, 2) + 192) {
    fmpz_t co2, co1, r2, r1, l;
    fmpz_init(co2);
    fmpz_init(co1);
    fmpz_init(r2);
    fmpz_init(r1);
    fmpz_init(l);
    fmpz_set_mpz(r2, a);
    fmpz_set_mpz(r1, b);
    fmpz_set_mpz(l, limit);
    fmpz_mul_2exp(l, l, 128);
    fmpz_xgcd_partial(co2, co1, r2, r1, l);
    fmpz_get_mpz(a, r2);
    fmpz_get_mpz(b, r1);
    fmpz_clear(co2);
    fmpz_clear(co1);
    fmpz_clear(r2);
    fmpz_clear(r1);
    fmpz_clear(l);
  }
  while (mpz_cmp(b, limit) > 0) {
    mpz_tdiv_r(r, a, b);
    mpz_swap(a, b);
    mpz_swap(b, r);
  }
  // c = (4n - u^2) / |D| must be a square v^2.
  mpz_mul_2exp(c, n, 2);
  mpz_submul(c, b, b);
  if (mpz_sgn(c.get()) <= 0 || !mpz_divisible_ui_p(c, absD)) return traces;
  mpz_divexact_ui(c, c, absD);
  if (!mpz_perfect_square_p(c)) return traces;
  mpz_sqrt(v, c);
  const Num& u = b;
  auto add = [&](mpz_srcptr t) {
    traces.emplace_back(t);
    Num negative;
    mpz_neg(negative, t);
    traces.push_back(std::move(negative));
  };
  add(u);
  if (d == -4) {
    Num t;
    mpz_mul_2exp(t, v, 1);  // 4n = u^2 + 4 v^2: the twists have traces +-u and +-2v
    add(t);
  } else if (d == -3) {
    Num t1, t2;  // 4n = u^2 + 3 v^2: +-u, +-(u + 3v)/2, +-(u - 3v)/2
    mpz_mul_ui(t1, v, 3);
    mpz_sub(t2, u, t1);
    mpz_add(t1, u, t1);
    mpz_tdiv_q_2exp(t1, t1, 1);
    mpz_tdiv_q_2exp(t2, t2, 1);
    add(t1);
    add(t2);
  }
  return traces;
}

}  // namespace prove
