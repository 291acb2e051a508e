// Decimal conversions of BigInt: zero, signs, leading zeros, text that is not a number, long numbers.
#include <gtest/gtest.h>

#include <random>

#include "engine/bigint.h"

namespace {

TEST(BigIntDigits, ConvertsTextToValueAndBack) {
  struct Case {
    std::string text;
    std::string digits;
  };
  const Case cases[] = {
      {"000123", "123"}, {"0", "0"}, {"0000", "0"}, {"-42", "-42"},
      {"18446744073709551616", "18446744073709551616"},  // 2^64, just past one limb
      {"", "0"}, {"12a4", "0"}, {"--5", "0"}, {std::string("12\0" "34", 5), "0"},
  };
  for (const Case& c : cases) {
    BigInt x;
    mpz_set_ui(x.get(), 777);  // a text that is not a number must not leave an old value behind
    BigIntFromDigits(x, c.text);
    EXPECT_EQ(BigIntToDigits(x), c.digits) << "text \"" << c.text << "\"";
  }
}

TEST(BigIntDigits, ZeroAndNegativeValues) {
  BigInt x;
  EXPECT_EQ(BigIntToDigits(x), "0");
  mpz_set_si(x.get(), -1234567);
  EXPECT_EQ(BigIntToDigits(x), "-1234567");
  mpz_ui_pow_ui(x.get(), 10, 30);
  mpz_neg(x.get(), x.get());
  EXPECT_EQ(BigIntToDigits(x), "-1" + std::string(30, '0'));
}

TEST(BigIntDigits, LongNumberSurvivesTheRoundTrip) {
  std::mt19937 rng(5);
  std::string digits(300000, '0');
  for (char& d : digits) d = static_cast<char>('0' + rng() % 10);
  digits[0] = '7';
  BigInt x;
  BigIntFromDigits(x, "000" + digits);
  EXPECT_EQ(mpz_fdiv_ui(x.get(), 1000000007), [&] {
    unsigned long long r = 0;  // the value mod a prime, digit by digit
    for (char d : digits) r = (r * 10 + (d - '0')) % 1000000007;
    return static_cast<unsigned long>(r);
  }());
  EXPECT_EQ(BigIntToDigits(x), digits);
}

TEST(BigIntDigits, NewBigIntStartsAtZero) {
  BigInt* x = NewBigInt();
  EXPECT_EQ(mpz_sgn(x->get()), 0);
  FreeBigInt(x);
}

}  // namespace
