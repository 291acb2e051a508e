// Jacobian coordinates (X : Y : Z) for x = X / Z^2, y = Y / Z^3; left-to-right double-and-add
// with the affine base point. Z = 0 stands for O, and stays 0 through every later step.
#include "prove/curve_point.h"

#include <algorithm>
#include <vector>

namespace prove {
namespace {

// Arithmetic modulo n in Montgomery form on fixed-length limb vectors (x stands for x 2^(64k)):
// GMP's products, and a reduction by n's negated inverse one limb at a time, with no division.
class Ring {
 public:
  explicit Ring(mpz_srcptr modulus) : n(modulus), k(static_cast<size_t>(mpz_size(modulus))) {
    N.assign(mpz_limbs_read(modulus), mpz_limbs_read(modulus) + k);
    // -n^(-1) mod 2^64 by Newton's iteration.
    mp_limb_t inv = N[0];
    for (int i = 0; i < 6; ++i) inv *= 2 - N[0] * inv;
    ninv = ~inv + 1;
    scratch.resize(2 * k + 1);
    mpz_init(t);
  }
  ~Ring() { mpz_clear(t); }
  using Value = std::vector<mp_limb_t>;
  Value Make() const { return Value(k, 0); }
  // x (any integer) into Montgomery form.
  void Enter(Value& r, mpz_srcptr x) {
    mpz_mod(t, x, n);
    mpz_mul_2exp(t, t, 64 * k);
    mpz_mod(t, t, n);
    Load(r, t);
  }
  // r as an ordinary residue.
  void Leave(mpz_ptr r, const Value& x) {
    std::fill(scratch.begin(), scratch.end(), 0);
    std::copy(x.begin(), x.end(), scratch.begin());
    Value out = Make();
    Reduce(out.data());
    Load(t, out);
    mpz_set(r, t);
  }
  void Mul(Value& r, const Value& x, const Value& y) {
    if (&x == &y) mpn_sqr(scratch.data(), x.data(), static_cast<mp_size_t>(k));
    else mpn_mul_n(scratch.data(), x.data(), y.data(), static_cast<mp_size_t>(k));
    scratch[2 * k] = 0;
    Reduce(r.data());
  }
  void Add(Value& r, const Value& x, const Value& y) {
    const mp_limb_t carry = mpn_add_n(r.data(), x.data(), y.data(), static_cast<mp_size_t>(k));
    if (carry || mpn_cmp(r.data(), N.data(), static_cast<mp_size_t>(k)) >= 0)
      mpn_sub_n(r.data(), r.data(), N.data(), static_cast<mp_size_t>(k));
  }
  void Sub(Value& r, const Value& x, const Value& y) {
    if (mpn_sub_n(r.data(), x.data(), y.data(), static_cast<mp_size_t>(k)))
      mpn_add_n(r.data(), r.data(), N.data(), static_cast<mp_size_t>(k));
  }
  static bool IsZero(const Value& x) {
    for (mp_limb_t l : x)
      if (l) return false;
    return true;
  }
  // gcd(x, n): the same for x and for x 2^(64k), n being odd.
  bool PrimeToN(const Value& x) {
    Load(t, x);
    mpz_gcd(t, t, n);
    return mpz_cmp_ui(t, 1) == 0;
  }
  static bool Same(const Value& x, const Value& y) { return x == y; }

  mpz_srcptr n;

 private:
  void Load(Value& r, mpz_srcptr x) {
    std::fill(r.begin(), r.end(), 0);
    const size_t used = mpz_size(x);
    std::copy(mpz_limbs_read(x), mpz_limbs_read(x) + used, r.begin());
  }
  void Load(mpz_ptr r, const Value& x) {
    mp_limb_t* limbs = mpz_limbs_write(r, static_cast<mp_size_t>(k));
    std::copy(x.begin(), x.end(), limbs);
    mpz_limbs_finish(r, static_cast<mp_size_t>(k));
  }
  // scratch (2k limbs, and a zero limb above) / 2^(64k) mod n, into r.
  void Reduce(mp_limb_t* r) {
    mp_limb_t* s = scratch.data();
    mp_limb_t top = 0;
    for (size_t i = 0; i < k; ++i) {
      const mp_limb_t u = s[i] * ninv;
      const mp_limb_t c = mpn_addmul_1(s + i, N.data(), static_cast<mp_size_t>(k), u);
      top += mpn_add_1(s + i + k, s + i + k, static_cast<mp_size_t>(k - i), c);
    }
    if (top || mpn_cmp(s + k, N.data(), static_cast<mp_size_t>(k)) >= 0)
      mpn_sub_n(r, s + k, N.data(), static_cast<mp_size_t>(k));
    else
      std::copy(s + k, s + 2 * k, r);
  }

  size_t k;
  std::vector<mp_limb_t> N;
  mp_limb_t ninv;
  std::vector<mp_limb_t> scratch;
  mpz_t t;
};

using Value = Ring::Value;

struct Jacobian {
  Value X, Y, Z;
  explicit Jacobian(const Ring& r) : X(r.Make()), Y(r.Make()), Z(r.Make()) {}
};

struct Temps {
  Value a, b, c, d, e, f;
  explicit Temps(const Ring& r) : a(r.Make()), b(r.Make()), c(r.Make()), d(r.Make()), e(r.Make()), f(r.Make()) {}
};

// P = 2P.
void Double(Ring& r, Jacobian& p, const Value& a4, Temps& t) {
  r.Mul(t.a, p.X, p.X);     // XX
  r.Mul(t.b, p.Y, p.Y);     // YY
  r.Mul(t.c, p.Z, p.Z);     // ZZ
  r.Mul(t.d, p.X, t.b);
  r.Add(t.d, t.d, t.d);
  r.Add(t.d, t.d, t.d);     // S = 4 X YY
  r.Mul(t.c, t.c, t.c);
  r.Mul(t.c, t.c, a4);
  r.Add(t.e, t.a, t.a);
  r.Add(t.e, t.e, t.a);
  r.Add(t.e, t.e, t.c);     // M = 3 XX + a ZZ^2
  r.Mul(p.Z, p.Y, p.Z);
  r.Add(p.Z, p.Z, p.Z);     // Z3 = 2 Y Z
  r.Mul(t.f, t.e, t.e);
  r.Sub(t.f, t.f, t.d);
  r.Sub(p.X, t.f, t.d);     // X3 = M^2 - 2S
  r.Sub(t.d, t.d, p.X);
  r.Mul(t.d, t.d, t.e);
  r.Mul(t.b, t.b, t.b);
  r.Add(t.b, t.b, t.b);
  r.Add(t.b, t.b, t.b);
  r.Add(t.b, t.b, t.b);
  r.Sub(p.Y, t.d, t.b);     // Y3 = M (S - X3) - 8 YY^2
}

// P = P + (x2, y2).
void AddAffine(Ring& r, Jacobian& p, const Value& x2, const Value& y2, Temps& t) {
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

// out = k (x, y) for k >= 1, with one = 1 in Montgomery form; false when stop said yes.
bool Multiply(Ring& r, Jacobian& out, const Value& x, const Value& y, mpz_srcptr k, const Value& a4,
              const Value& one, const std::function<bool()>& stop) {
  Temps t(r);
  out.X = x;
  out.Y = y;
  out.Z = one;
  for (mp_bitcnt_t bit = mpz_sizeinbase(k, 2) - 1; bit-- > 0;) {
    if ((bit & 63) == 0 && stop && stop()) return false;
    Double(r, out, a4, t);
    if (mpz_tstbit(k, bit)) AddAffine(r, out, x, y, t);
  }
  return true;
}

}  // namespace

PointCheck CheckPoint(mpz_srcptr n, mpz_srcptr a, mpz_srcptr x, mpz_srcptr y, mpz_srcptr s, mpz_srcptr q,
                      const std::function<bool()>& stop) {
  if (mpz_even_p(n) || mpz_cmp_ui(n, 3) <= 0) return PointCheck::kNotInvertible;
  mpz_t a4, px, py, b, g, zi, k;
  mpz_inits(a4, px, py, b, g, zi, k, nullptr);
  mpz_mod(a4, a, n);
  mpz_mod(px, x, n);
  mpz_mod(py, y, n);
  PointCheck result = PointCheck::kPasses;
  // b = y^2 - x^3 - a x; the curve must be smooth modulo every prime of n: 4a^3 + 27b^2 prime to n.
  mpz_mul(b, py, py);
  mpz_mul(g, px, px);
  mpz_add(g, g, a4);
  mpz_mul(g, g, px);
  mpz_sub(b, b, g);
  mpz_mod(b, b, n);
  mpz_pow_ui(g, a4, 3);
  mpz_mul_ui(g, g, 4);
  mpz_mul(zi, b, b);
  mpz_addmul_ui(g, zi, 27);
  mpz_gcd(g, g, n);
  Ring r(n);
  Value A = r.Make(), X = r.Make(), Y = r.Make(), one = r.Make(), w = r.Make(), v = r.Make();
  r.Enter(A, a4);
  r.Enter(X, px);
  r.Enter(Y, py);
  mpz_set_ui(zi, 1);
  r.Enter(one, zi);
  Jacobian sp(r), rest(r);
  if (mpz_cmp_ui(g, 1) != 0) {
    result = PointCheck::kSingular;
  } else if (mpz_sgn(s) <= 0 || mpz_cmp_ui(q, 2) < 0) {
    result = PointCheck::kOrderIsNotQ;
  } else {
    if (!Multiply(r, sp, X, Y, s, A, one, stop)) result = PointCheck::kStopped;
    else if (Ring::IsZero(sp.Z)) result = PointCheck::kSPIsInfinity;
    else if (!r.PrimeToN(sp.Z)) result = PointCheck::kNotInvertible;
  }
  if (result == PointCheck::kPasses) {
    // s P in affine form, then (q - 1)(s P) must be -(s P) with a Z prime to n.
    r.Leave(zi, sp.Z);
    mpz_invert(zi, zi, n);
    r.Enter(w, zi);         // 1 / Z
    r.Mul(v, w, w);         // 1 / Z^2
    r.Mul(X, sp.X, v);
    r.Mul(v, v, w);         // 1 / Z^3
    r.Mul(Y, sp.Y, v);
    mpz_sub_ui(k, q, 1);
    if (mpz_cmp_ui(k, 1) == 0) {
      rest.X = X;
      rest.Y = Y;
      rest.Z = one;
    } else {
      if (!Multiply(r, rest, X, Y, k, A, one, stop)) result = PointCheck::kStopped;
    }
    if (result == PointCheck::kStopped) {
    } else if (Ring::IsZero(rest.Z)) {
      result = PointCheck::kOrderIsNotQ;
    } else if (!r.PrimeToN(rest.Z)) {
      result = PointCheck::kNotInvertible;
    } else {
      r.Mul(v, rest.Z, rest.Z);
      r.Mul(w, X, v);
      const bool sameX = Ring::Same(w, rest.X);
      r.Mul(v, v, rest.Z);
      r.Mul(w, Y, v);
      r.Add(w, w, rest.Y);  // Y_R + y' Z^3 must vanish
      if (!sameX || !Ring::IsZero(w)) result = PointCheck::kOrderIsNotQ;
    }
  }
  mpz_clears(a4, px, py, b, g, zi, k, nullptr);
  return result;
}

}  // namespace prove
