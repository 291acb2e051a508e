// Word-size Miller-Rabin: the first twelve prime bases decide every n below 2^64.
#include "prime64.h"

namespace mpug {

namespace {

using u128 = unsigned __int128;

// The product is formed in 128 bits, so no pair of words overflows it, and the remainder is below
// n and fits a word again. n must not be 0.
uint64_t MulMod(uint64_t a, uint64_t b, uint64_t n) { return uint64_t(u128(a) * b % n); }

uint64_t PowMod(uint64_t b, uint64_t e, uint64_t n) {
  uint64_t r = 1;
  b %= n;
  while (e) {
    if (e & 1) r = MulMod(r, b, n);
    b = MulMod(b, b, n);
    e >>= 1;
  }
  return r;
}

constexpr uint64_t kBases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};

}  // namespace

bool IsPrime64(uint64_t n) {
  if (n < 2) return false;
  for (uint64_t p : kBases) {
    if (n == p) return true;
    if (n % p == 0) return false;
  }
  // No prime up to 37 divides n here, so a composite n would be at least 41 * 41 = 1681.
  if (n < 41 * 41) return true;
  uint64_t d = n - 1;
  int s = 0;
  while ((d & 1) == 0) {
    d >>= 1;
    ++s;
  }
  for (uint64_t a : kBases) {
    uint64_t x = PowMod(a, d, n);
    if (x == 1 || x == n - 1) continue;
    bool witness = true;
    // x starts at a^d, so at most s - 1 squarings remain: n = 1697 gives d = 53, s = 5 and four of
    // them.
    for (int r = 1; r < s && witness; ++r) {
      x = MulMod(x, x, n);
      if (x == n - 1) witness = false;
    }
    if (witness) return false;
  }
  return true;
}

uint64_t PrimeAtOrBelow64(uint64_t n) {
  if (n < 2) return 0;
  if (n == 2) return 2;
  if ((n & 1) == 0) --n;
  for (; n >= 3; n -= 2)
    if (IsPrime64(n)) return n;
  return 2;
}

}  // namespace mpug
