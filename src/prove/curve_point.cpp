// Jacobian coordinates (X : Y : Z) for x = X / Z^2, y = Y / Z^3; left-to-right double-and-add
// with the affine base point. Z = 0 stands for O, and stays 0 through every later step.
#include "prove/curve_point.h"

namespace prove {
namespace {

struct Ring {
  mpz_srcptr n;
  mpz_t t;
  explicit Ring(mpz_srcptr modulus) : n(modulus) { mpz_init(t); }
  ~Ring() { mpz_clear(t); }
  void Mul(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) {
    mpz_mul(t, x, y);
    mpz_mod(r, t, n);
  }
  void Sub(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) {
    mpz_sub(r, x, y);
    if (mpz_sgn(r) < 0) mpz_add(r, r, n);
  }
  void Add(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) {
    mpz_add(r, x, y);
    if (mpz_cmp(r, n) >= 0) mpz_sub(r, r, n);
  }
  void Times(mpz_ptr r, mpz_srcptr x, unsigned long k) {
    mpz_mul_ui(r, x, k);
    mpz_mod(r, r, n);
  }
};

struct Jacobian {
  mpz_t X, Y, Z;
  Jacobian() { mpz_inits(X, Y, Z, nullptr); }
  ~Jacobian() { mpz_clears(X, Y, Z, nullptr); }
};

struct Temps {
  mpz_t a, b, c, d, e, f;
  Temps() { mpz_inits(a, b, c, d, e, f, nullptr); }
  ~Temps() { mpz_clears(a, b, c, d, e, f, nullptr); }
};

// P = 2P.
void Double(Ring& r, Jacobian& p, mpz_srcptr a4, Temps& t) {
  r.Mul(t.a, p.X, p.X);     // XX
  r.Mul(t.b, p.Y, p.Y);     // YY
  r.Mul(t.c, p.Z, p.Z);     // ZZ
  r.Mul(t.d, p.X, t.b);
  r.Times(t.d, t.d, 4);     // S = 4 X YY
  r.Mul(t.c, t.c, t.c);
  r.Mul(t.c, t.c, a4);
  r.Times(t.e, t.a, 3);
  r.Add(t.e, t.e, t.c);     // M = 3 XX + a ZZ^2
  r.Mul(p.Z, p.Y, p.Z);
  r.Add(p.Z, p.Z, p.Z);     // Z3 = 2 Y Z
  r.Mul(t.f, t.e, t.e);
  r.Sub(t.f, t.f, t.d);
  r.Sub(p.X, t.f, t.d);     // X3 = M^2 - 2S
  r.Sub(t.d, t.d, p.X);
  r.Mul(t.d, t.d, t.e);
  r.Mul(t.b, t.b, t.b);
  r.Times(t.b, t.b, 8);
  r.Sub(p.Y, t.d, t.b);     // Y3 = M (S - X3) - 8 YY^2
}

// P = P + (x2, y2).
void AddAffine(Ring& r, Jacobian& p, mpz_srcptr x2, mpz_srcptr y2, Temps& t) {
  r.Mul(t.a, p.Z, p.Z);     // Z1Z1
  r.Mul(t.b, x2, t.a);      // U2
  r.Mul(t.c, p.Z, t.a);
  r.Mul(t.c, y2, t.c);      // S2
  r.Sub(t.b, t.b, p.X);     // H
  r.Sub(t.c, t.c, p.Y);     // R
  r.Mul(p.Z, p.Z, t.b);     // Z3 = Z1 H
  r.Mul(t.d, t.b, t.b);     // HH
  r.Mul(t.e, t.d, t.b);     // HHH
  r.Mul(t.d, p.X, t.d);     // V = X1 HH
  r.Mul(t.f, t.c, t.c);
  r.Sub(t.f, t.f, t.e);
  r.Sub(t.f, t.f, t.d);
  r.Sub(p.X, t.f, t.d);     // X3 = R^2 - HHH - 2V
  r.Sub(t.d, t.d, p.X);
  r.Mul(t.d, t.d, t.c);
  r.Mul(t.e, t.e, p.Y);
  r.Sub(p.Y, t.d, t.e);     // Y3 = R (V - X3) - Y1 HHH
}

// out = k (x, y) for k >= 1.
void Multiply(Ring& r, Jacobian& out, mpz_srcptr x, mpz_srcptr y, mpz_srcptr k, mpz_srcptr a4) {
  Temps t;
  mpz_set(out.X, x);
  mpz_set(out.Y, y);
  mpz_set_ui(out.Z, 1);
  for (mp_bitcnt_t bit = mpz_sizeinbase(k, 2) - 1; bit-- > 0;) {
    Double(r, out, a4, t);
    if (mpz_tstbit(k, bit)) AddAffine(r, out, x, y, t);
  }
}

}  // namespace

PointCheck CheckPoint(mpz_srcptr n, mpz_srcptr a, mpz_srcptr x, mpz_srcptr y, mpz_srcptr s, mpz_srcptr q) {
  Ring r(n);
  mpz_t a4, px, py, b, g, zi, k;
  mpz_inits(a4, px, py, b, g, zi, k, nullptr);
  mpz_mod(a4, a, n);
  mpz_mod(px, x, n);
  mpz_mod(py, y, n);
  PointCheck result = PointCheck::kPasses;
  // b = y^2 - x^3 - a x; the curve must be smooth modulo every prime of n.
  r.Mul(b, py, py);
  r.Mul(g, px, px);
  r.Add(g, g, a4);
  r.Mul(g, g, px);
  r.Sub(b, b, g);
  r.Mul(g, a4, a4);
  r.Mul(g, g, a4);
  r.Times(g, g, 4);
  r.Mul(zi, b, b);
  r.Times(zi, zi, 27);
  r.Add(g, g, zi);
  mpz_gcd(g, g, n);
  Jacobian sp, rest;
  if (mpz_cmp_ui(g, 1) != 0) {
    result = PointCheck::kSingular;
  } else if (mpz_sgn(s) <= 0 || mpz_cmp_ui(q, 2) < 0) {
    result = PointCheck::kOrderIsNotQ;
  } else {
    Multiply(r, sp, px, py, s, a4);
    mpz_gcd(g, sp.Z, n);
    if (mpz_sgn(sp.Z) == 0) result = PointCheck::kSPIsInfinity;
    else if (mpz_cmp_ui(g, 1) != 0) result = PointCheck::kNotInvertible;
  }
  if (result == PointCheck::kPasses) {
    // s P in affine form, then (q - 1)(s P) must be -(s P) with a Z prime to n.
    mpz_invert(zi, sp.Z, n);
    r.Mul(g, zi, zi);
    r.Mul(px, sp.X, g);
    r.Mul(g, g, zi);
    r.Mul(py, sp.Y, g);
    mpz_sub_ui(k, q, 1);
    if (mpz_cmp_ui(k, 1) == 0) {
      mpz_set(rest.X, px);
      mpz_set(rest.Y, py);
      mpz_set_ui(rest.Z, 1);
    } else {
      Multiply(r, rest, px, py, k, a4);
    }
    mpz_gcd(g, rest.Z, n);
    if (mpz_sgn(rest.Z) == 0) {
      result = PointCheck::kOrderIsNotQ;
    } else if (mpz_cmp_ui(g, 1) != 0) {
      result = PointCheck::kNotInvertible;
    } else {
      r.Mul(g, rest.Z, rest.Z);
      r.Mul(zi, px, g);
      const bool sameX = mpz_cmp(zi, rest.X) == 0;
      r.Mul(g, g, rest.Z);
      r.Mul(zi, py, g);
      r.Add(zi, zi, rest.Y);  // Y_R + y' Z^3 must vanish
      if (!sameX || mpz_sgn(zi) != 0) result = PointCheck::kOrderIsNotQ;
    }
  }
  mpz_clears(a4, px, py, b, g, zi, k, nullptr);
  return result;
}

}  // namespace prove
