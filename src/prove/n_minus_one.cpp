// Factors found at or above 2^64 need an N - 1 proof of their own (the certificate's nesting), so
// the attempt recurses on them, a few levels at most.
#include "prove/n_minus_one.h"

#include <ecm.h>

#include <vector>

#include "engine/primality_binding.h"
#include "prove/n_minus_one_rules.h"
#include "prove/order_sieve.h"

namespace prove {
namespace {

constexpr uint32_t kTrialBound = 1u << 20;
constexpr int kEcmCurves = 8;
constexpr double kEcmB1 = 3000;
constexpr size_t kEcmMaxBits = 700;  // GMP-ECM's curves take too long above this for a side path
constexpr int kMaxDepth = 4;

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

bool Prove(mpz_srcptr n, const std::function<bool()>& stop, int depth, NMinusOneCert& cert);

// Adds the prime p (a probable prime) as a factor; false when a large one cannot be proved.
bool AddFactor(mpz_srcptr n, mpz_srcptr p, const std::function<bool()>& stop, int depth, NMinusOneCert& cert) {
  NMinusOneFactor f;
  f.p = Num(p);
  if (!Below2To64(p)) {
    f.proof = std::make_shared<NMinusOneCert>();
    if (depth >= kMaxDepth || !Prove(p, stop, depth + 1, *f.proof) || !FindWitness(n, p, f.a)) return false;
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
  if (CheckFactoredPart(n, f) != FactoredPart::kEnough) return false;
  // Each small factor needs a witness too (the checker finds it again; here it must exist).
  Num a;
  for (const NMinusOneFactor& factor : cert.factors)
    if (!factor.proof && !FindWitness(n, factor.p, a)) return false;
  return true;
}

}  // namespace

bool ProveByNMinusOne(mpz_srcptr n, const std::function<bool()>& stop, NMinusOneCert& cert) {
  return Prove(n, stop, 0, cert);
}

}  // namespace prove
