// Every condition of the theorem behind each kind of proof is checked in exact integer arithmetic;
// numbers below 2^64 are proved by Baillie-PSW, which has no exception there.
#include "prove/certificate_check.h"

#include <vector>

#include "engine/primality_binding.h"
#include "prove/curve_point.h"
#include "prove/down_run.h"

namespace prove {
namespace {

bool Below2To64(mpz_srcptr x) { return mpz_sizeinbase(x, 2) <= 64; }

// Baillie-PSW (the engine runs it for every size) has no exception below 2^64.
bool ProvedSmallPrime(mpz_srcptr x) { return mpz_sgn(x) > 0 && Below2To64(x) && engine::ProbablePrime(x, 24) != 0; }

std::string Digits(const Num& x) { return std::to_string(x.Digits()) + " digits"; }

// "" when link i of the chain holds, else what fails.
std::string CheckLink(const Certificate& cert, size_t i) {
  const EcppStep& s = cert.steps[i];
  const mpz_srcptr n = s.n;
  if (mpz_cmp_ui(n, 3) <= 0 || mpz_even_p(static_cast<mpz_srcptr>(n)) || mpz_divisible_ui_p(n, 3)) return "N is not prime to 6";
  Num m, q, bound;
  mpz_mul(bound, s.t, s.t);
  mpz_submul_ui(bound, n, 4);
  if (mpz_sgn(bound.get()) >= 0) return "t^2 is not below 4N";
  mpz_add_ui(m, n, 1);
  mpz_sub(m, m, s.t);
  if (mpz_sgn(s.s.get()) <= 0 || !mpz_divisible_p(m, s.s)) return "s does not divide m = N + 1 - t";
  mpz_divexact(q, m, s.s);
  if (!LargeEnough(q, n)) return "q = m / s is not above (N^(1/4) + 1)^2";
  if (i + 1 < cert.steps.size()) {
    if (mpz_cmp(q, cert.steps[i + 1].n) != 0) return "q = m / s is not the next step's N";
  } else if (!Below2To64(q)) {
    return "the last q is not below 2^64";
  } else if (!ProvedSmallPrime(q)) {
    return "the last q is not prime";
  }
  switch (CheckPoint(n, s.a, s.x, s.y, s.s, q)) {
    case PointCheck::kPasses:
      return "";
    case PointCheck::kSingular:
      return "the curve is singular modulo N";
    case PointCheck::kSPIsInfinity:
      return "s P is the point at infinity";
    case PointCheck::kOrderIsNotQ:
      return "m P is not the point at infinity";
    case PointCheck::kNotInvertible:
      break;
  }
  return "N has a factor in common with a value met on the curve (N is composite)";
}

// A witness for the factor p of n - 1 (below 2^64): a^(n-1) = 1 and gcd(a^((n-1)/p) - 1, n) = 1.
bool WitnessHolds(mpz_srcptr n, mpz_srcptr p, mpz_srcptr a) {
  Num e, r, g;
  mpz_sub_ui(e, n, 1);
  mpz_powm(r, a, e, n);
  if (mpz_cmp_ui(r, 1) != 0) return false;
  mpz_divexact(e, e, p);
  mpz_powm(r, a, e, n);
  mpz_sub_ui(r, r, 1);
  mpz_gcd(g, r, n);
  return mpz_cmp_ui(g, 1) == 0;
}

std::string CheckNMinusOne(const NMinusOneCert& c, const std::function<bool()>& stop, const std::string& where) {
  const mpz_srcptr n = c.n;
  if (mpz_cmp_ui(n, 3) < 0 || mpz_even_p(static_cast<mpz_srcptr>(n))) return where + "N is not an odd number above 2";
  Num nm1, f, rest, a;
  mpz_sub_ui(nm1, n, 1);
  mpz_set_ui(f, 1);
  mpz_set(rest, nm1);
  for (size_t i = 0; i < c.factors.size(); ++i) {
    if (stop()) return "stopped";
    const NMinusOneFactor& factor = c.factors[i];
    const std::string at = where + "factor " + std::to_string(i + 1) + ": ";
    if (mpz_cmp_ui(factor.p, 2) < 0 || !mpz_divisible_p(nm1, factor.p)) return at + "p does not divide N - 1";
    if (!factor.proof) {
      if (!Below2To64(factor.p)) return at + "a factor of 2^64 or more needs its witness and certificate";
      if (!ProvedSmallPrime(factor.p)) return at + "p is not prime";
      bool found = false;
      for (unsigned long w = 2; w < 1000 && !found; ++w) {
        mpz_set_ui(a, w);
        found = WitnessHolds(n, factor.p, a);
      }
      if (!found) return at + "no witness a with a^(N-1) = 1 and gcd(a^((N-1)/p) - 1, N) = 1";
    } else {
      if (mpz_cmp(factor.proof->n, factor.p) != 0) return at + "the certificate is for another number than p";
      if (!WitnessHolds(n, factor.p, factor.a)) return at + "a^(N-1) is not 1 or a^((N-1)/p) - 1 is not prime to N";
      const std::string sub = CheckNMinusOne(*factor.proof, stop, at);
      if (!sub.empty()) return sub;
    }
    while (mpz_divisible_p(rest, factor.p)) {
      mpz_divexact(rest, rest, factor.p);
      mpz_mul(f, f, factor.p);
    }
  }
  // Every prime of N is now 1 modulo F. F^2 > N proves N prime at once; F^3 > N does when
  // N = 1 + c1 F + c2 F^2 has c1^2 - 4 c2 no square (Brillhart, Lehmer and Selfridge).
  Num f2, f3, c1, c2;
  mpz_mul(f2, f, f);
  if (mpz_cmp(f2, n) > 0) return "";
  mpz_mul(f3, f2, f);
  if (mpz_cmp(f3, n) <= 0) return where + "the factored part F of N - 1 is not above N^(1/3)";
  mpz_fdiv_qr(c2, c1, nm1, f2);
  mpz_fdiv_q(c1, c1, f);
  mpz_mul(c1, c1, c1);
  mpz_submul_ui(c1, c2, 4);
  if (mpz_sgn(c1.get()) >= 0 && mpz_perfect_square_p(c1)) return where + "c1^2 - 4 c2 is a square (the BLS criterion fails)";
  return "";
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
      if (stop()) result.verdict = CheckVerdict::kStopped;
      else if (failure.empty()) result.verdict = CheckVerdict::kValid;
      else result.failure = failure;
      return result;
    }
    case ProofKind::kEllipticCurve:
      break;
  }
  std::vector<std::string> failures(cert.steps.size());
  workers.ForEach(cert.steps.size(), [&](size_t i) {
    if (!stop()) failures[i] = CheckLink(cert, i);
  });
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
