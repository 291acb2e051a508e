// Montgomery multiplication in radix 2^52 with the processor's 52-bit fused multiply-add, which
// runs the base-2 and Lucas tests several times faster than general-purpose GMP exponentiation.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mpug {

struct Mont52 {
  int digits = 0;                 // a multiple of 8; R = 2^(52 * digits) >= 64 N
  uint64_t neg_inverse = 0;       // -1/N mod 2^52
  std::vector<uint64_t> modulus;  // digits of N, least significant first
  mpz_t r_mod_n;                  // R mod N, the Montgomery form of 1
  Mont52();
  ~Mont52();
  Mont52(const Mont52&) = delete;
  Mont52& operator=(const Mont52&) = delete;
};

// True when this processor has the instructions and an odd N of `bits` bits is in the size range
// where this form beats GMP's own exponentiation.
bool Mont52Worthwhile(size_t bits);

// Prepares m for the odd modulus n (n must satisfy Mont52Worthwhile).
void Mont52Setup(Mont52& m, mpz_srcptr n);

// Digit vectors hold values below 8N with every digit below 2^52.
// out = a*b/R mod N as a value below 2N; with twice, out = 2*a*b/R mod N below 4N. out may alias.
void Mont52Mul(const Mont52& m, uint64_t* out, const uint64_t* a, const uint64_t* b, bool twice);
// Three independent products at once (out[k] = a[k]*b[k]/R mod N), faster than three calls.
// Outputs may alias inputs.
void Mont52Mul3(const Mont52& m, uint64_t* const out[3], const uint64_t* const a[3],
                const uint64_t* const b[3]);
// out = x + 4N - c*y for x, y < 2N and c = 1 or 2: a value in (0, 6N), congruent to x - c*y.
void Mont52SubMul(const Mont52& m, uint64_t* out, const uint64_t* x, const uint64_t* y, int c);
// The Montgomery form v*R mod N of 0 <= v, as digits.
void Mont52Enter(const Mont52& m, uint64_t* out, mpz_srcptr v, mpz_srcptr n);
// The integer a digit vector holds, reduced mod N: still in Montgomery form (v*R mod N for the
// vector of v), which is all a test of zero or of divisibility by N needs.
void Mont52LeaveMontgomeryForm(const Mont52& m, mpz_ptr out, const uint64_t* d, mpz_srcptr n);
// The plain value v mod N out of the digit vector of v*R: one product by 1 removes the factor R.
void Mont52LeaveToPlain(const Mont52& m, mpz_ptr out, const uint64_t* d, mpz_srcptr n);

}  // namespace mpug
