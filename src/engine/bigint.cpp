// BigInt allocation and the decimal conversions, done by GMP's own routines.
#include "engine/bigint.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// GMP's own allocator ends the process when memory runs out. These end only the computation: they
// throw std::bad_alloc, which the runners carry from the worker to the command, and the command
// ends with its message while the program goes on. A failed reallocation leaves the old block, so
// the integer that asked for it stays whole.
void* Allocate(size_t size) {
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* Reallocate(void* old, size_t, size_t size) {
  if (void* p = std::realloc(old, size)) return p;
  throw std::bad_alloc();
}

void Release(void* p, size_t) { std::free(p); }

// Installed before main(): every integer of the process, the primality library's too, uses them.
// Blocks GMP may have taken earlier came from malloc as well, so either release fits them.
[[maybe_unused]] const bool allocationInstalled = [] {
  mp_set_memory_functions(Allocate, Reallocate, Release);
  return true;
}();

}  // namespace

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
