// 2^e mod m with GMP's arithmetic, stoppable between squarings: the method for moduli too small
// for the transform and where the processor's 52-bit multiply-add is missing.
#pragma once

#include <gmp.h>

#include <atomic>

namespace mpug {

// The ways the reduction may split its two products (the small part has n * split / 24 of the n
// limbs; 0 = one whole product). -1 times them and takes the fastest for the size.
inline constexpr int kProductSplits[] = {0, 3, 4, 5, 6, 8};

// The top bits of e (at most 6, so 2^top fits a shift below 64), where every form's left-to-right
// squarings start from 2^top; rest is the number of bits below them.
unsigned long ExponentTop(mpz_srcptr e, mp_bitcnt_t& rest);

// result = 2^e mod m, for odd m >= 3 and e >= 0 (m and e are only read, result is neither).
// False, with result untouched, when stop (may be null) was raised before the end.
bool PowerOfTwoGmp(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>* stop,
                   int lowSplit = -1, int belowSplit = -1);

}  // namespace mpug
