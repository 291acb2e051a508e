// The prover's pieces where a fault would not show in a finished proof: the size test on q at its
// exact boundary, the point test on a small curve whose order is counted, and the certificate text
// read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/engine_setup.h"
#include "prove/certificate_check.h"
#include "prove/certificate_text.h"
#include "prove/class_polynomial.h"
#include "prove/curve_orders.h"
#include "prove/curve_point.h"
#include "prove/discriminants.h"
#include "prove/down_run.h"
#include "prove/modular_sqrt.h"
#include "prove/up_run.h"
#include "prove/prove_support.h"

namespace {

using prove::Num;

TEST(ProveLogic, QMustExceedTheFourthRootBoundExactly) {
  // (n^(1/4) + 1)^2 for n = 10^8 is exactly 101^2 = 10201; for n = 10^8 + 1 a little more.
  const struct {
    unsigned long q, n;
    bool large;
  } cases[] = {
      {10201, 100000000, false}, {10202, 100000000, true}, {10202, 100000001, true},
      {10201, 99999999, true},   {4, 1, false},            {5, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.q) + " against " + std::to_string(c.n));
    EXPECT_EQ(prove::LargeEnough(Num(static_cast<long>(c.q)), Num(static_cast<long>(c.n))), c.large);
  }
  // Against a floating-point reference away from the boundary, over a range of sizes.
  for (unsigned long n = 17; n < 2000000; n = n * 3 + 1)
    for (unsigned long q = 2; q < 4 * n; q = q * 5 / 4 + 1) {
      const double bound = (std::pow(static_cast<double>(n), 0.25) + 1) * (std::pow(static_cast<double>(n), 0.25) + 1);
      if (std::fabs(static_cast<double>(q) - bound) < 1e-6 * bound) continue;
      EXPECT_EQ(prove::LargeEnough(Num(static_cast<long>(q)), Num(static_cast<long>(n))), q > bound) << q << " " << n;
    }
}

// #E(F_p) for y^2 = x^3 + a x + b by counting.
long CountPoints(long p, long a, long b) {
  long count = 1;
  for (long x = 0; x < p; ++x) {
    const long rhs = ((x * x % p * x + a * x + b) % p + p) % p;
    long j = 0;
    for (long y = 0; y < p; ++y) j += (y * y % p == rhs);
    count += j;
  }
  return count;
}

TEST(ProveLogic, ThePointTestPassesOnlyForAPointOfOrderQ) {
  // p = 1009, y^2 = x^3 + 2x + 3: its order, split as s q with q its largest prime.
  const long p = 1009, a = 2, b = 3;
  const long m = CountPoints(p, a, b);
  long q = m, f = 2, rest = m;
  for (; f * f <= rest; ++f)
    while (rest % f == 0) {
      q = f;
      rest /= f;
    }
  if (rest > 1) q = rest;
  const long s = m / q;
  // A point: the first x whose right side is a square.
  Num x, y, rhs, n(p), sn(s), qn(q), an(a), wrong(q + 2);
  for (long xi = 1;; ++xi) {
    mpz_set_si(rhs, ((xi * xi % p * xi + a * xi + b) % p + p) % p);
    if (mpz_jacobi(rhs, n) == 1 && prove::SqrtMod(y, rhs, n)) {
      mpz_set_si(x, xi);
      if (prove::CheckPoint(n, an, x, y, sn, qn) != prove::PointCheck::kSPIsInfinity) break;
    }
  }
  EXPECT_EQ(prove::CheckPoint(n, an, x, y, sn, qn), prove::PointCheck::kPasses) << "m = " << m << ", q = " << q;
  EXPECT_EQ(prove::CheckPoint(n, an, x, y, sn, wrong), prove::PointCheck::kOrderIsNotQ);
  EXPECT_EQ(prove::CheckPoint(n, an, x, y, Num(m), Num(2L)), prove::PointCheck::kSPIsInfinity);
  // The orders Cornacchia gives for D = -7 are those of the curves with that complex multiplication.
  Num root, d(-7L), big(1000003L);
  ASSERT_TRUE(prove::SqrtMod(root, d, big));
  for (const Num& t : prove::CurveTraces(big, -7, root)) {
    Num four;
    mpz_mul(four, t, t);
    EXPECT_LT(mpz_cmp_ui(four, 4 * 1000003UL), 0);  // Hasse: t^2 < 4n
  }
  EXPECT_EQ(prove::ClassNumber(-23), 3);
  EXPECT_EQ(prove::ClassNumber(-163), 1);
  EXPECT_EQ(prove::ClassNumber(-420), 8);
}

TEST(ProveLogic, CornacchiaFindsTheOnlyRepresentationOfLargePrimes) {
  // With h(D) = 1, 4n = u^2 + |D| v^2 has one solution up to signs: make n from u and v, and the
  // traces must be +-u (the fast partial Euclid must stop exactly where the plain one does).
  gmp_randstate_t random;
  gmp_randinit_default(random);
  gmp_randseed_ui(random, 23);
  for (long d : {-7L, -11L, -19L, -43L, -67L, -163L}) {
    for (int round = 0; round < 2; ++round) {
      Num u, v, n, root, dd(d);
      do {
        mpz_urandomb(u, random, 300 + 500 * round);
        mpz_urandomb(v, random, 290 + 500 * round);
        if (mpz_odd_p(u.get()) != mpz_odd_p(v.get())) mpz_add_ui(v, v, 1);
        mpz_mul(n, u, u);
        Num t;
        mpz_mul(t, v, v);
        mpz_addmul_ui(n, t, static_cast<unsigned long>(-d));
      } while (!mpz_divisible_2exp_p(n, 2) || (mpz_tdiv_q_2exp(n, n, 2), mpz_probab_prime_p(n, 10) == 0));
      ASSERT_TRUE(prove::SqrtMod(root, dd, n));
      const std::vector<Num> traces = prove::CurveTraces(n, d, root);
      ASSERT_EQ(traces.size(), 2u) << d;
      EXPECT_EQ(mpz_cmpabs(traces[0], u), 0) << d << " round " << round;
    }
  }
  gmp_randclear(random);
}

TEST(ProveLogic, TheGenusFactorsRootsAreRootsOfTheHilbertPolynomial) {
  // For D = d_1 ... d_k and a prime n that each d_i is a square modulo, the principal genus's
  // factor of degree h / 2^(k-1) taken modulo n has only roots of H_D modulo n, for any signs of
  // the square roots.
  const struct {
    int64_t d;
    std::vector<int64_t> primes;
  } cases[] = {
      {-420, {-4, -3, 5, -7}},   {-5460, {-4, -3, 5, -7, 13}}, {-71, {-71}},
      {-1155, {-3, 5, -7, -11}}, {-3315, {-3, 5, 13, 17}},     {-12104, {-8, 17, 89}},
  };
  Num n;
  mpz_ui_pow_ui(n, 10, 40);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    // The next prime n with every d_i a square and 4n = u^2 + |D| v^2 (so H_D splits modulo n).
    std::vector<Num> roots(c.primes.size());
    for (;;) {
      mpz_nextprime(n, n);
      bool all = true;
      for (int64_t p : c.primes) all = all && mpz_si_kronecker(p, n) == 1;
      if (!all) continue;
      for (size_t i = 0; i < c.primes.size(); ++i) prove::SqrtMod(roots[i], Num(c.primes[i]), n);
      Num sq(1L);
      for (const Num& r : roots) mpz_mul(sq, sq, r);
      if (!prove::CurveTraces(n, c.d, sq).empty()) break;
    }
    const prove::GenusPolynomial& g = prove::GenusClassPolynomial(c.d, c.primes);
    ASSERT_EQ(g.degree, prove::ClassNumber(c.d) >> (c.primes.size() - 1));
    for (int flip = 0; flip < 2; ++flip) {
      if (flip) mpz_sub(roots[0], n, roots[0]);  // the other square root of d_1
      const std::vector<Num> factor = prove::GenusPolynomialModulo(g, c.primes, n, roots);
      const std::vector<Num> full = prove::HilbertClassPolynomial(c.d);
      // Every root of the factor (found by trying the roots of the full polynomial) is one of H_D.
      // Cheaper: the factor divides H_D modulo n, so H_D mod (factor) is 0. Checked by division.
      std::vector<Num> rem(full.size());
      for (size_t i = 0; i < full.size(); ++i) mpz_mod(rem[i], full[i], n);
      const size_t fd = factor.size() - 1;
      for (size_t top = rem.size() - 1; top >= fd && top + 1 > fd; --top) {
        Num lead(rem[top]);
        for (size_t i = 0; i <= fd; ++i) {
          mpz_submul(rem[top - fd + i], lead, factor[i]);
          mpz_mod(rem[top - fd + i], rem[top - fd + i], n);
        }
        if (top == 0) break;
      }
      for (size_t i = 0; i < fd; ++i) EXPECT_EQ(mpz_sgn(rem[i].get()), 0) << "coefficient " << i;
    }
  }
}

TEST(ProveLogic, EllipticCurveChainsJustAbove2To64) {
  // The prover takes an N - 1 proof for most numbers this small; the elliptic-curve chain must
  // still end below 2^64 with every step's q large enough, and the checker accept it.
  ASSERT_TRUE(engine::BindPrimalityLibrary(QZ_BUILD_DIR).ok);
  prove::Workers workers(2);
  for (unsigned bits : {65u, 70u, 90u, 128u}) {
    SCOPED_TRACE(bits);
    Num n;
    mpz_ui_pow_ui(n, 2, bits);
    mpz_nextprime(n, n);
    std::vector<prove::DownStep> chain;
    const auto never = [] { return false; };
    ASSERT_EQ(prove::RunDown(n, workers, never, nullptr, chain), prove::DownResult::kDone);
    ASSERT_FALSE(chain.empty());
    prove::UpRun up(0, never);
    for (const prove::DownStep& step : chain) up.Add(step);
    prove::Certificate cert;
    cert.kind = prove::ProofKind::kEllipticCurve;
    cert.n = n;
    ASSERT_EQ(up.Finish(chain, nullptr, cert.steps), prove::UpResult::kDone);
    const prove::CheckResult check = prove::CheckCertificate(cert, workers, never);
    EXPECT_EQ(check.verdict, prove::CheckVerdict::kValid) << check.failure;
    if (provetest::GpInstalled()) {
      const std::filesystem::path file =
          std::filesystem::temp_directory_path() / ("qz_chain_" + std::to_string(getpid()) + ".txt");
      std::ofstream(file) << prove::CertificateText(cert);
      EXPECT_EQ(provetest::GpVerdict(file), "1");
      std::filesystem::remove(file);
      std::filesystem::remove(file.string() + ".gp");
    }
  }
}

TEST(ProveLogic, TheCertificateTextReadsBackAsWritten) {
  prove::Certificate cert;
  cert.kind = prove::ProofKind::kEllipticCurve;
  cert.steps.push_back({Num(1000003L), Num(-17L), Num(12L), Num(5L), Num(7L), Num(9L)});
  cert.steps.push_back({Num(83341L), Num(3L), Num(2L), Num(0L), Num(1L), Num(2L)});
  cert.n = cert.steps[0].n;
  const std::string text = prove::CertificateText(cert);
  prove::Certificate back;
  std::string why;
  ASSERT_TRUE(prove::ReadCertificate(text, 100, back, why)) << why;
  EXPECT_EQ(prove::CertificateText(back), text);
  // Depth and number size are bounded, so a hostile file cannot exhaust the reader.
  EXPECT_FALSE(prove::ReadCertificate(std::string(50, '[') + "1" + std::string(50, ']'), 100, back, why));
  EXPECT_NE(why.find("nested"), std::string::npos) << why;
  EXPECT_FALSE(prove::ReadCertificate(std::string(101, '7'), 100, back, why));
}

}  // namespace
