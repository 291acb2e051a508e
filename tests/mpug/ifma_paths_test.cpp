// The IFMA Montgomery form on each build of its kernel (the processor's own and the emulated one),
// against GMP: 2^e mod m at and around its crossovers, the strong Lucas chain's verdicts, the two
// builds bit for bit, and the check that catches and redoes a wrong product.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "ifma_emulation/emulated_kernels.h"
#include "mpug/mpz_value.h"
#include "engine/lucas_chain.h"
#include "engine/mont52.h"
#include "engine/power_engine.h"

namespace {

using mpug::Mont52Kernel;
using mpug::PowerMethod;

// The builds a row runs on: the emulated one everywhere, the real one where the processor has
// the instructions (elsewhere its rows are skipped, saying so, and never answered by another).
std::vector<Mont52Kernel*> Kernels() {
  std::vector<Mont52Kernel*> kernels{&mpug::EmulatedIfmaKernel()};
  if (mpug::CpuHasIfma()) kernels.push_back(&mpug::IfmaKernel());
  return kernels;
}

class IfmaPaths : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::printf("IFMA kernel builds run: emulated%s\n",
                mpug::CpuHasIfma() ? ", real" : " (the processor lacks IFMA: no real rows)");
  }
};

TEST_F(IfmaPaths, PowerOfTwoEqualsPowmAtAndAroundTheCrossovers) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 1279);
  const size_t lo = mpug::kIfmaMinBits, hi = mpug::kIfmaMaxBits;
  // The Mersenne primes of the report of wrong verdicts, random moduli around the form's ends and
  // at its digit counts' edges (8 digits of 52 bits at a time), and the largest its lanes take.
  std::vector<Mpz> moduli;
  for (unsigned p : {1279u, 2203u, 4253u}) moduli.push_back(PowerOfTwoPlus(p, -1));
  for (size_t bits : {lo - 1, lo, lo + 1, size_t(1100), size_t(2048), size_t(3000), hi - 1, hi,
                      hi + 1, size_t(8 * 52 - 6), size_t(8 * 52 - 5), size_t(49863)})
    moduli.push_back(RandomOdd(rs, bits));
  for (const Mpz& m : moduli) {
    const size_t bits = mpz_sizeinbase(m.v, 2);
    Mpz minus1;
    mpz_sub_ui(minus1.v, m.v, 1);
    for (unsigned long ebits : {0ul, 1ul, 5ul, 64ul, 0ul + 9999}) {
      Mpz e, want, two(2ul);
      if (ebits == 9999) {
        if (bits > 5000) continue;  // the whole Fermat test only where it stays quick emulated
        e = minus1;
      } else {
        mpz_urandomb(e.v, rs, ebits);
        if (ebits) mpz_setbit(e.v, ebits - 1);
      }
      mpz_powm(want.v, two.v, e.v, m.v);
      for (Mont52Kernel* kernel : Kernels()) {
        const std::atomic<bool> running{false};
        const char* ran = nullptr;
        mpug::PowerRun run;
        run.method = PowerMethod::kIfma;
        run.mont52 = kernel;
        run.ran = &ran;
        Mpz got;
        ASSERT_TRUE(mpug::PowerOfTwoMod(got.v, e.v, m.v, &running, run));
        const std::string where = std::to_string(bits) + "-bit modulus, " +
                                  std::to_string(mpz_sizeinbase(e.v, 2)) + "-bit exponent, " +
                                  kernel->name;
        ASSERT_STREQ(ran, mpz_sgn(e.v) ? kernel->name : "gmp") << where;
        ASSERT_EQ(got.Str(), want.Str()) << where;
        ASSERT_EQ(kernel->switched_off.load(), nullptr) << where;
      }
    }
  }
  gmp_randclear(rs);
}

// Each form where it is fastest: the IFMA form only on processors that have it, and the Lucas
// chain, whose three products a step share the kernel, over a range of its own.
TEST_F(IfmaPaths, MethodsByModulusSize) {
  const bool ifma = mpug::CpuHasIfma();
  const PowerMethod tr = PowerMethod::kTransform, gmp = PowerMethod::kGmp, im = PowerMethod::kIfma;
  const struct {
    size_t bits;
    PowerMethod power, lucas;
  } rows[] = {
      {mpug::kLucasIfmaMinBits - 1, gmp, gmp},
      {mpug::kLucasIfmaMinBits, gmp, ifma ? im : gmp},
      {mpug::kIfmaMinBits - 1, gmp, ifma ? im : gmp},
      {mpug::kIfmaMinBits, ifma ? im : gmp, ifma ? im : gmp},
      {mpug::kTransformMinBits, ifma ? im : tr, ifma ? im : tr},
      {mpug::kLucasIfmaMaxBits, ifma ? im : tr, tr},
      {mpug::kIfmaMaxBits - 1, ifma ? im : tr, tr},
      {mpug::kIfmaMaxBits, tr, tr},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(mpug::PowerMethodForBits(row.bits), row.power) << row.bits << " bits";
    EXPECT_EQ(mpug::LucasMethodForBits(row.bits), row.lucas) << row.bits << " bits";
  }
}

TEST_F(IfmaPaths, RealAndEmulatedKernelsAgreeBitForBit) {
  if (!mpug::CpuHasIfma()) GTEST_SKIP() << "the processor lacks IFMA: only the emulated build runs";
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 52);
  for (size_t bits : {size_t(1400), size_t(8000), size_t(30000)}) {
    const Mpz n = RandomOdd(rs, bits);
    mpug::Mont52 form;
    mpug::Mont52Setup(form, n.v, mpug::IfmaKernel());
    const size_t d = size_t(form.digits);
    std::vector<uint64_t> in(6 * d), real(3 * d), emulated(3 * d);
    for (uint64_t& x : in) x = gmp_urandomb_ui(rs, 52);
    const uint64_t* a[3] = {&in[0], &in[d], &in[2 * d]};
    const uint64_t* b[3] = {&in[3 * d], &in[4 * d], &in[5 * d]};
    uint64_t* r[3] = {&real[0], &real[d], &real[2 * d]};
    uint64_t* e[3] = {&emulated[0], &emulated[d], &emulated[2 * d]};
    unsigned __int128 qr[3], qe[3];
    for (auto mul : {&Mont52Kernel::mul1, &Mont52Kernel::mul3}) {
      (mpug::IfmaKernel().*mul)(r, a, b, form.modulus.data(), form.digits, form.neg_inverse,
                                 form.pow52.data(), qr);
      (mpug::EmulatedIfmaKernel().*mul)(e, a, b, form.modulus.data(), form.digits,
                                         form.neg_inverse, form.pow52.data(), qe);
      const int products = mul == &Mont52Kernel::mul1 ? 1 : 3;
      for (int k = 0; k < products; ++k) {
        EXPECT_EQ(std::vector<uint64_t>(r[k], r[k] + d), std::vector<uint64_t>(e[k], e[k] + d))
            << bits << " bits, product " << k << " of " << products;
        EXPECT_TRUE(qr[k] == qe[k]) << bits << " bits, product " << k << " of " << products;
      }
    }
  }
  gmp_randclear(rs);
}

// Composites, primes and products of two primes on both sides of the form's range, with every
// small Q the strong test may take: the verdict of GMP's chain on each kernel.
TEST_F(IfmaPaths, StrongLucasChainGivesTheVerdictOfGmpsForm) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 2203);
  int passes = 0, fails = 0;
  for (size_t bits : {mpug::kLucasIfmaMinBits + 1, size_t(1800)}) {
    Mpz a = RandomOdd(rs, bits), b = RandomOdd(rs, bits / 2), c = RandomOdd(rs, bits / 2);
    Mpz prime = a, semiprime;
    mpz_nextprime(prime.v, prime.v);
    mpz_nextprime(b.v, b.v);
    mpz_nextprime(c.v, c.v);
    mpz_mul(semiprime.v, b.v, c.v);
    for (const Mpz* n : {&a, &prime, &semiprime}) {
      Mpz d;
      mpz_add_ui(d.v, n->v, 1);
      const mp_bitcnt_t s = mpz_scan1(d.v, 0);
      mpz_tdiv_q_2exp(d.v, d.v, s);
      for (long q : {-7L, -1L, 2L, 5L}) {
        if (mpz_gcd_ui(nullptr, n->v, (unsigned long)std::labs(q)) != 1 ||
            mpz_gcd_ui(nullptr, n->v, (unsigned long)std::labs(1 - 4 * q)) != 1)
          continue;
        mpug::PowerRun gmp;
        gmp.method = PowerMethod::kGmp;
        const bool want = mpug::StrongLucasChain(n->v, q, d.v, s, nullptr, gmp);
        (want ? passes : fails)++;
        for (Mont52Kernel* kernel : Kernels()) {
          const char* ran = nullptr;
          mpug::PowerRun run;
          run.method = PowerMethod::kIfma;
          run.mont52 = kernel;
          run.ran = &ran;
          ASSERT_EQ(mpug::StrongLucasChain(n->v, q, d.v, s, nullptr, run), want)
              << bits << " bits, Q " << q << ", " << kernel->name;
          ASSERT_STREQ(ran, kernel->name);
        }
      }
    }
  }
  EXPECT_GT(passes, 3);
  EXPECT_GT(fails, 3);
  gmp_randclear(rs);
}

// A kernel that spoils one lane of one product in `every` (the emulated kernel underneath).
std::atomic<int> products_seen{0};
int spoil_every = 0;
int spoil_lane = 0;

void Spoil(uint64_t* const* acc, int count, int digits) {
  for (int k = 0; k < count; ++k)
    if (spoil_every && ++products_seen % spoil_every == 0) acc[k][spoil_lane % digits] ^= 1ull << 7;
}

void SpoiledMul1(uint64_t* const* acc, const uint64_t* const* a, const uint64_t* const* b,
                 const uint64_t* np, int digits, uint64_t ninv, const uint64_t* pow52, unsigned __int128* q) {
  mpug::EmulatedIfmaKernel().mul1(acc, a, b, np, digits, ninv, pow52, q);
  Spoil(acc, 1, digits);
}

void SpoiledMul3(uint64_t* const* acc, const uint64_t* const* a, const uint64_t* const* b,
                 const uint64_t* np, int digits, uint64_t ninv, const uint64_t* pow52, unsigned __int128* q) {
  mpug::EmulatedIfmaKernel().mul3(acc, a, b, np, digits, ninv, pow52, q);
  Spoil(acc, 3, digits);
}

TEST_F(IfmaPaths, AProductThatFailsItsCheckIsRedoneAndSwitchesTheKernelOff) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 61);
  struct Case {
    int every, lane;
  };
  for (const Case c : {Case{1, 0}, Case{7, 3}, Case{50, 17}}) {
    Mont52Kernel spoiled{"spoiled", SpoiledMul1, SpoiledMul3};
    spoil_every = c.every;
    spoil_lane = c.lane;
    products_seen = 0;
    const Mpz m = RandomOdd(rs, 2000);
    Mpz e, want, got, two(2ul);
    mpz_urandomb(e.v, rs, 200);
    mpz_setbit(e.v, 199);
    mpz_powm(want.v, two.v, e.v, m.v);
    const char* ran = nullptr;
    mpug::PowerRun run;
    run.method = PowerMethod::kIfma;
    run.mont52 = &spoiled;
    run.ran = &ran;
    ASSERT_TRUE(mpug::PowerOfTwoMod(got.v, e.v, m.v, nullptr, run));
    EXPECT_STREQ(ran, "spoiled");
    EXPECT_EQ(got.Str(), want.Str()) << "one product in " << c.every;
    ASSERT_NE(spoiled.switched_off.load(), nullptr);
    // Switched off for the rest of the process: the next run takes GMP.
    ASSERT_TRUE(mpug::PowerOfTwoMod(got.v, e.v, m.v, nullptr, run));
    EXPECT_STREQ(ran, "gmp");
    EXPECT_EQ(got.Str(), want.Str());
  }
  // A spoiled product inside the Lucas chain's three-at-once step is caught the same way.
  Mont52Kernel spoiled{"spoiled", SpoiledMul1, SpoiledMul3};
  spoil_every = 5;
  const Mpz n = PowerOfTwoPlus(2203, -1);
  Mpz d;
  mpz_add_ui(d.v, n.v, 1);
  const mp_bitcnt_t s = mpz_scan1(d.v, 0);
  mpz_tdiv_q_2exp(d.v, d.v, s);
  mpug::PowerRun run;
  run.method = PowerMethod::kIfma;
  run.mont52 = &spoiled;
  EXPECT_TRUE(mpug::StrongLucasChain(n.v, -1, d.v, s, nullptr, run));  // D = 5: (5 / n) = -1
  EXPECT_NE(spoiled.switched_off.load(), nullptr);
  spoil_every = 0;
  gmp_randclear(rs);
}

}  // namespace
