// Exact integer arithmetic throughout; the witness search is deterministic, so the prover and the
// checker find the same one.
#include "prove/n_minus_one_rules.h"

namespace prove {

bool Below2To64(mpz_srcptr x) { return mpz_sizeinbase(x, 2) <= 64; }

bool WitnessHolds(mpz_srcptr n, mpz_srcptr p, mpz_srcptr a) {
  Num e, r, g;
  mpz_sub_ui(e, n, 1);
  mpz_powm(r, a, e, n);
  if (mpz_cmp_ui(r, 1) != 0) return false;
  // The division is exact only if p divides n - 1, which the caller must ensure.
  mpz_divexact(e, e, p);
  mpz_powm(r, a, e, n);
  mpz_sub_ui(r, r, 1);
  // If the power was already 1, r is 0 and the gcd is n itself, so a fails for this p.
  mpz_gcd(g, r, n);
  return mpz_cmp_ui(g, 1) == 0;
}

bool FindWitness(mpz_srcptr n, mpz_srcptr p, Num& a) {
  for (unsigned long w = 2; w < 1000; ++w) {
    mpz_set_ui(a, w);
    if (WitnessHolds(n, p, a)) return true;
  }
  return false;
}

FactoredPart CheckFactoredPart(mpz_srcptr n, mpz_srcptr f) {
  Num f2, f3, c1, c2, nm1;
  mpz_mul(f2, f, f);
  if (mpz_cmp(f2, n) > 0) return FactoredPart::kEnough;
  mpz_mul(f3, f2, f);
  if (mpz_cmp(f3, n) <= 0) return FactoredPart::kBelowCubeRoot;
  mpz_sub_ui(nm1, n, 1);
  // With f dividing n - 1, n = 61 and f = 4 give 60 = 3 * 16 + 12, so c2 = 3, c1 = 12 / 4 = 3, and
  // 9 - 12 < 0 is no square. The composite 45 = 5 * 9 gives c1 = 3, c2 = 2, and 9 - 8 = 1 is one.
  mpz_fdiv_qr(c2, c1, nm1, f2);
  mpz_fdiv_q(c1, c1, f);
  mpz_mul(c1, c1, c1);
  mpz_submul_ui(c1, c2, 4);
  if (mpz_sgn(c1.get()) >= 0 && mpz_perfect_square_p(c1)) return FactoredPart::kSquareCriterion;
  return FactoredPart::kEnough;
}

}  // namespace prove
