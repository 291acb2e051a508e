// Montgomery multiplication in radix 2^52 with the processor's 52-bit fused multiply-add, which
// runs the base-2 and Lucas tests several times faster than general-purpose GMP exponentiation.
// Every product is checked by a residue modulo 2^61 - 1 and redone with GMP when it fails.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mont52_kernel.h"

namespace mpug {

// The IFMA form's range, measured on an IFMA processor against mpz_powm and against the transform
// with the hand-written AVX2 + FMA kernels (bench/ifma, figures in docs/performance.md). From here
// (about 445 digits) it beats GMP's own exponentiation.
inline constexpr size_t kIfmaMinBits = 1480;
// Below here (136 digits of 52 bits, about 2,110 decimal digits) it beats the transform; above,
// its quadratic cost loses.
inline constexpr size_t kIfmaMaxBits = 7016;

struct Mont52 {
  Mont52Kernel* kernel = nullptr;
  int digits = 0;                 // a multiple of 8; R = 2^(52 * digits) >= 64 N
  uint64_t neg_inverse = 0;       // -1/N mod 2^52
  std::vector<uint64_t> modulus;  // digits of N, least significant first
  std::vector<uint64_t> pow52;    // 2^(52 i) mod 2^61 - 1: the weights of the digits' residues
  uint64_t n_residue = 0;         // N mod 2^61 - 1
  uint64_t r_residue = 0;         // R mod 2^61 - 1
  uint64_t failed_products = 0;   // products that failed their check and were redone with GMP
  mpz_t n;                        // N itself, for a product redone with GMP
  mpz_t r_mod_n;                  // R mod N, the Montgomery form of 1
  mpz_t r_inverse;                // 1/R mod N, made when a redo first needs it (0 until then)
  Mont52();
  ~Mont52();
  Mont52(const Mont52&) = delete;
  Mont52& operator=(const Mont52&) = delete;
};

// True when this processor has the instructions, the IFMA kernel has not been switched off, and
// an odd N of `bits` bits is in the range where this form beats the others.
bool Mont52Worthwhile(size_t bits);
// True when `kernel` can take an odd modulus of `bits` bits (its digits fit) and is in use.
bool Mont52Takes(const Mont52Kernel& kernel, size_t bits);
// The processor has AVX-512 F and IFMA (and MPUG_PORTABLE does not ask to keep to GMP).
bool CpuHasIfma();

// Prepares m for the odd modulus n (n must satisfy Mont52Takes(kernel, bits)).
void Mont52Setup(Mont52& m, mpz_srcptr n, Mont52Kernel& kernel = IfmaKernel());

// Digit vectors hold values below 8N with every digit below 2^52.
// out = a*b/R mod N as a value below 2N; with twice, out = 2*a*b/R mod N below 4N. out may alias.
void Mont52Mul(Mont52& m, uint64_t* out, const uint64_t* a, const uint64_t* b, bool twice);
// Three independent products at once (out[k] = a[k]*b[k]/R mod N), faster than three calls.
// Outputs may alias inputs.
void Mont52Mul3(Mont52& m, uint64_t* const out[3], const uint64_t* const a[3],
                const uint64_t* const b[3]);
// out = x + 4N - c*y for x, y < 2N and c = 1 or 2: a value in (0, 6N), congruent to x - c*y.
void Mont52SubMul(const Mont52& m, uint64_t* out, const uint64_t* x, const uint64_t* y, int c);
// The Montgomery form v*R mod N of 0 <= v, as digits.
void Mont52Enter(const Mont52& m, uint64_t* out, mpz_srcptr v);
// The integer a digit vector holds, reduced mod N: still in Montgomery form (v*R mod N for the
// vector of v), which is all a test of zero or of divisibility by N needs.
void Mont52LeaveMontgomeryForm(const Mont52& m, mpz_ptr out, const uint64_t* d);
// The plain value v mod N out of the digit vector of v*R: one product by 1 removes the factor R.
void Mont52LeaveToPlain(Mont52& m, mpz_ptr out, const uint64_t* d);

}  // namespace mpug
