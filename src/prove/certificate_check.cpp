// Every condition of the theorem behind each kind of proof is checked in exact integer arithmetic;
// numbers below 2^64 are proved by Baillie-PSW, which has no exception there.
#include "prove/certificate_check.h"

#include <vector>

#include "engine/primality_binding.h"
#include "prove/curve_point.h"
#include "prove/down_run.h"
#include "prove/n_minus_one_rules.h"

namespace prove {
namespace {

// Baillie-PSW (the engine runs it for every size) has no exception below 2^64.
bool ProvedSmallPrime(mpz_srcptr x) { return mpz_sgn(x) > 0 && Below2To64(x) && engine::ProbablePrime(x, 24) != 0; }

std::string Digits(const Num& x) { return std::to_string(x.Digits()) + " digits"; }

// "" when link i of the chain holds, else what fails.
std::string CheckLink(const Certificate& cert, size_t i, const std::function<bool()>& stop) {
  // The link reduces the primality of n to that of q: the integer conditions come first, then the
  // point on the curve.
  const EcppStep& s = cert.steps[i];
  const mpz_srcptr n = s.n;
  if (mpz_cmp_ui(n, 3) <= 0 || mpz_even_p(static_cast<mpz_srcptr>(n)) || mpz_divisible_ui_p(n, 3)) return "N is not prime to 6";
  Num m, q, bound;
  mpz_mul(bound, s.t, s.t);
  mpz_submul_ui(bound, n, 4);
  // The bound keeps m positive: with t^2 < 4N, m = N + 1 - t is more than (sqrt(N) - 1)^2. For N =
  // 101 and t = 9, 81 is below 404 and m = 93.
  if (mpz_sgn(bound.get()) >= 0) return "t^2 is not below 4N";
  mpz_add_ui(m, n, 1);
  mpz_sub(m, m, s.t);
  // s must be positive and divide m exactly, because mpz_divexact below gives a right quotient
  // only then. With m = 93 and s = 3, q is 31, above (101^(1/4) + 1)^2, which is about 17.4.
  if (mpz_sgn(s.s.get()) <= 0 || !mpz_divisible_p(m, s.s)) return "s does not divide m = N + 1 - t";
  mpz_divexact(q, m, s.s);
  if (!LargeEnough(q, n)) return "q = m / s is not above (N^(1/4) + 1)^2";
  // Each q is the N of the following link, so a link may take its q as prime on the strength of
  // the next one. Only the final q has to be proved here directly.
  if (i + 1 < cert.steps.size()) {
    if (mpz_cmp(q, cert.steps[i + 1].n) != 0) return "q = m / s is not the next step's N";
  } else if (!Below2To64(q)) {
    return "the last q is not below 2^64";
  } else if (!ProvedSmallPrime(q)) {
    return "the last q is not prime";
  }
  switch (CheckPoint(n, s.a, s.x, s.y, s.s, q, stop)) {
    case PointCheck::kPasses:
      return "";
    case PointCheck::kSingular:
      return "the curve is singular modulo N";
    case PointCheck::kSPIsInfinity:
      return "s P is the point at infinity";
    case PointCheck::kOrderIsNotQ:
      return "m P is not the point at infinity";
    case PointCheck::kStopped:
      return "stopped";
    case PointCheck::kNotInvertible:
      break;
  }
  return "N has a factor in common with a value met on the curve (N is composite)";
}

// Calls itself on the certificate of each large factor. The prefix in where grows on the way down,
// so a failure reads like "factor 2: factor 1: p is not prime".
std::string CheckNMinusOne(const NMinusOneCert& c, const std::function<bool()>& stop, const std::string& where) {
  const mpz_srcptr n = c.n;
  if (mpz_cmp_ui(n, 3) < 0 || mpz_even_p(static_cast<mpz_srcptr>(n))) return where + "N is not an odd number above 2";
  Num nm1, f, rest, a;
  mpz_sub_ui(nm1, n, 1);
  // From here on f * rest = N - 1: f collects the proved part and rest keeps what is left.
  mpz_set_ui(f, 1);
  mpz_set(rest, nm1);
  for (size_t i = 0; i < c.factors.size(); ++i) {
    if (stop()) return "stopped";
    const NMinusOneFactor& factor = c.factors[i];
    const std::string at = where + "factor " + std::to_string(i + 1) + ": ";
    // Refusing p below 2 also matters to the division loop below, which would never end for p = 1.
    if (mpz_cmp_ui(factor.p, 2) < 0 || !mpz_divisible_p(nm1, factor.p)) return at + "p does not divide N - 1";
    if (!factor.proof) {
      if (!Below2To64(factor.p)) return at + "a factor of 2^64 or more needs its witness and certificate";
      if (!ProvedSmallPrime(factor.p)) return at + "p is not prime";
      if (!FindWitness(n, factor.p, a)) return at + "no witness a with a^(N-1) = 1 and gcd(a^((N-1)/p) - 1, N) = 1";
    } else {
      // Without this comparison a valid certificate of some other prime could vouch for p.
      if (mpz_cmp(factor.proof->n, factor.p) != 0) return at + "the certificate is for another number than p";
      if (!WitnessHolds(n, factor.p, factor.a)) return at + "a^(N-1) is not 1 or a^((N-1)/p) - 1 is not prime to N";
      const std::string sub = CheckNMinusOne(*factor.proof, stop, at);
      if (!sub.empty()) return sub;
    }
    // Takes out the full power of p: for N - 1 = 108 and p = 3, rest goes 108, 36, 12, 4 and f
    // gains 27. A prime listed twice adds nothing the second time.
    while (mpz_divisible_p(rest, factor.p)) {
      mpz_divexact(rest, rest, factor.p);
      mpz_mul(f, f, factor.p);
    }
  }
  // Every prime of N is now 1 modulo F.
  switch (CheckFactoredPart(n, f)) {
    case FactoredPart::kEnough:
      return "";
    case FactoredPart::kBelowCubeRoot:
      return where + "the factored part F of N - 1 is not above N^(1/3)";
    case FactoredPart::kSquareCriterion:
      break;
  }
  return where + "c1^2 - 4 c2 is a square (the BLS criterion fails)";
}

}  // namespace

CheckResult CheckCertificate(const Certificate& cert, Workers& workers, const std::function<bool()>& stop) {
  CheckResult result;
  switch (cert.kind) {
    case ProofKind::kSmall:
      if (!Below2To64(cert.n) || mpz_sgn(cert.n.get()) <= 0) result.failure = "a single number must be below 2^64";
      else if (!ProvedSmallPrime(cert.n)) result.failure = "the number is not prime";
      else result.verdict = CheckVerdict::kValid;
      return result;
    case ProofKind::kNMinusOne: {
      const std::string failure = CheckNMinusOne(cert.nMinusOne, stop, "");
      // Asked before the failure text is looked at, since an interrupted check returns "stopped",
      // which says nothing about the number.
      if (stop()) result.verdict = CheckVerdict::kStopped;
      else if (failure.empty()) result.verdict = CheckVerdict::kValid;
      else result.failure = failure;
      return result;
    }
    case ProofKind::kEllipticCurve:
      break;
  }
  // One slot per step: each task writes only its own, so no lock is needed and the order of
  // finishing does not matter.
  std::vector<std::string> failures(cert.steps.size());
  workers.ForEach(cert.steps.size(), [&](size_t i) {
    if (!stop()) failures[i] = CheckLink(cert, i, stop);
  });
  // This must come before the slots are read, because a skipped step leaves its slot empty, just
  // as a step that passed does.
  if (stop()) {
    result.verdict = CheckVerdict::kStopped;
    return result;
  }
  for (size_t i = 0; i < failures.size(); ++i) {
    if (failures[i].empty()) continue;
    result.failure = "step " + std::to_string(i + 1) + " of " + std::to_string(failures.size()) + " (N of " +
                     Digits(cert.steps[i].n) + "): " + failures[i];
    return result;
  }
  result.verdict = CheckVerdict::kValid;
  return result;
}

}  // namespace prove
