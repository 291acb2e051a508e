// Equal-degree splitting: gcd(f, (x + a)^((n-1)/2) - 1) for a = 1, 2, ... halves f on average;
// the smaller factor is kept until one linear factor is left. The power is taken one bit at a time
// so a stop request is seen within a few milliseconds.
#include "prove/poly_root.h"

#include <fmpz_mod_poly.h>

namespace prove {
namespace {

struct Context {
  fmpz_mod_ctx_t ctx;
  explicit Context(mpz_srcptr n) {
    fmpz_t m;
    fmpz_init(m);
    fmpz_set_mpz(m, n);
    fmpz_mod_ctx_init(ctx, m);
    fmpz_clear(m);
  }
  ~Context() { fmpz_mod_ctx_clear(ctx); }
};

struct Poly {
  fmpz_mod_poly_t p;
  const fmpz_mod_ctx_struct* ctx;
  explicit Poly(const fmpz_mod_ctx_t c) : ctx(c) { fmpz_mod_poly_init(p, c); }
  ~Poly() { fmpz_mod_poly_clear(p, ctx); }
  slong Degree() const { return fmpz_mod_poly_degree(p, ctx); }
};

// res = (x + a)^e mod f; false when stopped.
bool PowerOfLinear(Poly& res, unsigned long a, mpz_srcptr e, const Poly& f, const Poly& finv,
                   const std::function<bool()>& stop) {
  const fmpz_mod_ctx_struct* ctx = f.ctx;
  Poly t(ctx), shifted(ctx);
  fmpz_mod_poly_set_ui(res.p, 1, ctx);
  fmpz_t af;
  fmpz_init_set_ui(af, a);
  bool ok = true;
  for (mp_bitcnt_t bit = mpz_sizeinbase(e, 2); bit-- > 0;) {
    if ((bit & 15) == 0 && stop && stop()) {
      ok = false;
      break;
    }
    fmpz_mod_poly_mulmod_preinv(res.p, res.p, res.p, f.p, finv.p, ctx);
    if (mpz_tstbit(e, bit)) {
      // res * (x + a): a shift and a scalar product, then at most one reduction step.
      fmpz_mod_poly_shift_left(shifted.p, res.p, 1, ctx);
      fmpz_mod_poly_scalar_mul_fmpz(t.p, res.p, af, ctx);
      fmpz_mod_poly_add(res.p, shifted.p, t.p, ctx);
      fmpz_mod_poly_rem(res.p, res.p, f.p, ctx);
    }
  }
  fmpz_clear(af);
  return ok;
}

}  // namespace

bool SplitRoot(mpz_ptr root, const std::vector<Num>& coeffs, mpz_srcptr n, const std::function<bool()>& stop) {
  Context context(n);
  const fmpz_mod_ctx_struct* ctx = context.ctx;
  Poly f(ctx), g(ctx), finv(ctx), quotient(ctx);
  fmpz_t c;
  fmpz_init(c);
  for (size_t i = 0; i < coeffs.size(); ++i) {
    fmpz_set_mpz(c, coeffs[i]);
    fmpz_mod_poly_set_coeff_fmpz(f.p, static_cast<slong>(i), c, ctx);
  }
  Num e;
  mpz_sub_ui(e, n, 1);
  mpz_tdiv_q_2exp(e, e, 1);
  bool ok = f.Degree() >= 1;
  for (unsigned long a = 1; ok && f.Degree() > 1; ++a) {
    if (a > 200) {
      ok = false;  // a prime n splits f long before this
      break;
    }
    fmpz_mod_poly_make_monic(f.p, f.p, ctx);
    fmpz_mod_poly_reverse(finv.p, f.p, f.Degree() + 1, ctx);
    fmpz_mod_poly_inv_series(finv.p, finv.p, f.Degree() + 1, ctx);
    if (!PowerOfLinear(g, a, e, f, finv, stop)) {
      ok = false;
      break;
    }
    fmpz_mod_poly_get_coeff_fmpz(c, g.p, 0, ctx);
    fmpz_sub_ui(c, c, 1);
    fmpz_mod_set_fmpz(c, c, ctx);
    fmpz_mod_poly_set_coeff_fmpz(g.p, 0, c, ctx);
    fmpz_mod_poly_gcd(g.p, g.p, f.p, ctx);
    const slong dg = g.Degree();
    if (dg <= 0 || dg >= f.Degree()) continue;
    if (2 * dg <= f.Degree()) {
      fmpz_mod_poly_swap(f.p, g.p, ctx);
    } else {
      fmpz_mod_poly_div(quotient.p, f.p, g.p, ctx);
      fmpz_mod_poly_swap(f.p, quotient.p, ctx);
    }
  }
  if (ok) {
    // f = c1 x + c0: the root -c0 / c1.
    fmpz_t c0, c1;
    fmpz_init(c0);
    fmpz_init(c1);
    fmpz_mod_poly_get_coeff_fmpz(c0, f.p, 0, ctx);
    fmpz_mod_poly_get_coeff_fmpz(c1, f.p, 1, ctx);
    Num x0, x1;
    fmpz_get_mpz(x0, c0);
    fmpz_get_mpz(x1, c1);
    ok = mpz_invert(x1, x1, n) != 0;
    if (ok) {
      mpz_mul(x0, x0, x1);
      mpz_neg(x0, x0);
      mpz_mod(root, x0, n);
    }
    fmpz_clear(c0);
    fmpz_clear(c1);
  }
  fmpz_clear(c);
  return ok;
}

}  // namespace prove
