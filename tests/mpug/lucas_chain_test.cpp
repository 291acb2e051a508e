// The strong Lucas chain: the transform's Lucas values equal GMP's across sizes and both builds of
// the loops, Subtract and IsZero take every form of zero, every form of the strong test gives the
// verdict of GMP's form, and stop ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "mpug/mpz_value.h"
#include "engine/lucas_chain.h"
#include "engine/transform_modulus.h"

namespace {

using mpug::PowerMethod;

const mpug::TransformKernels* const kKernels[] = {&mpug::BestKernels(), &mpug::PortableKernels()};

// V_m and V_m+1 of (p, 1) mod n by GMP: the doubling ladder for large m, the recurrence
// V_k+1 = p V_k - V_k-1 itself while m is small (which checks the ladder's formulas too).
void GmpPair(Mpz& v, Mpz& v1, const Mpz& p, const Mpz& m, const Mpz& n) {
  mpz_set_ui(v.v, 2);
  mpz_mod(v1.v, p.v, n.v);
  Mpz t;
  if (mpz_cmp_ui(m.v, 300) < 0) {
    for (unsigned long k = 0; k < mpz_get_ui(m.v); ++k) {
      mpz_mul(t.v, p.v, v1.v);
      mpz_sub(t.v, t.v, v.v);
      mpz_mod(t.v, t.v, n.v);
      mpz_swap(v.v, v1.v);
      mpz_swap(v1.v, t.v);
    }
    return;
  }
  for (size_t bit = mpz_sizeinbase(m.v, 2); bit-- > 0;) {
    mpz_mul(t.v, v.v, v1.v);
    mpz_sub(t.v, t.v, p.v);
    mpz_mod(t.v, t.v, n.v);
    Mpz& sq = mpz_tstbit(m.v, bit) ? v1 : v;
    mpz_mul(sq.v, sq.v, sq.v);
    mpz_sub_ui(sq.v, sq.v, 2);
    mpz_mod(sq.v, sq.v, n.v);
    mpz_swap((mpz_tstbit(m.v, bit) ? v : v1).v, t.v);
  }
}

TEST(LucasChain, TransformPairEqualsGmpAcrossSizesAndKernels) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 1307);
  const size_t t = mpug::kTransformMinBits;
  // Random odd moduli (composites) and primes, from just above 2^64 to 21,000 digits; every
  // shape of the transform's length (2^k, 5 2^k at 11,213 bits and at 47,000 and 50,001, whose
  // radix-5 passes make the weights of their fifths, 3 2^k at 7,000 and 56,000, 9 2^k at 45,000,
  // 15 2^k at 70,000).
  struct Case {
    size_t bits;
    bool prime;
  };
  const Case cases[] = {{65, true},     {200, false},    {1000, true},  {t - 1, false},
                        {t, false},     {t + 1, false},  {7000, false}, {11213, true},
                        {16610, false}, {23209, true},   {23300, false}, {45000, false},
                        {47000, false}, {50001, false}, {56000, false},
                        {70000, false}};
  for (const Case& c : cases) {
    Mpz n = RandomOdd(rs, c.bits);
    if (c.prime && c.bits % 2 == 1 && c.bits > 10000) n = PowerOfTwoPlus(unsigned(c.bits), -1);  // Mersenne
    else if (c.prime) mpz_nextprime(n.v, n.v);
    for (unsigned long mbits : {0ul, 1ul, 8ul, 150ul}) {
      Mpz p, m, want, want1;
      mpz_urandomb(p.v, rs, c.bits + 5);  // p of any size: reduced first
      mpz_urandomb(m.v, rs, mbits);
      GmpPair(want, want1, p, m, n);
      for (const mpug::TransformKernels* kernels : kKernels) {
        mpug::PowerRun run;
        run.kernels = kernels;
        Mpz got, got1;
        ASSERT_TRUE(mpug::LucasPairOnTransform(got.v, got1.v, p.v, m.v, n.v, nullptr, run));
        EXPECT_EQ(got.Str(), want.Str()) << c.bits << " bits, m " << m.Str() << ", " << kernels->name;
        EXPECT_EQ(got1.Str(), want1.Str()) << c.bits << " bits, m " << m.Str() << ", " << kernels->name;
      }
    }
  }
  gmp_randclear(rs);
}

// A product stands for its residue by a value of either sign below N in size, so the difference
// from the same residue entered afresh is 0, N or -N: IsZero takes all three, and a difference of
// one unit is not 0.
TEST(LucasChain, SubtractAndIsZeroTakeEveryFormOfZero) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 41);
  int same = 0, apart = 0;  // the product's digits those of the fresh residue, or N apart
  for (size_t bits : {100u, 4000u, 9000u}) {
    const Mpz n = RandomOdd(rs, bits);
    mpug::TransformModulus form(n.v);
    ASSERT_TRUE(form.Usable());
    Mpz one(1ul), v;
    mpug::TransformResidue unit;
    form.Enter(unit, one.v);
    for (int i = 0; i < 40; ++i) {
      Mpz a, b;
      mpz_urandomm(a.v, rs, n.v);
      mpz_urandomm(b.v, rs, n.v);
      mpug::TransformResidue x, y, product, fresh, d, e;
      form.Enter(x, a.v);
      form.Enter(y, b.v);
      form.Multiply(product, x, y);
      form.Leave(v.v, product);
      form.Enter(fresh, v.v);
      form.Subtract(d, fresh, product);  // 0 or N
      form.Subtract(e, product, fresh);  // 0 or -N
      ASSERT_TRUE(form.IsZero(d)) << bits;
      ASSERT_TRUE(form.IsZero(e)) << bits;
      (fresh == product ? same : apart)++;
      form.Subtract(d, d, unit);
      EXPECT_FALSE(form.IsZero(d)) << bits;
      form.Subtract(e, unit, e);
      EXPECT_FALSE(form.IsZero(e)) << bits;
    }
  }
  EXPECT_GT(same, 20);
  EXPECT_GT(apart, 20);
  gmp_randclear(rs);
}

TEST(LucasChain, ProductsThatFailTheirCheckAreRedoneWithTheSameValues) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 5);
  const Mpz n = RandomOdd(rs, mpug::kTransformMinBits + 100);
  Mpz p, m, want, want1, got, got1;
  mpz_urandomb(p.v, rs, 500);
  mpz_urandomb(m.v, rs, 400);
  GmpPair(want, want1, p, m, n);
  mpug::TransformStats stats;
  mpug::PowerRun run;
  run.safe_round_error = -1;  // every product is taken as wrong
  run.stats = &stats;
  ASSERT_TRUE(mpug::LucasPairOnTransform(got.v, got1.v, p.v, m.v, n.v, nullptr, run));
  EXPECT_EQ(got.Str(), want.Str());
  EXPECT_EQ(got1.Str(), want1.Str());
  EXPECT_EQ(stats.redos, stats.products);
  EXPECT_GE(stats.products, 2 * 390u);
  gmp_randclear(rs);
}

// Every Q in -15..15 that the strong test may take for n (Q and D = 1 - 4 Q prime to n), with
// either Jacobi symbol of D, so that for primes both verdicts occur.
TEST(LucasChain, EveryFormGivesTheVerdictOfGmpsForm) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 77);
  std::vector<Mpz> moduli;
  for (size_t bits : {80u, 700u, 1500u}) {
    Mpz a = RandomOdd(rs, bits), b = RandomOdd(rs, bits / 2), c = RandomOdd(rs, bits / 2);
    moduli.push_back(a);  // almost surely composite
    mpz_nextprime(a.v, a.v);
    moduli.push_back(a);
    mpz_nextprime(b.v, b.v);
    mpz_nextprime(c.v, c.v);
    mpz_mul(a.v, b.v, c.v);  // a product of two primes
    moduli.push_back(a);
  }
  int passes = 0, fails = 0;
  for (const Mpz& n : moduli) {
    Mpz d;
    mpz_add_ui(d.v, n.v, 1);
    const mp_bitcnt_t s = mpz_scan1(d.v, 0);
    mpz_tdiv_q_2exp(d.v, d.v, s);
    for (long q = -15; q <= 15; ++q) {
      if (q == 0 || mpz_gcd_ui(nullptr, n.v, (unsigned long)std::labs(q)) != 1 ||
          mpz_gcd_ui(nullptr, n.v, (unsigned long)std::labs(1 - 4 * q)) != 1)
        continue;
      mpug::PowerRun gmp;
      gmp.method = PowerMethod::kGmp;
      const bool want = mpug::StrongLucasChain(n.v, q, d.v, s, nullptr, gmp);
      (want ? passes : fails)++;
      for (const mpug::TransformKernels* kernels : kKernels) {
        mpug::PowerRun run;
        run.method = PowerMethod::kTransform;
        run.kernels = kernels;
        ASSERT_EQ(mpug::StrongLucasChain(n.v, q, d.v, s, nullptr, run), want)
            << n.Str() << ", Q " << q << ", " << kernels->name;
      }
    }
  }
  EXPECT_GT(passes, 20);
  EXPECT_GT(fails, 20);
  gmp_randclear(rs);
}

TEST(LucasChain, StopEndsTheTransformsChain) {
  // 2^23209 - 1: d = 1 and s = 23209, so the whole test is its squarings after the chain.
  const Mpz n = PowerOfTwoPlus(23209, -1);
  Mpz d(1ul);
  mpug::PowerRun run;
  run.method = PowerMethod::kTransform;
  const std::atomic<bool> raised{true};
  EXPECT_FALSE(mpug::StrongLucasChain(n.v, 2, d.v, 23209, &raised, run));
  std::atomic<bool> stop{false};
  auto test = std::async(std::launch::async,
                         [&] { return mpug::StrongLucasChain(n.v, 2, d.v, 23209, &stop, run); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(test.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  stop = true;
  ASSERT_EQ(test.wait_for(std::chrono::seconds(1)), std::future_status::ready);
  EXPECT_FALSE(test.get());
}

}  // namespace
