// The start-up comparison of the fast paths with GMP and the description of the arithmetic in use.
// Its own program: switching a path off lasts for the rest of the process.
#include <gtest/gtest.h>

#include <string>

#include "ifma_emulation/emulated_kernels.h"
#include "engine/arithmetic_paths.h"
#include "engine/mont52.h"
#include "engine/power_engine.h"

namespace {

using mpug::PowerMethod;

// Runs the emulated kernel's real product, then adds 1 to digit 1 of the result, so each single
// product comes back wrong.
void SpoilEveryProduct(uint64_t* const* acc, const uint64_t* const* a, const uint64_t* const* b,
                       const uint64_t* np, int digits, uint64_t ninv, const uint64_t* pow52,
                       unsigned __int128* q) {
  mpug::EmulatedIfmaKernel().mul1(acc, a, b, np, digits, ninv, pow52, q);
  acc[0][1] += 1;
}

// Alters only the last of the three results, by flipping its lowest bit; the first two stay as the
// emulated kernel left them.
void SpoilEveryThird(uint64_t* const* acc, const uint64_t* const* a, const uint64_t* const* b,
                     const uint64_t* np, int digits, uint64_t ninv, const uint64_t* pow52, unsigned __int128* q) {
  mpug::EmulatedIfmaKernel().mul3(acc, a, b, np, digits, ninv, pow52, q);
  acc[2][0] ^= 1;
}

TEST(SelfCheck, APathThatDisagreesOrRedoesProductsFailsTheComparison) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 5);
  // A kernel object of its own, because a failed comparison is recorded in the kernel's
  // switched_off; the emulated kernel whose functions it borrows must stay in use.
  mpug::Mont52Kernel spoiled{"spoiled", SpoilEveryProduct, SpoilEveryThird};
  struct Row {
    const char* name;
    PowerMethod method;
    mpug::Mont52Kernel* mont52;
    // Largest rounding error a transform product may show before GMP redoes it; an error is never
    // negative, so -1 makes every product exceed it.
    double safe_round_error;
    size_t bits;
    bool agrees;
  };
  const Row rows[] = {
      {"ifma emulated", PowerMethod::kIfma, &mpug::EmulatedIfmaKernel(), 0.4, 2000, true},
      {"ifma spoiled", PowerMethod::kIfma, &spoiled, 0.4, 2000, false},
      {"transform", PowerMethod::kTransform, nullptr, 0.4, mpug::kTransformMinBits, true},
      // Every product past its rounding bound: redone by GMP, so right, but the path is not.
      {"transform redoing", PowerMethod::kTransform, nullptr, -1, mpug::kTransformMinBits, false},
  };
  for (const Row& row : rows) {
    mpug::PowerRun run;
    run.method = row.method;
    run.mont52 = row.mont52;
    run.safe_round_error = row.safe_round_error;
    EXPECT_EQ(mpug::PathAgreesWithGmp(run, row.bits, rs), row.agrees) << row.name;
  }
  EXPECT_NE(spoiled.switched_off.load(), nullptr);
  EXPECT_EQ(mpug::EmulatedIfmaKernel().switched_off.load(), nullptr);
  gmp_randclear(rs);
}

TEST(SelfCheck, TheDescriptionNamesThePathsInUseAndThoseSwitchedOff) {
  mpug::CheckFastPathsAgainstGmp();  // a sound processor keeps every path
  std::string text = mpug::DescribeArithmetic();
  // Both sides are booleans: the IFMA text must appear exactly when the processor has IFMA, so the
  // test holds on either kind of machine.
  EXPECT_EQ(text.find("IFMA Montgomery from 1,480 to 7,015 bits (the Lucas chain from 670 to 4,649)") != std::string::npos,
            mpug::CpuHasIfma())
      << text;
  EXPECT_NE(text.find(std::string("transform (") + mpug::BestKernels().name + ") from "),
            std::string::npos)
      << text;
  // Must hold even if the comparison test ran earlier in this process: its failing rows may not
  // switch off a path named here.
  EXPECT_EQ(text.find("switched off"), std::string::npos) << text;
  EXPECT_EQ(mpug::PowerMethodForBits(20000), PowerMethod::kTransform);

  // Has to come after the checks above, since 20,000 bits moves from the transform to GMP here.
  mpug::SwitchTransformOff("a test asked for it");
  text = mpug::DescribeArithmetic();
  EXPECT_NE(text.find("switched off: transform, because a test asked for it"), std::string::npos)
      << text;
  // The bracket matters: the switched-off note still contains "transform,", and only the in-use
  // entry has "transform (".
  EXPECT_EQ(text.find("transform ("), std::string::npos) << text;
  EXPECT_EQ(mpug::PowerMethodForBits(20000), PowerMethod::kGmp);
}

}  // namespace
