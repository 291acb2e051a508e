// The power screen gives exactly the outcome of the 1000 exact-root checks.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "generate/perfect_power.h"

namespace {

// The first 1000 primes from 5 (5, 7, ..., 7933), entry 0 unused.
std::array<int64_t, 1001> Exponents() {
  std::array<int64_t, 1001> t{};
  int j = 1;
  for (int64_t n = 5; j <= 1000; n += 2) {
    bool prime = true;
    for (int64_t d = 3; d * d <= n; d += 2)
      if (n % d == 0) prime = false;
    if (prime) t[static_cast<size_t>(j++)] = n;
  }
  return t;
}

const gen::PowerScreen& Screen() {
  static const gen::PowerScreen screen(Exponents());
  return screen;
}

// The reference: an exact root for every exponent in turn.
int NaiveFirstPowerIndex(mpz_srcptr x) {
  BigInt root;
  for (int j = 1; j <= 1000; ++j)
    if (mpz_root(root.get(), x, static_cast<unsigned long>(Screen().Exponent(j)))) return j;
  return 0;
}

struct Number {
  std::string name;
  BigInt value;
};

TEST(PerfectPower, TableAndScreen) {
  EXPECT_EQ(Screen().Exponent(1), 5);
  EXPECT_EQ(Screen().Exponent(2), 7);
  EXPECT_EQ(Screen().Exponent(1000), 7933);
  EXPECT_GT(Screen().ModulusCount(), 2000u);
}

TEST(PerfectPower, AgreesWithExactRoots) {
  gmp_randstate_t rand;
  gmp_randinit_mt(rand);
  gmp_randseed_ui(rand, 1959);

  std::vector<std::unique_ptr<Number>> numbers;
  auto add = [&](std::string name) -> mpz_ptr {
    numbers.push_back(std::make_unique<Number>());
    numbers.back()->name = std::move(name);
    return numbers.back()->value.get();
  };
  BigInt y, z;
  // Perfect powers of several sizes and exponents (first, middle and last exponent of the table),
  // including composite exponents whose smallest prime factor decides the index.
  const unsigned long exponents[] = {5, 7, 11, 35, 77, 101, 1009, 7919, 7933, 25, 7933 * 5};
  for (unsigned long p : exponents)
    for (unsigned long bits : {2ul, 17ul, 200ul, 3000ul}) {
      if (p * bits > 120000) continue;
      mpz_urandomb(y.get(), rand, bits);
      mpz_setbit(y.get(), bits);
      mpz_pow_ui(add("y^" + std::to_string(p) + " of " + std::to_string(bits) + " bits"), y.get(), p);
    }
  // Powers whose base shares factors with the screening primes (x = 0 mod q for some q).
  mpz_set_ui(y.get(), 11ul * 31 * 41 * 61 * 71);
  mpz_pow_ui(add("y^13 with small factors"), y.get(), 13);
  mpz_set_ui(y.get(), 2);
  mpz_pow_ui(add("2^5"), y.get(), 5);
  mpz_pow_ui(add("2^7933"), y.get(), 7933);
  mpz_set_si(y.get(), -3);
  mpz_pow_ui(add("(-3)^101"), y.get(), 101);
  mpz_set_ui(add("0"), 0);
  mpz_set_ui(add("1"), 1);
  // Near misses and non-powers of several sizes.
  for (unsigned long bits : {20ul, 300ul, 5000ul, 40000ul}) {
    mpz_urandomb(y.get(), rand, bits / 5);
    mpz_setbit(y.get(), bits / 5);
    mpz_pow_ui(z.get(), y.get(), 5);
    mpz_add_ui(add("y^5 + 1, " + std::to_string(bits)), z.get(), 1);
    mpz_sub_ui(add("y^5 - 1, " + std::to_string(bits)), z.get(), 1);
    mpz_mul_2exp(add("2 y^5, " + std::to_string(bits)), z.get(), 1);
    mpz_urandomb(add("random " + std::to_string(bits)), rand, bits);
  }
  mpz_set_ui(y.get(), 12345);
  mpz_pow_ui(z.get(), y.get(), 7);
  mpz_set_ui(y.get(), 6789);
  mpz_pow_ui(y.get(), y.get(), 11);
  mpz_mul(add("y^7 z^11"), z.get(), y.get());
  mpz_set_ui(add("2"), 2);

  for (const auto& n : numbers) {
    const int want = NaiveFirstPowerIndex(n->value.get());
    EXPECT_EQ(gen::FirstPowerIndex(n->value.get(), Screen()), want) << n->name;
  }
  // The cases above do exercise both outcomes.
  EXPECT_EQ(gen::FirstPowerIndex(numbers[0]->value.get(), Screen()), 1);
  gmp_randclear(rand);
}

TEST(PerfectPower, ScreenRulesOutNonPowers) {
  // A random large number is ruled out for every exponent without any root.
  gmp_randstate_t rand;
  gmp_randinit_mt(rand);
  gmp_randseed_ui(rand, 7);
  BigInt x;
  for (int i = 0; i < 20; ++i) {
    mpz_urandomb(x.get(), rand, 30000);
    const auto residues = Screen().Residues(x.get());
    int open = 0;
    for (int j = 1; j <= 1000; ++j) open += Screen().MayBePower(j, residues);
    EXPECT_EQ(open, 0);
  }
  gmp_randclear(rand);
}

}  // namespace
