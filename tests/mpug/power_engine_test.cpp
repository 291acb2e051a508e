// The exponentiation engine against mpz_powm: every method across its sizes and at the crossovers,
// both builds of the transform's loops, the checks that catch a wrong transform, and stop (the
// IFMA form's builds have their own rows in ifma_paths_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "mpug/mpz_value.h"
#include "engine/mont52.h"
#include "engine/power_engine.h"

namespace {

using mpug::PowerMethod;

struct Method {
  const char* name;
  PowerMethod method;
  const mpug::TransformKernels* kernels;
};

const Method kMethods[] = {
    {"auto", PowerMethod::kAuto, nullptr},
    {"gmp", PowerMethod::kGmp, nullptr},
    {"transform best", PowerMethod::kTransform, &mpug::BestKernels()},
    {"transform portable", PowerMethod::kTransform, &mpug::PortableKernels()},
};

TEST(PowerEngine, EveryMethodEqualsPowmAcrossSizesAndCrossovers) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 1301);
  const size_t t = mpug::kTransformMinBits, f = mpug::kIfmaMaxBits;
  const size_t sizes[] = {65, 200, 1101, 3001, t - 1, t, t + 1, f - 1, f, f + 1, 33000, 70001};
  for (size_t bits : sizes) {
    const Mpz m = RandomOdd(rs, bits);
    for (unsigned long ebits : {0ul, 1ul, 5ul, 300ul}) {
      Mpz e, want, two(2ul);
      mpz_urandomb(e.v, rs, ebits);
      if (ebits) mpz_setbit(e.v, ebits - 1);
      mpz_powm(want.v, two.v, e.v, m.v);
      // Without a stop flag GMP's form is mpz_powm itself; with one, the stoppable squarings.
      const std::atomic<bool> running{false};
      for (const std::atomic<bool>* stop :
           {static_cast<const std::atomic<bool>*>(nullptr), &running})
        for (const Method& method : kMethods) {
          Mpz got;
          mpug::PowerRun run;
          run.method = method.method;
          run.kernels = method.kernels;
          ASSERT_TRUE(mpug::PowerOfTwoMod(got.v, e.v, m.v, stop, run));
          ASSERT_EQ(got.Str(), want.Str()) << bits << "-bit modulus, " << ebits << "-bit exponent, "
                                           << method.name << (stop ? ", stoppable" : "");
        }
    }
  }
  gmp_randclear(rs);
}

// Teams of 2, 3 and every start-up processor give mpz_powm's residues on every shape of length,
// through their own products (no product handed to GMP); the portable loops, which have no fused
// cycle, take the team's other way through the segments.
TEST(PowerEngine, ATeamSharingTheTransformsGivesTheSameResidue) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 31);
  std::multiset<size_t> shapes;  // the length's odd factor
  for (size_t bits : {mpug::kTeamMinBits, size_t(300000), size_t(360000), size_t(400000),
                      size_t(480000)}) {
    const Mpz m = RandomOdd(rs, bits);
    shapes.insert(mpug::TransformPlan::Parts(mpug::TransformModulus(m.v).Length()));
    Mpz e, want, two(2ul);
    mpz_urandomb(e.v, rs, 40);
    mpz_setbit(e.v, 39);
    mpz_powm(want.v, two.v, e.v, m.v);
    for (const mpug::TransformKernels* kernels : {&mpug::BestKernels(), &mpug::PortableKernels()})
      for (int threads : {2, 3, mpug::TeamSize(0)}) {
        if (kernels != &mpug::BestKernels() && threads != 3) continue;
        const std::string where = std::to_string(bits) + " bits, " + kernels->name + ", " +
                                  std::to_string(threads) + " threads";
        Mpz got;
        mpug::TransformStats stats;
        mpug::PowerRun run;
        run.method = PowerMethod::kTransform;
        run.kernels = kernels;
        run.threads = threads;
        run.stats = &stats;
        ASSERT_TRUE(mpug::PowerOfTwoMod(got.v, e.v, m.v, nullptr, run));
        EXPECT_EQ(mpz_cmp(got.v, want.v), 0) << where;
        EXPECT_EQ(stats.redos, 0u) << where;
        EXPECT_LT(stats.worst_round_error, 0.1) << where;
      }
  }
  EXPECT_EQ(shapes, (std::multiset<size_t>{1, 3, 5, 9, 15}));
  // A team whose every product fails its bound still ends with the right residue.
  const Mpz m = RandomOdd(rs, mpug::kTeamMinBits);
  Mpz e(1000ul), want, got, two(2ul);
  mpz_powm(want.v, two.v, e.v, m.v);
  mpug::TransformStats stats;
  mpug::PowerRun run;
  run.method = PowerMethod::kTransform;
  run.threads = 0;
  run.safe_round_error = -1;
  run.stats = &stats;
  ASSERT_TRUE(mpug::PowerOfTwoMod(got.v, e.v, m.v, nullptr, run));
  EXPECT_EQ(got.Str(), want.Str());
  EXPECT_EQ(stats.redos, stats.products);
  gmp_randclear(rs);
}

TEST(PowerEngine, MethodsByModulusSize) {
  EXPECT_EQ(mpug::PowerMethodForBits(64), PowerMethod::kGmp);
  EXPECT_EQ(mpug::PowerMethodForBits(mpug::kIfmaMinBits - 1), PowerMethod::kGmp);
  const PowerMethod ifma_or_gmp = mpug::CpuHasIfma() ? PowerMethod::kIfma : PowerMethod::kGmp;
  EXPECT_EQ(mpug::PowerMethodForBits(mpug::kIfmaMinBits), ifma_or_gmp);
  EXPECT_EQ(mpug::PowerMethodForBits(mpug::kTransformMinBits),
            mpug::CpuHasIfma() ? PowerMethod::kIfma : PowerMethod::kTransform);
  EXPECT_EQ(mpug::PowerMethodForBits(mpug::kIfmaMaxBits - 1),
            mpug::CpuHasIfma() ? PowerMethod::kIfma : PowerMethod::kTransform);
  EXPECT_EQ(mpug::PowerMethodForBits(mpug::kTransformMinBits - 1) == PowerMethod::kTransform,
            false);
  EXPECT_EQ(mpug::PowerMethodForBits(mpug::kIfmaMaxBits), PowerMethod::kTransform);
  EXPECT_EQ(mpug::PowerMethodForBits(400000), PowerMethod::kTransform);
  EXPECT_EQ(mpug::PowerMethodForBits(mpug::kTransformMaxBits), PowerMethod::kTransform);
  EXPECT_EQ(mpug::PowerMethodForBits(mpug::kTransformMaxBits + 1), PowerMethod::kGmp);
}

// Products of the transform form against GMP, for the Lucas step's general products too: both
// builds of the loops.
TEST(TransformModulus, ProductsEqualGmpAndFormRoundTrips) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 77);
  std::multiset<size_t> shapes;  // every shape of transform: the length's odd factor
  // 6,700 and 8,000 bits: lengths 320 and 384 at their widest digits (21 bits); 80,000 and
  // 166,000 bits: lengths 9 2^9 and 9 2^10 (19 bits), 185,000: 5 2^11; 70,000 and 140,000: 15 2^8
  // and 15 2^9 (a radix-3 pass first), 290,000: 15 2^10 (radix 5 first, its short transform
  // radix 3 first); 61,400: 3 2^10 at its widest digits (20 bits).
  for (size_t bits : {65, 1000, 6000, 6700, 8000, 9000, 23000, 50001, 61400, 70000, 80000, 140000,
                      166000, 185000, 290000}) {
    const Mpz m = RandomOdd(rs, bits);
    for (const mpug::TransformKernels* kernels : {&mpug::PortableKernels(), &mpug::BestKernels()}) {
      mpug::TransformModulus form(m.v, *kernels);
      ASSERT_TRUE(form.Usable()) << bits;
      if (kernels == &mpug::BestKernels()) shapes.insert(mpug::TransformPlan::Parts(form.Length()));
      const std::string where = std::to_string(bits) + " bits, " + kernels->name;
      Mpz a, b, got, want;
      mpz_urandomm(a.v, rs, m.v);
      mpz_urandomm(b.v, rs, m.v);
      mpug::TransformResidue x, y;
      form.Enter(x, a.v);
      form.Leave(got.v, x);
      EXPECT_EQ(got.Str(), a.Str()) << where;
      form.Enter(y, b.v);
      form.Multiply(x, x, y);  // a b
      form.Square(x, true);    // 2 a^2 b^2
      form.Square(x, false);   // 4 a^4 b^4
      form.Leave(got.v, x);
      mpz_mul(want.v, a.v, b.v);
      mpz_mul(want.v, want.v, want.v);
      mpz_mul_2exp(want.v, want.v, 1);
      mpz_mul(want.v, want.v, want.v);
      mpz_mod(want.v, want.v, m.v);
      EXPECT_EQ(got.Str(), want.Str()) << where;
      EXPECT_EQ(form.Stats().redos, 0u) << where;
      EXPECT_LT(form.Stats().worst_round_error, 0.1) << where;
    }
  }
  for (size_t parts : {1, 3, 5, 9, 15}) EXPECT_GE(shapes.count(parts), 2u) << parts;
  // Too small for the transform, or even: it declines and the engine uses GMP.
  EXPECT_FALSE(mpug::TransformModulus(Mpz("18446744073709551557").v).Usable());
  EXPECT_FALSE(mpug::TransformModulus(PowerOfTwoPlus(3000, 0).v).Usable());
  gmp_randclear(rs);
}

// The value of digits d_j 2^(bits j) plus top 2^(bits n), in decimal.
std::string DigitsValue(const std::vector<double>& d, double top, int bits) {
  Mpz v, t;
  mpz_set_d(v.v, top);
  for (size_t j = d.size(); j-- > 0;) {
    mpz_mul_2exp(v.v, v.v, mp_bitcnt_t(bits));
    mpz_set_d(t.v, d[j]);
    mpz_add(v.v, v.v, t.v);
  }
  return v.Str();
}

// The carry kernel of every build of the loops: the value is kept whatever happens, and "balanced"
// is said only of digits that are, and said of the products' usual sizes. Short and long arrays
// (the avx2 build takes its rounds another way up to 2,048 digits, and as four streams from
// 4,096 digits when they are a multiple of 16), with and without a tail below a whole vector.
TEST(TransformKernels, CarryKeepsTheValueAndBalancesTheDigits) {
  struct Case {
    const char* name;
    int bits;
    double (*digit)(size_t j, gmp_randstate_t rs);
    bool balanced;  // after the kernel's three rounds
  };
  const Case cases[] = {
      {"product-sized", 17,
       [](size_t, gmp_randstate_t rs) {
         return double(long(gmp_urandomm_ui(rs, 1ul << 45))) - 0x1p44;
       },
       true},
      {"every digit at the top edge", 14, [](size_t, gmp_randstate_t) { return 0x1p13; }, true},
      {"a carry that runs the whole length", 14,
       [](size_t j, gmp_randstate_t) { return j == 0 ? 0x1p13 : 0x1p13 - 1; }, false},
      {"digits far wider than three rounds take", 4,
       [](size_t j, gmp_randstate_t) { return (j % 2 ? -0x1p51 : 0x1p51) + double(j); }, false},
  };
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 11);
  for (const mpug::TransformKernels* k : {&mpug::PortableKernels(), &mpug::BestKernels()})
    for (size_t n : {13, 384, 1001, 4096, 4099}) {
      for (const Case& c : cases) {
        std::vector<double> d(n), scratch(d.size());
        for (size_t j = 0; j < d.size(); ++j) d[j] = c.digit(j, rs);
        const std::string want = DigitsValue(d, 0, c.bits);
        double top = 0;
        const bool balanced = k->core.carry(d.data(), scratch.data(), d.size(), c.bits, &top);
        EXPECT_EQ(balanced, c.balanced) << k->name << ", " << n << ", " << c.name;
        EXPECT_EQ(DigitsValue(d, top, c.bits), want) << k->name << ", " << n << ", " << c.name;
        const double half = 0x1p-1 * double(1ul << c.bits);
        if (balanced) {
          for (double x : d) ASSERT_TRUE(x >= -half && x < half) << k->name << ", " << c.name;
        }
      }
    }
  gmp_randclear(rs);
}

// The two-round carry of every build: d = a - s with its value kept, and digits of product-sized
// inputs near balanced, no wider than it says (the avx2 build takes other ways by length).
TEST(TransformKernels, LooseCarryKeepsTheDifferenceNearBalanced) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 13);
  for (const mpug::TransformKernels* k : {&mpug::PortableKernels(), &mpug::BestKernels()})
    for (size_t n : {13, 320, 1001, 4096})
      for (bool difference : {false, true}) {
        const std::string where = std::string(k->name) + ", " + std::to_string(n) +
                                  (difference ? ", a - s" : ", a");
        const int bits = 21;
        std::vector<double> a(n), s(n), scratch(n), want(n);
        for (size_t j = 0; j < n; ++j) {
          a[j] = double(long(gmp_urandomm_ui(rs, 1ul << 46))) - 0x1p45;
          s[j] = double(long(gmp_urandomm_ui(rs, 1ul << 46))) - 0x1p45;
          want[j] = difference ? a[j] - s[j] : a[j];
        }
        std::vector<double> d = a;  // in place when it is a alone
        double top = 0;
        const double widest =
            k->core.loose_carry(d.data(), difference ? a.data() : d.data(),
                           difference ? s.data() : nullptr, scratch.data(), n, bits, &top);
        EXPECT_EQ(DigitsValue(d, top, bits), DigitsValue(want, 0, bits)) << where;
        double most = 0;
        for (double x : d) most = std::max(most, std::fabs(x + 0.5));
        EXPECT_LE(most, widest) << where;
        EXPECT_LE(widest, 0x1p20 + 0x1p5) << where;
      }
  gmp_randclear(rs);
}

// The residue kernel of every build against GMP, and its refusal of digits too large for it.
TEST(TransformKernels, ResidueModuloTheMersennePrimeEqualsGmp) {
  const unsigned long p = (1ul << 61) - 1;
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 12);
  struct Case {
    size_t n;
    int bits;
    double widest;  // digits in (-widest, widest)
  } const cases[] = {{16, 20, 0x1p19}, {61, 13, 0x1p12}, {300, 17, 0x1p30}, {2000, 24, 0x1p30}};
  for (const mpug::TransformKernels* k : {&mpug::PortableKernels(), &mpug::BestKernels()})
    for (const Case& c : cases) {
      uint64_t shifts[61];
      for (size_t r = 0; r < 61; ++r) shifts[r] = (uint64_t(c.bits) * r) % 61;
      std::vector<double> d(c.n);
      Mpz value, t;
      for (size_t j = c.n; j-- > 0;) {
        d[j] = double(long(gmp_urandomm_ui(rs, 2 * (unsigned long)c.widest))) - c.widest;
        mpz_mul_2exp(value.v, value.v, mp_bitcnt_t(c.bits));
        mpz_set_d(t.v, d[j]);
        mpz_add(value.v, value.v, t.v);
      }
      EXPECT_EQ(k->core.residue(d.data(), c.n, shifts), mpz_fdiv_ui(value.v, p))
          << k->name << ", " << c.n;
      for (double huge : {0x1p51, -0x1p52, 0x1p70}) {
        std::vector<double> e = d;
        e[c.n / 2] = huge;
        EXPECT_EQ(k->core.residue(e.data(), c.n, shifts), ~uint64_t(0)) << k->name << ", " << huge;
      }
    }
  gmp_randclear(rs);
}

TEST(TransformModulus, RoundingFailuresAreRedoneWithGmp) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 5);
  const Mpz m = RandomOdd(rs, 30000);
  Mpz e, want, got, two(2ul);
  mpz_urandomb(e.v, rs, 200);
  mpz_setbit(e.v, 199);
  mpz_powm(want.v, two.v, e.v, m.v);
  // Digits far too wide for the length: the transform's outputs come back wrong (at 115,000 bits
  // too, length 5 1,024, whose radix-5 passes make the weights of their fifths, at 100,000,
  // length 9 512, and at 90,000, length 15 256).
  const Mpz wide = RandomOdd(rs, 115000), ninths = RandomOdd(rs, 100000);
  const Mpz fifteenths = RandomOdd(rs, 90000);
  for (const Mpz* modulus : {&m, &wide, &ninths, &fifteenths}) {
    Mpz wanted;
    mpz_powm(wanted.v, two.v, e.v, modulus->v);
    mpug::TransformModulus form(modulus->v, mpug::BestKernels(), 24);
    ASSERT_TRUE(form.Usable());
    if (modulus != &m) {
      ASSERT_EQ(form.Length(), modulus == &wide ? 5120u : modulus == &ninths ? 4608u : 3840u);
    }
    mpug::TransformResidue y;
    form.Enter(y, two.v);
    for (mp_bitcnt_t bit = 199; bit-- > 0;) form.Square(y, mpz_tstbit(e.v, bit) != 0);
    form.Leave(got.v, y);
    EXPECT_EQ(got.Str(), wanted.Str());
    EXPECT_GT(form.Stats().worst_round_error, mpug::ProductCheck::kSafeRoundError);
    EXPECT_GT(form.Stats().redos, 0u);
  }
  // A bound below every distance: each product is redone, and the result is still right.
  mpug::TransformStats stats;
  mpug::PowerRun run;
  run.method = PowerMethod::kTransform;
  run.safe_round_error = -1;
  run.stats = &stats;
  ASSERT_TRUE(mpug::PowerOfTwoMod(got.v, e.v, m.v, nullptr, run));
  EXPECT_EQ(got.Str(), want.Str());
  EXPECT_EQ(stats.redos, stats.products);
  EXPECT_GT(stats.products, 190u);
  gmp_randclear(rs);
}

// A kernel set that makes each product's x y off by one before its reduction, which then reduces
// the wrong value exactly: y's fold into y mod R, the one loose carry with a subtrahend, first
// adds 1 to the lowest digit of y's low half (of each run of it, for a team), which the cyclic
// product then reads as well. The rest is Base's set.
template <const mpug::TransformKernels& (*Base)()>
const mpug::TransformKernels& FaultyKernels() {
  static const mpug::TransformKernels faulty = [] {
    mpug::TransformKernels k = Base();
    k.core.loose_carry = [](double* d, const double* a, const double* s, double* h, size_t n, int b,
                       double* top) {
      if (s) const_cast<double*>(a)[0] += 1;  // y's low half, a buffer of the form's own
      return Base().core.loose_carry(d, a, s, h, n, b, top);
    };
    return k;
  }();
  return faulty;
}

// A product made wrong before its reduction (which then reduces the wrong value exactly) is
// seen by the residue check alone, and redone: every shape of length, both builds of the loops,
// and teams sharing the transforms.
TEST(TransformModulus, ResidueCheckFailuresAreRedoneWithGmp) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 6);
  std::set<size_t> shapes;  // the length's odd factor: 1, 3, 5, 9 or 15
  // form's kernels are a FaultyKernels set when fault.
  auto run = [&](mpug::TransformModulus& form, const Mpz& m, const std::string& where,
                 bool fault = true) {
    Mpz e, want, got, two(2ul);
    mpz_urandomb(e.v, rs, 30);
    mpz_setbit(e.v, 29);
    mpz_powm(want.v, two.v, e.v, m.v);
    mpug::TransformResidue y;
    form.Enter(y, two.v);
    for (mp_bitcnt_t bit = 29; bit-- > 0;) form.Square(y, mpz_tstbit(e.v, bit) != 0);
    form.Leave(got.v, y);
    EXPECT_EQ(mpz_cmp(got.v, want.v), 0) << where;
    EXPECT_EQ(form.Stats().redos, fault ? form.Stats().products : 0) << where;
    EXPECT_EQ(form.Stats().products, 29u) << where;
    EXPECT_LT(form.Stats().worst_round_error, 0.1) << where;
  };
  // 90,000 bits: length 5 1,024, whose radix-5 passes make the weights of their fifths; 80,000
  // bits: length 9 512; 70,000: 15 256; 56,000: 3 1,024.
  for (size_t bits : {9000, 23000, 50001, 56000, 70000, 80000, 90000})
    for (const mpug::TransformKernels* kernels :
         {&FaultyKernels<mpug::PortableKernels>(), &FaultyKernels<mpug::BestKernels>()}) {
      const Mpz m = RandomOdd(rs, bits);
      mpug::TransformModulus form(m.v, *kernels);
      shapes.insert(mpug::TransformPlan::Parts(form.Length()));
      run(form, m, std::to_string(bits) + " bits, " + kernels->name);
    }
  EXPECT_EQ(shapes.size(), 5u);
  const Mpz m = RandomOdd(rs, mpug::kTeamMinBits);
  // Without the fault the team's own products pass their checks; a team of as many members as
  // the length has parts (one segment each) has more members than the cyclic product's pairs
  // step has items, and the others take residues.
  const int parts = int(mpug::TransformPlan::Parts(mpug::TransformModulus(m.v).Length()));
  for (int members : {3, parts > 3 ? parts : 8}) {
    mpug::TransformTeam team(members);
    for (bool fault : {true, false}) {
      mpug::TransformModulus form(
          m.v, fault ? FaultyKernels<mpug::BestKernels>() : mpug::BestKernels());
      form.SetTeam(&team);
      run(form, m, "a team of " + std::to_string(members), fault);
    }
  }
  gmp_randclear(rs);
}

TEST(PowerEngine, StopLeavesTheResultUntouched) {
  const std::atomic<bool> stop{true};
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 9);
  for (PowerMethod method : {PowerMethod::kGmp, PowerMethod::kTransform}) {
    const Mpz m = RandomOdd(rs, 20000);
    Mpz e, got(7ul);
    mpz_sub_ui(e.v, m.v, 1);
    mpug::PowerRun run;
    run.method = method;
    EXPECT_FALSE(mpug::PowerOfTwoMod(got.v, e.v, m.v, &stop, run));
    EXPECT_EQ(got.Str(), "7");
  }
  gmp_randclear(rs);
}

}  // namespace
