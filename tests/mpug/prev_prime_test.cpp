// Previous prime: fixed cases, edges of the exact small path, and seeded random inputs of 1 to 300
// digits (and a few larger) against a slow reference, with one thread and with many.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "mpug.h"
#include "mpug/mpz_value.h"

namespace {

Mpz Ours(const Mpz& x) {
  Mpz y(x);
  _GMP_prev_prime(y.v);
  return y;
}

// The slow way: step down by one until GMP's own test says prime.
Mpz Reference(const Mpz& x) {
  Mpz y(x);
  mpz_sub_ui(y.v, y.v, 1);
  while (mpz_cmp_ui(y.v, 2) >= 0 && mpz_probab_prime_p(y.v, 25) == 0) mpz_sub_ui(y.v, y.v, 1);
  if (mpz_cmp_ui(y.v, 2) < 0) mpz_set_ui(y.v, 0);
  return y;
}

class PrevPrime : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { _GMP_init(); }
  void TearDown() override {
    mpug_set_threads(0);
    mpug_request_stop(0);
  }
};

TEST_F(PrevPrime, FixedCases) {
  _GMP_init();  // a second call does no harm
  const struct {
    const char* x;
    const char* want;
  } cases[] = {
      {"100", "97"}, {"98", "97"}, {"97", "89"}, {"0", "0"}, {"1", "0"}, {"2", "0"},
      {"3", "2"},    {"4", "3"},   {"5", "3"},   {"-7", "0"},
      {"18446744073709551616", "18446744073709551557"},  // 2^64 -> 2^64 - 59
      {"18446744073709551630", "18446744073709551629"},  // 2^64 + 14 -> 2^64 + 13
      {"18446744073709551629", "18446744073709551557"},  // the first prime above 2^64 -> below
  };
  for (const auto& c : cases) {
    Mpz x(c.x);
    EXPECT_EQ(Ours(x).Str(), c.want) << "x = " << c.x;
  }
}

TEST_F(PrevPrime, MatchesSlowReferenceWithOneAndManyThreads) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 4242);
  std::vector<Mpz> inputs;
  for (int digits = 1; digits <= 300; digits += digits < 40 ? 1 : 7) {
    Mpz lo, span, x;
    mpz_ui_pow_ui(lo.v, 10, unsigned(digits - 1));
    mpz_mul_ui(span.v, lo.v, 9);
    mpz_urandomm(x.v, rs, span.v);
    mpz_add(x.v, x.v, lo.v);
    inputs.push_back(x);
  }
  gmp_randclear(rs);
  // Just above the exact path's limit, and just above a prime.
  inputs.push_back(PowerOfTwoPlus(64, 1));
  inputs.push_back(PowerOfTwoPlus(127, 0));  // 2^127 - 1 is prime; the answer lies below it
  for (const Mpz& x : inputs) {
    const Mpz want = Reference(x);
    for (int threads : {1, 8}) {
      mpug_set_threads(threads);
      EXPECT_EQ(Ours(x).Str(), want.Str()) << "x = " << x.Str() << ", threads " << threads;
    }
  }
}

TEST_F(PrevPrime, LargeInputsAgreeAcrossThreadCountsAndArePrime) {
  // Sizes where the fast arithmetic and the parallel search are used; the slow reference would
  // take too long here, so check the answer is prime, below x, and the same for every count.
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 777);
  for (unsigned bits : {1100u, 1500u, 2300u}) {
    Mpz x;
    mpz_urandomb(x.v, rs, bits);
    mpz_setbit(x.v, bits - 1);
    mpug_set_threads(1);
    const Mpz one = Ours(x);
    EXPECT_LT(mpz_cmp(one.v, x.v), 0);
    EXPECT_GT(mpz_probab_prime_p(one.v, 5), 0) << bits;
    for (int threads : {3, 16}) {
      mpug_set_threads(threads);
      EXPECT_EQ(Ours(x).Str(), one.Str()) << bits << " bits, threads " << threads;
    }
    // Nothing between the answer and x is prime, as far as GMP can tell cheaply.
    Mpz y(one);
    for (mpz_add_ui(y.v, y.v, 1); mpz_cmp(y.v, x.v) < 0; mpz_add_ui(y.v, y.v, 1))
      ASSERT_EQ(mpz_probab_prime_p(y.v, 1), 0) << y.Str();
  }
  gmp_randclear(rs);
}

TEST_F(PrevPrime, StopRequestEndsTheSearchAndLeavesXAsItWas) {
  // Raised before the call: serial and parallel searches give x back at once, every time.
  mpug_request_stop(1);
  for (const Mpz& x : {PowerOfTwoPlus(200, 5), PowerOfTwoPlus(1500, 7)}) {
    for (int threads : {1, 8}) {
      mpug_set_threads(threads);
      EXPECT_EQ(Ours(x).Str(), x.Str()) << threads;
    }
  }
  // Cleared, the search works again.
  mpug_request_stop(0);
  mpug_set_threads(0);
  EXPECT_EQ(Ours(Mpz("100")).Str(), "97");
  const Mpz x = PowerOfTwoPlus(1500, 7);
  const Mpz below = Ours(x);
  EXPECT_LT(mpz_cmp(below.v, x.v), 0);

  // Raised from another thread during searches that would take minutes: in the sieve, and inside
  // a candidate's test (one base-2 test of 12,000 digits takes seconds on one thread). The call
  // ends within a second of the request, whenever it comes, with x unchanged.
  const struct {
    unsigned long digits;
    int threads;  // 0 = every processor
    int afterMs;
  } cases[] = {{20000, 0, 300}, {12000, 1, 300}, {12000, 1, 3000}, {12000, 0, 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.digits) + " digits, threads " + std::to_string(c.threads) + ", after " +
                 std::to_string(c.afterMs) + " ms");
    mpug_request_stop(0);
    mpug_set_threads(c.threads);
    Mpz big;
    mpz_ui_pow_ui(big.v, 10, c.digits);
    mpz_sub_ui(big.v, big.v, 12345);
    auto search = std::async(std::launch::async, [&] { return Ours(big); });
    std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
    ASSERT_EQ(search.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    mpug_request_stop(1);
    const bool ended = search.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    EXPECT_TRUE(ended);
    EXPECT_EQ(search.get().Str(), big.Str());
  }
}

}  // namespace
