// BigInt allocation and the decimal conversions, done by GMP's own routines.
#include "engine/bigint.h"

#include <cstring>

BigInt* NewBigInt() { return new BigInt; }

void FreeBigInt(BigInt* x) { delete x; }

void BigIntFromDigits(BigInt& x, std::string_view digits) {
  // GMP reads a terminated text; an embedded terminator would silently cut the number short.
  if (digits.find('\0') != std::string_view::npos) {
    mpz_set_ui(x.get(), 0);
    return;
  }
  const std::string text(digits);
  if (mpz_set_str(x.get(), text.c_str(), 10) != 0) mpz_set_ui(x.get(), 0);
}

DigitString BigIntToDigits(const BigInt& x) {
  char* text = mpz_get_str(nullptr, 10, x.get());
  const size_t length = std::strlen(text);
  DigitString digits(text, length);
  // The text came from GMP's allocator, so it goes back through GMP's release function.
  void (*release)(void*, size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(text, length + 1);
  return digits;
}
