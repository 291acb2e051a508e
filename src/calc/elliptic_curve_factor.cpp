// Lenstra's elliptic-curve method on Montgomery curves (Suyama's parametrisation): stage 1 by the
// Montgomery ladder up to B1, stage 2 by baby and giant steps over the primes up to B2.
#include "calc/elliptic_curve_factor.h"

#include <cstddef>
#include <vector>

#include "calc/montgomery.h"

namespace calc {
namespace {

// Bounds and curve counts tuned for factors of about 15, 20 and 25 digits; the last row repeats.
struct Round {
  u64 b1;
  int curves;
};
constexpr Round kRounds[] = {{2000, 30}, {11000, 90}, {50000, 250}, {250000, 1 << 30}};
constexpr u64 kB2Factor = 50;
// Stage 2 pairs every prime q = i*D +- j with a baby step j < D/2 prime to D.
constexpr u64 kD = 210;

template <class A>
struct Point {
  typename A::Elem x, z;
};

template <class A>
class Curve {
 public:
  using Elem = typename A::Elem;
  using P = Point<A>;
  Curve(const A& m, const Elem& a24) : m_(m), a24_(a24) {}

  P Double(const P& p) const {
    const Elem s = m_.Add(p.x, p.z), d = m_.Sub(p.x, p.z);
    const Elem s2 = m_.Mul(s, s), d2 = m_.Mul(d, d), t = m_.Sub(s2, d2);
    return {m_.Mul(s2, d2), m_.Mul(t, m_.Add(d2, m_.Mul(a24_, t)))};
  }
  // p + q, given diff = p - q.
  P Add(const P& p, const P& q, const P& diff) const {
    const Elem u = m_.Mul(m_.Sub(p.x, p.z), m_.Add(q.x, q.z));
    const Elem v = m_.Mul(m_.Add(p.x, p.z), m_.Sub(q.x, q.z));
    const Elem sum = m_.Add(u, v), dif = m_.Sub(u, v);
    return {m_.Mul(diff.z, m_.Mul(sum, sum)), m_.Mul(diff.x, m_.Mul(dif, dif))};
  }
  // k * p for k >= 1 (the Montgomery ladder).
  P Multiply(const P& p, u64 k) const {
    if (k == 1) return p;
    P r0 = p, r1 = Double(p);
    int bit = 63;
    while (((k >> bit) & 1) == 0) --bit;
    for (--bit; bit >= 0; --bit) {
      if ((k >> bit) & 1) {
        r0 = Add(r1, r0, p);
        r1 = Double(r1);
      } else {
        r1 = Add(r1, r0, p);
        r0 = Double(r0);
      }
    }
    return r0;
  }

 private:
  const A& m_;
  Elem a24_;
};

// composite[k] is true for every composite k up to limit (0 and 1 included).
std::vector<bool> Sieve(u64 limit) {
  std::vector<bool> composite(limit + 1, false);
  composite[0] = composite[1] = true;
  for (u64 i = 2; i * i <= limit; ++i)
    if (!composite[i])
      for (u64 j = i * i; j <= limit; j += i) composite[j] = true;
  return composite;
}

// The curve of parameter sigma: start point and (A + 2) / 4, in Montgomery form. Returns false
// with d set to a factor when setting it up hit one (d = 0 for an unusable sigma).
template <class A>
bool SetUpCurve(const A& m, const mpz_t n, u64 sigma, Point<A>& start, typename A::Elem& a24, mpz_t d) {
  BigInt u, v, t, num, den;
  mpz_set_ui(d, 0);
  mpz_set_ui(u.get(), sigma);
  mpz_mul(u.get(), u.get(), u.get());
  mpz_sub_ui(u.get(), u.get(), 5);        // u = sigma^2 - 5
  mpz_set_ui(v.get(), 4 * sigma);         // v = 4 sigma
  // (A + 2) / 4 = (v - u)^3 (3u + v) / (16 u^3 v)
  mpz_sub(t.get(), v.get(), u.get());
  mpz_pow_ui(num.get(), t.get(), 3);
  mpz_mul_ui(t.get(), u.get(), 3);
  mpz_add(t.get(), t.get(), v.get());
  mpz_mul(num.get(), num.get(), t.get());
  mpz_mod(num.get(), num.get(), n);
  mpz_pow_ui(den.get(), u.get(), 3);
  mpz_mul(den.get(), den.get(), v.get());
  mpz_mul_ui(den.get(), den.get(), 16);
  mpz_mod(den.get(), den.get(), n);
  if (mpz_invert(t.get(), den.get(), n) == 0) {
    mpz_gcd(t.get(), den.get(), n);
    if (mpz_cmp_ui(t.get(), 1) > 0 && mpz_cmp(t.get(), n) < 0) mpz_set(d, t.get());
    return false;
  }
  mpz_mul(num.get(), num.get(), t.get());
  mpz_mod(num.get(), num.get(), n);
  a24 = m.FromMpz(num.get());
  mpz_powm_ui(t.get(), u.get(), 3, n);
  start.x = m.FromMpz(t.get());
  mpz_powm_ui(t.get(), v.get(), 3, n);
  start.z = m.FromMpz(t.get());
  return true;
}

// 1 when d = gcd(g, n) is a proper factor, 0 when it is 1, 2 when it is n (every factor at once).
template <class A>
int FactorOf(const A& m, const typename A::Elem& g, const mpz_t n, mpz_t d) {
  m.ToMpz(d, g);
  mpz_gcd(d, d, n);
  if (mpz_cmp_ui(d, 1) == 0) return 0;
  return mpz_cmp(d, n) == 0 ? 2 : 1;
}

template <class A>
bool Search(const A& m, const mpz_t n, mpz_t d, const std::atomic<bool>& stop) {
  using Elem = typename A::Elem;
  using P = Point<A>;
  std::vector<bool> composite;
  u64 sigma = 6;
  BigInt one;
  mpz_set_ui(one.get(), 1);
  for (const Round& round : kRounds) {
    const u64 b1 = round.b1, b2 = kB2Factor * b1;
    composite = Sieve(b2 + kD);
    for (int c = 0; c < round.curves; ++c, ++sigma) {
      if (stop.load(std::memory_order_relaxed)) return false;
      P p;
      Elem a24;
      if (!SetUpCurve(m, n, sigma, p, a24, d)) {
        if (mpz_sgn(d) != 0) return true;
        continue;
      }
      const Curve<A> curve(m, a24);

      // Stage 1: p = (product of the prime powers up to B1) * p.
      for (u64 q = 2; q <= b1; ++q) {
        if (composite[q]) continue;
        u64 power = q;
        while (power <= b1 / q) power *= q;
        p = curve.Multiply(p, power);
      }
      const int stage1 = FactorOf(m, p.z, n, d);
      if (stage1 == 1) return true;
      if (stage1 == 2) continue;  // every factor at once: another curve
      if (stop.load(std::memory_order_relaxed)) return false;

      // Stage 2: baby steps j * p for odd j < D/2, giant steps i * D * p.
      std::vector<P> baby(kD / 2);
      const P p2 = curve.Double(p);
      baby[1] = p;
      baby[3] = curve.Add(p2, p, p);
      for (u64 j = 5; j < kD / 2; j += 2) baby[j] = curve.Add(baby[j - 2], p2, baby[j - 4]);
      const P step = curve.Multiply(p, kD);
      u64 i = b1 / kD;  // this window reaches below B1: no prime above B1 is missed
      P giant = curve.Multiply(step, i), previous = curve.Multiply(step, i - 1);
      Elem acc = m.FromMpz(one.get());
      for (; i * kD - kD / 2 <= b2; ++i) {
        for (u64 j = 1; j < kD / 2; j += 2) {
          if (!composite[i * kD - j] || !composite[i * kD + j])
            acc = m.Mul(acc, m.Sub(m.Mul(giant.x, baby[j].z), m.Mul(baby[j].x, giant.z)));
        }
        const P next = curve.Add(giant, step, previous);
        previous = giant;
        giant = next;
      }
      if (FactorOf(m, acc, n, d) == 1) return true;
    }
  }
  return false;
}

}  // namespace

bool EllipticCurveFactor(mpz_t d, const mpz_t n, const std::atomic<bool>& stop) {
  if (mpz_sizeinbase(n, 2) < 127) return Search(Montgomery(ToU128(n)), n, d, stop);
  return Search(Montgomery192(n), n, d, stop);
}

}  // namespace calc
