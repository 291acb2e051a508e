// 2^e mod m through the transform on every kernel path (the portable loops, the hand-written
// AVX2 + FMA set on the processor's instructions, and the same source on their emulation) against
// mpz_powm, around the engine's crossover to the transform and on every shape of its length; each
// row asserts that its own path gave the result, with no product redone by GMP. Where the
// processor has the instructions, the real build's residues equal the emulated build's, digit for
// digit, after every kind of product.
#include <gtest/gtest.h>

#include <string>

#include "avx2_emulation/transform_kernels_emulated.h"
#include "mpug/kernel_paths.h"
#include "mpug/mpz_value.h"
#include "engine/power_engine.h"
#include "engine/transform_modulus.h"

namespace {

// A modulus size and the transform length it takes (0: not checked, a size set by a crossover).
struct Size {
  size_t bits, length;
};

// The smallest moduli the transform takes (power-of-two parts below 16 and 32 values, where the
// hand-written set hands over to its scalar code and the loops), the engine's crossover, every
// shape of length (2^k, 3, 5, 9 and 15 times 2^k, the last with either outer radix), parts up to
// the hand-written set's block of 1,024 values and above it, and sizes a team shares.
const Size kSizes[] = {{65, 16},
                       {352, 24},
                       {527, 32},
                       {702, 48},
                       {1339, 80},
                       {2011, 128},
                       {mpug::kTransformMinBits - 1, 0},
                       {mpug::kTransformMinBits, 0},
                       {mpug::kTransformMinBits + 1, 0},
                       {8059, 512},
                       {15360, 1024},
                       {30716, 2048},
                       {40965, 2304},
                       {61448, 3840},
                       {72969, 4096},
                       {mpug::kTeamMinBits, 0},
                       {233503, 15360},
                       {311388, 18432},
                       {467014, 30720}};

using TransformPath = KernelPathTest;

INSTANTIATE_TEST_SUITE_P(Paths, TransformPath,
                         ::testing::Values(kPortablePath, kAvx2Path, kAvx2EmulatedPath),
                         KernelPathParam);

TEST_P(TransformPath, PowerOfTwoEqualsPowmOnEveryShape) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 1901);
  for (const Size& size : kSizes) {
    const Mpz m = RandomOdd(rs, size.bits);
    if (size.length) {
      EXPECT_EQ(mpug::TransformModulus(m.v, *kernels_).Length(), size.length) << size.bits;
    }
    for (unsigned long ebits : {24ul, 96ul}) {
      Mpz e, want, two(2ul);
      mpz_urandomb(e.v, rs, ebits);
      mpz_setbit(e.v, ebits - 1);
      mpz_powm(want.v, two.v, e.v, m.v);
      for (int threads : {1, 3}) {
        if (threads > 1 && size.bits < mpug::kTeamMinBits) continue;
        Mpz got;
        const char* ran = nullptr;
        mpug::TransformStats stats;
        mpug::PowerRun run;
        run.method = mpug::PowerMethod::kTransform;
        run.kernels = kernels_;
        run.threads = threads;
        run.ran = &ran;
        run.stats = &stats;
        const std::string where = std::string(GetParam().name) + ", " +
                                  std::to_string(size.bits) + "-bit modulus, " +
                                  std::to_string(ebits) + "-bit exponent, " +
                                  std::to_string(threads) + " thread(s)";
        ASSERT_TRUE(mpug::PowerOfTwoMod(got.v, e.v, m.v, nullptr, run)) << where;
        EXPECT_EQ(got.Str(), want.Str()) << where;
        ASSERT_NE(ran, nullptr) << where;
        EXPECT_STREQ(ran, GetParam().name) << where;
        EXPECT_EQ(stats.redos, 0u) << where;
        EXPECT_GT(stats.products, 0u) << where;
      }
    }
  }
  gmp_randclear(rs);
}

TEST(Avx2AgainstEmulated, ResiduesEqualDigitForDigit) {
  const std::string reason = SkipReason(kAvx2Path);
  if (!reason.empty()) GTEST_SKIP() << reason;
  NoteKernelPathRan(kAvx2Path);
  NoteKernelPathRan(kAvx2EmulatedPath);
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 1907);
  for (size_t bits : {size_t(527), mpug::kTransformMinBits, size_t(30716), size_t(40965),
                      size_t(61448), size_t(233503)}) {
    const Mpz m = RandomOdd(rs, bits), u = RandomOdd(rs, bits - 1), v = RandomOdd(rs, bits - 2);
    mpug::TransformModulus real(m.v, kAvx2Path.kernels());
    mpug::TransformModulus emulated(m.v, mpug::Avx2KernelsEmulated());
    ASSERT_TRUE(real.Usable() && emulated.Usable()) << bits;
    mpug::TransformResidue x, y, b, c, square, product, other_square, other_product;
    real.Enter(x, u.v);
    emulated.Enter(y, u.v);
    real.Enter(b, v.v);
    emulated.Enter(c, v.v);
    ASSERT_EQ(x, y) << bits;
    for (int step = 0; step < 4; ++step) {
      real.Square(x, step % 2 == 1);
      emulated.Square(y, step % 2 == 1);
      EXPECT_EQ(x, y) << bits << "-bit modulus, squaring " << step;
    }
    real.SquareAndMultiply(square, product, x, b);
    emulated.SquareAndMultiply(other_square, other_product, y, c);
    EXPECT_EQ(square, other_square) << bits << "-bit modulus, square and product";
    EXPECT_EQ(product, other_product) << bits << "-bit modulus, square and product";
    real.Multiply(x, square, product);
    emulated.Multiply(y, other_square, other_product);
    EXPECT_EQ(x, y) << bits << "-bit modulus, product";
    EXPECT_EQ(real.Stats().redos + emulated.Stats().redos, 0u) << bits;
  }
  gmp_randclear(rs);
}

}  // namespace
