// BigInt, one GMP integer owned by the code that made it, and DigitString, a number as decimal text.
#pragma once

#include "engine/gmp_include.h"

#include <string>
#include <string_view>

#include "engine/digit_string.h"


class BigInt {
 public:
  BigInt() { mpz_init(value_); }
  ~BigInt() { mpz_clear(value_); }
  BigInt(const BigInt&) = delete;
  BigInt& operator=(const BigInt&) = delete;

  mpz_ptr get() { return value_; }
  mpz_srcptr get() const { return value_; }

 private:
  mpz_t value_;
};

// GMP allocates through functions that throw std::bad_alloc when memory runs out (installed before
// main() by bigint.cpp, which every program that uses BigInt links).
// The names the rest of the program calls them by; a BigInt is freed by the code that made it.
BigInt* NewBigInt();
void FreeBigInt(BigInt* x);

// Sets x to the value of a decimal text (leading zeros and white space are skipped, one leading
// "-" is accepted). Text that is not a number leaves x at 0.
void BigIntFromDigits(BigInt& x, std::string_view digits);
// The decimal text of x: "0" for zero, a leading "-" when negative, no leading zeros.
DigitString BigIntToDigits(const BigInt& x);
