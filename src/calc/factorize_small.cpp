// Factoring numbers of a few dozen digits: trial division, a short Pollard-Brent rho below 2^127,
// the elliptic-curve search in native arithmetic below 2^190, rho with GMP above.
#include "calc/factorize_small.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "calc/elliptic_curve_factor.h"
#include "calc/montgomery.h"

namespace calc {
namespace {

// Trial divisors 2, 3, 5, 7, 9, ... below this bound; the odd composites among them never divide
// once their prime factors are removed.
constexpr unsigned long kTrialBound = 1ul << 16;
// Differences multiplied together before one gcd (and, above 2^127, one look at stop).
constexpr int kBatch = 256;
// Repetitions of GMP's primality check (BPSW followed by further Miller-Rabin rounds).
constexpr int kPrimeReps = 30;
// Below 2^127 rho tries cycles up to this length (factors up to about ten digits), then the
// elliptic-curve search takes over.
constexpr u64 kShortRhoCycle = 1u << 16;

bool Stopped(const std::atomic<bool>& stop) { return stop.load(std::memory_order_relaxed); }

u128 Diff(u128 a, u128 b) { return a > b ? a - b : b - a; }

// Brent's cycle search for y -> y^2 + c modulo n (odd, composite, below 2^127) over cycles up to
// maxCycle: a factor of n, n itself when this c fails, 1 when no cycle closed in time.
u128 BrentRho128(u128 n, u128 c, u64 maxCycle) {
  const Montgomery m(n);
  auto f = [&](u128 v) { return m.Add(m.Mul(v, v), c); };
  u128 y = 2, x = 2, ys = 2, q = 1, g = 1;
  for (u64 r = 1; g == 1; r *= 2) {
    if (r > maxCycle) return 1;
    x = y;
    for (u64 i = 0; i < r; ++i) y = f(y);
    for (u64 k = 0; k < r && g == 1; k += kBatch) {
      ys = y;
      const u64 steps = std::min<u64>(kBatch, r - k);
      for (u64 i = 0; i < steps; ++i) {
        y = f(y);
        q = m.Mul(q, Diff(x, y));
      }
      g = Gcd128(q, n);
    }
  }
  // The batch held the factor of n more than once: step again from its start, one gcd a step.
  if (g == n) {
    do {
      ys = f(ys);
      g = Gcd128(Diff(x, ys), n);
    } while (g == 1);
  }
  return g;
}

// The same search with GMP arithmetic and no bound, for cofactors beyond the elliptic-curve
// search. g = the result, 0 when stopped.
void BrentRhoBig(mpz_t g, const mpz_t n, unsigned long c, const std::atomic<bool>& stop) {
  BigInt y, x, ys, q, t;
  mpz_set_ui(y.get(), 2);
  mpz_set_ui(q.get(), 1);
  mpz_set_ui(g, 1);
  auto f = [&](mpz_t v) {
    mpz_mul(t.get(), v, v);
    mpz_add_ui(t.get(), t.get(), c);
    mpz_mod(v, t.get(), n);
  };
  for (u64 r = 1; mpz_cmp_ui(g, 1) == 0; r *= 2) {
    mpz_set(x.get(), y.get());
    for (u64 i = 0; i < r; ++i) f(y.get());
    for (u64 k = 0; k < r && mpz_cmp_ui(g, 1) == 0; k += kBatch) {
      if (Stopped(stop)) {
        mpz_set_ui(g, 0);
        return;
      }
      mpz_set(ys.get(), y.get());
      const u64 steps = std::min<u64>(kBatch, r - k);
      for (u64 i = 0; i < steps; ++i) {
        f(y.get());
        mpz_sub(t.get(), x.get(), y.get());
        mpz_mul(t.get(), q.get(), t.get());
        mpz_mod(q.get(), t.get(), n);
      }
      mpz_gcd(g, q.get(), n);
    }
  }
  if (mpz_cmp(g, n) == 0) {
    do {
      f(ys.get());
      mpz_sub(t.get(), x.get(), ys.get());
      mpz_gcd(g, t.get(), n);
    } while (mpz_cmp_ui(g, 1) == 0);
  }
}

// d = a proper factor of the odd composite n (not a perfect power); false when stopped first.
bool FindFactor(mpz_t d, const mpz_t n, const std::atomic<bool>& stop) {
  const size_t bits = mpz_sizeinbase(n, 2);
  if (bits < 127) {
    const u128 n128 = ToU128(n);
    const u128 g = BrentRho128(n128, 1, kShortRhoCycle);
    if (g != 1 && g != n128) {
      FromU128(d, g);
      return true;
    }
  }
  if (bits < kEllipticCurveMaxBits) return EllipticCurveFactor(d, n, stop);
  for (unsigned long c = 1;; ++c) {
    BrentRhoBig(d, n, c, stop);
    if (mpz_sgn(d) == 0) return false;
    if (mpz_cmp(d, n) != 0) return true;
  }
}

// root = the k-th root of n for the largest k that gives an exact one; returns k (1 when none).
// The prime factors of n exceed the trial bound, which caps k.
unsigned long PerfectPower(mpz_t root, const mpz_t n) {
  const unsigned long bits = mpz_sizeinbase(n, 2);
  for (unsigned long k = bits / 16 + 1; k >= 2; --k)
    if (mpz_root(root, n, k) != 0) return k;
  return 1;
}

// Positive numbers without leading zeros: shorter is smaller, equal lengths compare as text.
bool NumericLess(const DigitString& a, const DigitString& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

Factorization FactorizeSmall(const BigInt& x, const std::atomic<bool>& stop) {
  Factorization result;
  if (mpz_cmp_ui(x.get(), 1) <= 0) return result;

  BigInt q;
  mpz_set(q.get(), x.get());
  for (unsigned long a = 2; a < kTrialBound; a += (a == 2 ? 1 : 2)) {
    if (mpz_cmp_ui(q.get(), a * a) < 0) break;
    while (mpz_divisible_ui_p(q.get(), a)) {
      result.primes.push_back(std::to_string(a));
      mpz_tdiv_q_ui(q.get(), q.get(), a);
    }
  }

  // The cofactors still to look at; each is 1, a prime or a composite to split.
  std::deque<BigInt> pending;
  mpz_set(pending.emplace_back().get(), q.get());
  BigInt unfactored, n, d;
  mpz_set_ui(unfactored.get(), 1);
  while (!pending.empty()) {
    mpz_swap(n.get(), pending.back().get());
    pending.pop_back();
    if (mpz_cmp_ui(n.get(), 1) == 0) continue;
    // Below the square of the trial bound every cofactor is prime.
    if (mpz_cmp_ui(n.get(), kTrialBound * kTrialBound) < 0 || mpz_probab_prime_p(n.get(), kPrimeReps)) {
      result.primes.push_back(BigIntToDigits(n));
      continue;
    }
    if (const unsigned long k = PerfectPower(d.get(), n.get()); k > 1) {
      for (unsigned long i = 0; i < k; ++i) mpz_set(pending.emplace_back().get(), d.get());
      continue;
    }
    if (!FindFactor(d.get(), n.get(), stop)) {
      mpz_mul(unfactored.get(), unfactored.get(), n.get());
      continue;
    }
    mpz_set(pending.emplace_back().get(), d.get());
    mpz_divexact(pending.emplace_back().get(), n.get(), d.get());
  }

  std::sort(result.primes.begin(), result.primes.end(), NumericLess);
  if (mpz_cmp_ui(unfactored.get(), 1) != 0) result.unfactored = BigIntToDigits(unfactored);
  return result;
}

std::string FactorLine(const Factorization& f) {
  std::string line;
  for (const DigitString& p : f.primes) {
    if (!line.empty()) line += ' ';
    line += p;
  }
  return line;
}

}  // namespace calc
