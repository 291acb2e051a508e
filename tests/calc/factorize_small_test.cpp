// The complete factorisation against a naive reference and on the numbers trial division alone cannot finish.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "calc/fact_cases.h"
#include "calc/factorize_small.h"
#include "calc/montgomery.h"
#include "engine/bigint.h"

namespace {

using calc::FactorizeSmall;
using calc::FactorLine;

const std::atomic<bool> kNoStop{false};

std::string Factor(const std::string& digits) {
  BigInt x;
  BigIntFromDigits(x, digits);
  const calc::Factorization f = FactorizeSmall(x, kNoStop);
  EXPECT_EQ(f.unfactored, "") << digits;
  return FactorLine(f);
}

void AddWord(std::string& line, const std::string& word) {
  if (!line.empty()) line += ' ';
  line += word;
}

// Trial division by every integer from 2 up: the reference for small values.
std::string NaiveFactors(uint64_t n) {
  std::string line;
  for (uint64_t a = 2; n > 1 && a <= n / a; ++a)
    for (; n % a == 0; n /= a) AddWord(line, std::to_string(a));
  if (n > 1) AddWord(line, std::to_string(n));
  return line;
}

std::string NextPrime(const std::string& from) {
  BigInt p;
  BigIntFromDigits(p, from);
  mpz_nextprime(p.get(), p.get());
  return BigIntToDigits(p);
}

std::string Product(const std::vector<std::string>& factors) {
  BigInt x, f;
  mpz_set_ui(x.get(), 1);
  for (const std::string& d : factors) {
    BigIntFromDigits(f, d);
    mpz_mul(x.get(), x.get(), f.get());
  }
  return BigIntToDigits(x);
}

std::string Join(const std::vector<std::string>& factors) {
  std::string line;
  for (const std::string& d : factors) AddWord(line, d);
  return line;
}

// Products, sums and differences in Montgomery form against GMP's (the forms are compared, each
// below n), n - 1 squared among them.
template <class A>
void ExpectArithmeticMatchesGmp(const std::string& modulus, const A& m) {
  BigInt n, a, b, want, got;
  BigIntFromDigits(n, modulus);
  gmp_randstate_t rng;
  gmp_randinit_default(rng);
  for (int i = 0; i < 300; ++i) {
    mpz_urandomm(a.get(), rng, n.get());
    mpz_urandomm(b.get(), rng, n.get());
    if (i == 0) {
      mpz_sub_ui(a.get(), n.get(), 1);
      mpz_sub_ui(b.get(), n.get(), 1);
    }
    const auto x = m.FromMpz(a.get()), y = m.FromMpz(b.get());
    mpz_mul(want.get(), a.get(), b.get());
    mpz_mod(want.get(), want.get(), n.get());
    BigInt expected;
    m.ToMpz(expected.get(), m.FromMpz(want.get()));
    m.ToMpz(got.get(), m.Mul(x, y));
    ASSERT_EQ(mpz_cmp(got.get(), expected.get()), 0) << modulus << " product " << i;
    mpz_add(want.get(), a.get(), b.get());
    mpz_mod(want.get(), want.get(), n.get());
    m.ToMpz(expected.get(), m.FromMpz(want.get()));
    m.ToMpz(got.get(), m.Add(x, y));
    ASSERT_EQ(mpz_cmp(got.get(), expected.get()), 0) << modulus << " sum " << i;
    mpz_sub(want.get(), a.get(), b.get());
    mpz_mod(want.get(), want.get(), n.get());
    m.ToMpz(expected.get(), m.FromMpz(want.get()));
    m.ToMpz(got.get(), m.Sub(x, y));
    ASSERT_EQ(mpz_cmp(got.get(), expected.get()), 0) << modulus << " difference " << i;
  }
  gmp_randclear(rng);
}

TEST(Montgomery, ArithmeticMatchesGmp) {
  // 2^127 - 1 and 2^190 - 1, the largest moduli each takes, and small odd ones.
  for (const std::string modulus : {"170141183460469231731687303715884105727", "4294967311",
                                     "18446744073709551557"}) {
    BigInt n;
    BigIntFromDigits(n, modulus);
    ExpectArithmeticMatchesGmp(modulus, calc::Montgomery(calc::ToU128(n.get())));
  }
  for (const std::string modulus : {"1569275433846670190958947355801916604025588861116008628223",
                                     "170141183460469231731687303715884105729", "4294967311"}) {
    BigInt n;
    BigIntFromDigits(n, modulus);
    ExpectArithmeticMatchesGmp(modulus, calc::Montgomery192(n.get()));
  }
}

TEST(FactorizeSmall, ListsEveryPrimeFactorAscendingWithMultiplicity) {
  const fact_cases::Case more[] = {
      {"2", "2"},
      {"65536", "2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2"},
      // The largest prime below 2^64, squared: above 2^127, a perfect power found without rho.
      {"340282366920938461286658806734041124249", "18446744073709551557 18446744073709551557"},
      // 37 digits, two primes of 18 and 19 digits: below 2^127, the elliptic-curve search's range.
      {"7850637290463528559874318222104135543", "896031015877463611 8761568686074522613"},
      // 40 digits, two 20-digit primes: above 2^127, the three-word arithmetic.
      {"1010849101539582834910061211097993586177", "22007621696699967331 45931773795037525067"},
      // 10^30 - 1 = 3^3 * 7 * 11 * 13 * 31 * 37 * 41 * 211 * 241 * 271 * 2161 * 9091 * 2906161.
      {"999999999999999999999999999999", "3 3 3 7 11 13 31 37 41 211 241 271 2161 9091 2906161"},
  };
  using Table = std::span<const fact_cases::Case>;
  for (const Table table : {Table(fact_cases::kCommon), Table(more)}) {
    for (const fact_cases::Case& c : table) {
      SCOPED_TRACE(c.number);
      EXPECT_EQ(Factor(c.number), c.factors);
    }
  }
}

TEST(FactorizeSmall, MatchesNaiveTrialDivision) {
  for (uint64_t n = 0; n <= 5000; ++n) ASSERT_EQ(Factor(std::to_string(n)), NaiveFactors(n)) << n;
  // Products of primes above the trial divisors, so the rho search does the splitting.
  std::mt19937_64 rng(1959);
  for (int i = 0; i < 40; ++i) {
    const uint64_t p = std::stoull(NextPrime(std::to_string(70000 + rng() % 900000)));
    const uint64_t q = std::stoull(NextPrime(std::to_string(70000 + rng() % 900000)));
    const uint64_t r = 1 + rng() % 200;
    const uint64_t n = p * q * r;
    ASSERT_EQ(Factor(std::to_string(n)), NaiveFactors(n)) << n;
  }
}

TEST(FactorizeSmall, SplitsProductsOfLargePrimes) {
  const std::string p15a = NextPrime("900000000000000"), p15b = NextPrime("800000000000000");
  const std::string p10 = NextPrime("3000000000"), p20 = NextPrime("12345678901234567890");
  const std::vector<std::vector<std::string>> cases = {
      {p15b, p15a},                 // a 30-digit semiprime of two 15-digit primes
      {p15b, p15b},                 // a 15-digit prime squared
      {p10, p10, p10, p15b},        // a cube times a prime
      {"2", "3", p10, p20},         // small factors, then two large ones
      {p10, p15a, p20},             // 45 digits, above 2^127 until the first split
  };
  for (const std::vector<std::string>& factors : cases) {
    const std::string number = Product(factors);
    SCOPED_TRACE(number);
    EXPECT_EQ(Factor(number), Join(factors));
  }
}

TEST(FactorizeSmall, RaisedStopLeavesTheCompositePartUnfactored) {
  const std::string p = NextPrime("900000000000000"), q = NextPrime("800000000000000");
  BigInt x;
  BigIntFromDigits(x, Product({"2", "2", p, q}));
  const std::atomic<bool> stop{true};
  const calc::Factorization f = FactorizeSmall(x, stop);
  EXPECT_EQ(FactorLine(f), "2 2");
  EXPECT_EQ(f.unfactored, Product({p, q}));
}

}  // namespace
