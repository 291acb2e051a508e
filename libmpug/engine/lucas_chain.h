// The strong Lucas half of Baillie-PSW in each arithmetic form of the exponentiation engine
// (GMP's, the IFMA Montgomery form, the transform), chosen by the modulus' size as 2^e mod m is.
#pragma once

#include <gmp.h>

#include <atomic>

#include "power_engine.h"

namespace mpug {

// The chain's three products a step go through the IFMA kernel together, so on processors with
// IFMA it pays from a smaller size than 2^e mod m and loses to the transform earlier: from here
// (about 200 digits) ...
inline constexpr size_t kLucasIfmaMinBits = 670;
// ... to here (about 1,400 digits), measured against GMP's chain and the transform's with the
// AVX2 + FMA kernels (figures in docs/performance.md).
inline constexpr size_t kLucasIfmaMaxBits = 4650;

// The method kAuto takes for the chain modulo an odd n of `bits` bits on this processor.
PowerMethod LucasMethodForBits(size_t bits);

// For odd n > 3 with n + 1 = d 2^s (d odd), P = 1 and a Q = q prime to n whose D = 1 - 4 q has
// Jacobi symbol (D / n) = -1: true when U_d = 0 or V_(d 2^r) = 0 mod n for some 0 <= r < s.
// False as well when stop (may be null) was raised: it is looked at before every step of the
// chain. Of run, the method (kAuto: LucasMethodForBits), kernels, mont52, safe_round_error,
// stats and ran count; the chain runs on this thread alone.
bool StrongLucasChain(mpz_srcptr n, long q, mpz_srcptr d, mp_bitcnt_t s,
                      const std::atomic<bool>* stop, const PowerRun& run = {});

// V_m and V_m+1 of the Lucas sequence with parameters (p, 1) modulo odd n (V_0 = 2, V_1 = p,
// V_k+1 = p V_k - V_k-1), by the transform's chain that StrongLucasChain runs, each in [0, n).
// False when stop was raised or the transform cannot take n (n below 2^64).
bool LucasPairOnTransform(mpz_ptr vm, mpz_ptr vm1, mpz_srcptr p, mpz_srcptr m, mpz_srcptr n,
                          const std::atomic<bool>* stop, const PowerRun& run = {});

}  // namespace mpug
