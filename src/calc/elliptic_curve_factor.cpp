// Lenstra's elliptic-curve method on Montgomery curves (Suyama's parametrisation): stage 1 by the
// Montgomery ladder up to B1, stage 2 by baby and giant steps over the primes up to B2.
#include "calc/elliptic_curve_factor.h"

#include <cstddef>
#include <vector>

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

struct Point {
  u128 x, z;
};

class Curve {
 public:
  Curve(const Montgomery& m, u128 a24) : m_(m), a24_(a24) {}

  Point Double(const Point& p) const {
    const u128 s = m_.Add(p.x, p.z), d = m_.Sub(p.x, p.z);
    const u128 s2 = m_.Mul(s, s), d2 = m_.Mul(d, d), t = m_.Sub(s2, d2);
    return {m_.Mul(s2, d2), m_.Mul(t, m_.Add(d2, m_.Mul(a24_, t)))};
  }
  // p + q, given diff = p - q.
  Point Add(const Point& p, const Point& q, const Point& diff) const {
    const u128 u = m_.Mul(m_.Sub(p.x, p.z), m_.Add(q.x, q.z));
    const u128 v = m_.Mul(m_.Add(p.x, p.z), m_.Sub(q.x, q.z));
    const u128 sum = m_.Add(u, v), dif = m_.Sub(u, v);
    return {m_.Mul(diff.z, m_.Mul(sum, sum)), m_.Mul(diff.x, m_.Mul(dif, dif))};
  }
  // k * p for k >= 1 (the Montgomery ladder).
  Point Multiply(const Point& p, u64 k) const {
    if (k == 1) return p;
    Point r0 = p, r1 = Double(p);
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
  const Montgomery& m_;
  u128 a24_;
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
// with *found set when setting it up hit a factor of n (or false alone for an unusable sigma).
bool SetUpCurve(const Montgomery& m, u64 sigma, Point& start, u128& a24, u128& found) {
  BigInt n, u, v, t, num, den;
  FromU128(n.get(), m.Modulus());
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
  mpz_mod(num.get(), num.get(), n.get());
  mpz_pow_ui(den.get(), u.get(), 3);
  mpz_mul(den.get(), den.get(), v.get());
  mpz_mul_ui(den.get(), den.get(), 16);
  mpz_mod(den.get(), den.get(), n.get());
  if (mpz_invert(t.get(), den.get(), n.get()) == 0) {
    mpz_gcd(t.get(), den.get(), n.get());
    if (mpz_cmp_ui(t.get(), 1) > 0 && mpz_cmp(t.get(), n.get()) < 0) found = ToU128(t.get());
    return false;
  }
  mpz_mul(num.get(), num.get(), t.get());
  mpz_mod(num.get(), num.get(), n.get());
  a24 = m.ToForm(ToU128(num.get()));
  mpz_powm_ui(t.get(), u.get(), 3, n.get());
  start.x = m.ToForm(ToU128(t.get()));
  mpz_powm_ui(t.get(), v.get(), 3, n.get());
  start.z = m.ToForm(ToU128(t.get()));
  return true;
}

// A proper factor of n from g (a residue that is 0 modulo some factors), or 0.
u128 ProperFactor(u128 g, u128 n) {
  const u128 d = Gcd128(g, n);
  return d > 1 && d < n ? d : 0;
}

}  // namespace

u128 EllipticCurveFactor(u128 n, const std::atomic<bool>& stop) {
  const Montgomery m(n);
  std::vector<bool> composite;
  u64 sigma = 6;
  for (const Round& round : kRounds) {
    const u64 b1 = round.b1, b2 = kB2Factor * b1;
    composite = Sieve(b2 + kD);
    for (int c = 0; c < round.curves; ++c, ++sigma) {
      if (stop.load(std::memory_order_relaxed)) return 0;
      Point p;
      u128 a24 = 0, found = 0;
      if (!SetUpCurve(m, sigma, p, a24, found)) {
        if (found) return found;
        continue;
      }
      const Curve curve(m, a24);

      // Stage 1: p = (product of the prime powers up to B1) * p.
      for (u64 q = 2; q <= b1; ++q) {
        if (composite[q]) continue;
        u64 power = q;
        while (power <= b1 / q) power *= q;
        p = curve.Multiply(p, power);
      }
      if (const u128 f = ProperFactor(p.z, n)) return f;
      if (Gcd128(p.z, n) == n) continue;  // every factor at once: another curve
      if (stop.load(std::memory_order_relaxed)) return 0;

      // Stage 2: baby steps j * p for odd j < D/2, giant steps i * D * p.
      std::vector<Point> baby(kD / 2);
      const Point p2 = curve.Double(p);
      baby[1] = p;
      baby[3] = curve.Add(p2, p, p);
      for (u64 j = 5; j < kD / 2; j += 2) baby[j] = curve.Add(baby[j - 2], p2, baby[j - 4]);
      const Point step = curve.Multiply(p, kD);
      u64 i = b1 / kD;  // this window reaches below B1: no prime above B1 is missed
      Point giant = curve.Multiply(step, i), previous = curve.Multiply(step, i - 1);
      u128 acc = m.ToForm(1);
      for (; i * kD - kD / 2 <= b2; ++i) {
        for (u64 j = 1; j < kD / 2; j += 2) {
          if (!composite[i * kD - j] || !composite[i * kD + j])
            acc = m.Mul(acc, m.Sub(m.Mul(giant.x, baby[j].z), m.Mul(baby[j].x, giant.z)));
        }
        const Point next = curve.Add(giant, step, previous);
        previous = giant;
        giant = next;
      }
      if (const u128 f = ProperFactor(acc, n)) return f;
    }
  }
  return 0;
}

}  // namespace calc
