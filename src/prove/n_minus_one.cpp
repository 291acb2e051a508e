// Factors found at or above 2^64 need an N - 1 proof of their own (the certificate's nesting), so
// the attempt recurses on them, a few levels at most.
#include "prove/n_minus_one.h"

#include <ecm.h>

#include <vector>

#include "engine/primality_binding.h"
#include "prove/order_sieve.h"

namespace prove {
namespace {

constexpr uint32_t kTrialBound = 1u << 20;
constexpr int kEcmCurves = 8;
constexpr double kEcmB1 = 3000;
constexpr size_t kEcmMaxBits = 700;  // GMP-ECM's curves take too long above this for a side path
constexpr int kMaxDepth = 4;

bool Below2To64(mpz_srcptr x) { return mpz_sizeinbase(x, 2) <= 64; }

// One curve of GMP-ECM with a fixed parameter, so the proof is the same on every run.
bool EcmFactor(mpz_ptr factor, mpz_srcptr n, int curve) {
  ecm_params params;
  ecm_init(params);
  params->param = ECM_PARAM_SUYAMA;
  mpz_set_ui(params->sigma, 11 + 7 * static_cast<unsigned long>(curve));
  Num copy(n);
  const int found = ecm_factor(factor, copy, kEcmB1, params);
  ecm_clear(params);
  return found > 0 && mpz_cmp_ui(factor, 1) > 0 && mpz_cmp(factor, n) < 0;
}

bool Witness(mpz_srcptr n, mpz_srcptr p, Num& a) {
  Num e, r, g;
  for (unsigned long w = 2; w < 1000; ++w) {
    mpz_set_ui(a, w);
    mpz_sub_ui(e, n, 1);
    mpz_powm(r, a, e, n);
    if (mpz_cmp_ui(r, 1) != 0) return false;  // Fermat fails: n is composite
    mpz_divexact(e, e, p);
    mpz_powm(r, a, e, n);
    mpz_sub_ui(r, r, 1);
    mpz_gcd(g, r, n);
    if (mpz_cmp_ui(g, 1) == 0) return true;
  }
  return false;
}

bool Prove(mpz_srcptr n, const std::function<bool()>& stop, int depth, NMinusOneCert& cert);

// Adds the prime p (a probable prime) as a factor; false when a large one cannot be proved.
bool AddFactor(mpz_srcptr n, mpz_srcptr p, const std::function<bool()>& stop, int depth, NMinusOneCert& cert) {
  NMinusOneFactor f;
  f.p = Num(p);
  if (!Below2To64(p)) {
    f.proof = std::make_shared<NMinusOneCert>();
    if (depth >= kMaxDepth || !Prove(p, stop, depth + 1, *f.proof) || !Witness(n, p, f.a)) return false;
  }
  cert.factors.push_back(std::move(f));
  return true;
}

bool Enough(mpz_srcptr f, mpz_srcptr n) {
  Num f3;
  mpz_pow_ui(f3, f, 3);
  return mpz_cmp(f3, n) > 0;
}

bool Prove(mpz_srcptr n, const std::function<bool()>& stop, int depth, NMinusOneCert& cert) {
  cert.n = Num(n);
  cert.factors.clear();
  Num rest, f, p;
  mpz_sub_ui(rest, n, 1);
  mpz_set_ui(f, 1);
  for (uint32_t prime : SmallPrimes()) {
    if (prime >= kTrialBound) break;
    if (!mpz_divisible_ui_p(rest, prime)) continue;
    mpz_set_ui(p, prime);
    cert.factors.push_back({p, Num(), nullptr});
    while (mpz_divisible_ui_p(rest, prime)) {
      mpz_divexact_ui(rest, rest, prime);
      mpz_mul_ui(f, f, prime);
    }
  }
  // The rest: a prime, or split by a few curves while that might still reach N^(1/3).
  for (int curve = 0; mpz_cmp_ui(rest, 1) > 0 && !Enough(f, n) && !stop(); ++curve) {
    if (engine::ProbablePrime(rest, 24) != 0) {
      if (!AddFactor(n, rest, stop, depth, cert)) return false;
      mpz_mul(f, f, rest);
      mpz_set_ui(rest, 1);
      break;
    }
    if (curve >= kEcmCurves || mpz_sizeinbase(rest, 2) > kEcmMaxBits) break;
    if (!EcmFactor(p, rest, curve)) continue;
    // Only a prime factor is kept; a composite one is left to later curves.
    if (engine::ProbablePrime(p, 24) == 0) continue;
    if (!AddFactor(n, p, stop, depth, cert)) return false;
    while (mpz_divisible_p(rest, p)) {
      mpz_divexact(rest, rest, p);
      mpz_mul(f, f, p);
    }
  }
  if (stop() || !Enough(f, n)) return false;
  // F^2 > N settles it; otherwise the criterion on N = 1 + c1 F + c2 F^2 must hold.
  Num f2, c1, c2;
  mpz_mul(f2, f, f);
  if (mpz_cmp(f2, n) <= 0) {
    Num nm1;
    mpz_sub_ui(nm1, n, 1);
    mpz_fdiv_qr(c2, c1, nm1, f2);
    mpz_fdiv_q(c1, c1, f);
    mpz_mul(c1, c1, c1);
    mpz_submul_ui(c1, c2, 4);
    if (mpz_sgn(c1.get()) >= 0 && mpz_perfect_square_p(c1)) return false;
  }
  // Each small factor needs a witness too (the checker finds it again; here it must exist).
  Num a;
  for (const NMinusOneFactor& factor : cert.factors)
    if (!factor.proof && !Witness(n, factor.p, a)) return false;
  return true;
}

}  // namespace

bool ProveByNMinusOne(mpz_srcptr n, const std::function<bool()>& stop, NMinusOneCert& cert) {
  return Prove(n, stop, 0, cert);
}

}  // namespace prove
